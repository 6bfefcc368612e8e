#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tintable.h"
#include "engine/core/Color.h"

namespace engine {

class RectTransform;

/// Something a widget draws in its rectangle: the base of Image and Text. Drawn while enabled on
/// an active object under a canvas (SetEnabled(false) hides it and stops it taking touches).
class Graphic : public Component, public Tintable {
public:
    /// Colour and alpha the picture is multiplied by; game code and an animator's alpha track set
    /// it freely.
    Color color;
    /// Whether the graphic takes touches: a touch on it goes to the nearest Button, Toggle, Slider
    /// or InputField on its object or above it, and is kept from widgets underneath.
    bool raycastTarget = true;
    /// Tint for the pressed or disabled look, written by the widget that uses this graphic;
    /// drawn colour = color × stateTint.
    Color stateTint;

    /// The rectangle of this graphic's object, or null when it has none (then it is not drawn).
    RectTransform* Rect() const;
    /// Colour to draw with.
    Color DrawColor() const { return color * stateTint; }

    /// Sets color.a (an animator's alpha track).
    void SetAlpha(float alpha) override { color.a = alpha; }
    /// color.a.
    float Alpha() const override { return color.a; }
};

}  // namespace engine
