#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace engine {

/// Where lines sit across a text's rectangle.
enum class HorizontalAlign { Left, Center, Right };
/// Where the block of lines sits up and down a text's rectangle.
enum class VerticalAlign { Top, Middle, Bottom };
/// A dark edge that keeps text readable over the level.
enum class TextEffect { None, Outline, Shadow };

/// A text label drawn with the game's TrueType font in its widget's rectangle. It does not take
/// touches unless raycastTarget is set.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    /// A label showing value at fontSize reference pixels.
    explicit Text(std::string value, float size = 60.0f) : Text() {
        text = std::move(value);
        fontSize = size;
    }

    /// The UTF-8 text shown; "\n" breaks a line.
    std::string text;
    /// Font size in reference pixels.
    float fontSize = 60.0f;
    /// Uses the bold face.
    bool bold = false;
    /// Font file under the fonts folder; empty: DejaVu Sans (or DejaVu Sans Bold when bold).
    std::string font;
    /// Where the lines sit across the rectangle.
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    /// Where the block of lines sits up and down the rectangle (it may overflow it).
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    /// Breaks lines at the rectangle's width.
    bool wrap = true;
    /// Shrinks to fit: above 0, the letters step down one pixel at a time from fontSize, but not
    /// below this (reference pixels), until the lines fit the rectangle's area (wrapped at its
    /// width when wrap is set). Text that does not fit even then is drawn at this size and
    /// overflows, and a warning names it. 0 (or a value at or above fontSize) keeps fontSize.
    /// Takes effect at the next drawing, at every window size, for any text put in.
    float minFontSize = 0.0f;
    /// Outline around, or shadow under, the letters.
    TextEffect effect = TextEffect::None;
    /// Colour of the outline or shadow (its alpha is multiplied by color's).
    Color effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Outline thickness or shadow offset in reference pixels.
    float effectSize = 4.0f;
    /// Insets of the text's area from the left and right edges of the rectangle, in reference
    /// pixels: a label that shares its rectangle with a picture keeps clear of the picture's
    /// icon or rim. Alignment and wrapping use the area between them.
    float marginLeft = 0.0f;
    float marginRight = 0.0f;
};

}  // namespace engine
