#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace game {

/// Small builders for the interface's widgets in the game's one look: sprites from the catalogue,
/// labels in DejaVu Sans Bold, white with a dark outline so they read over the level. Positions
/// and sizes are reference pixels of the 1080 × 1920 canvas, measured from the anchor point of
/// the parent's rectangle (0..1 from its bottom left; the centre by default). Every builder
/// creates a new object under parent and returns the component it added; the scene owns it.
class WidgetKit {
public:
    /// The canvas centre, the top-left corner and so on, as anchors.
    static constexpr engine::Vec2 kCentre{0.5f, 0.5f};
    static constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};
    static constexpr engine::Vec2 kTopRight{1.0f, 1.0f};
    static constexpr engine::Vec2 kTop{0.5f, 1.0f};
    static constexpr engine::Vec2 kBottom{0.5f, 0.0f};
    /// The outline colour of every label.
    static constexpr std::uint32_t kOutlineHex = 0x1d2733;
    /// The smallest a label's letters shrink to fit its box, as a share of its font size.
    static constexpr float kSmallestShare = 0.6f;

    /// An empty widget: a rectangle that groups others (a screen, a menu).
    static engine::RectTransform& Group(engine::Scene& scene, const std::string& name,
                                        engine::GameObject* parent, engine::Vec2 position,
                                        engine::Vec2 size, engine::Vec2 anchor = kCentre);
    /// A picture of sprite fitted into size, keeping the sprite's proportions.
    static engine::Image& Picture(engine::Scene& scene, const std::string& name,
                                  engine::GameObject* parent, const std::string& sprite,
                                  engine::Vec2 position, engine::Vec2 size,
                                  engine::Vec2 anchor = kCentre);
    /// A panel of sprite stretched to size with its corners kept (sliceBorder view-box units).
    static engine::Image& Panel(engine::Scene& scene, const std::string& name,
                                engine::GameObject* parent, const std::string& sprite,
                                engine::Vec2 position, engine::Vec2 size, float sliceBorder,
                                engine::Vec2 anchor = kCentre);
    /// A label of fontSize reference pixels, bold white with a dark outline, centred in size;
    /// a text too long for size shrinks to fit, down to kSmallestShare of fontSize.
    static engine::Text& Label(engine::Scene& scene, const std::string& name,
                               engine::GameObject* parent, const std::string& text,
                               engine::Vec2 position, engine::Vec2 size, float fontSize,
                               engine::Vec2 anchor = kCentre);
    /// Adds to a label already on object the same look as Label.
    static engine::Text& AddLabel(engine::GameObject& object, const std::string& text,
                                  float fontSize);
    /// A button showing sprite in size (at least 120 reference pixels each way for a finger).
    static engine::Button& SpriteButton(engine::Scene& scene, const std::string& name,
                                        engine::GameObject* parent, const std::string& sprite,
                                        engine::Vec2 position, engine::Vec2 size,
                                        engine::Vec2 anchor = kCentre);
    /// A dark see-through picture over the whole canvas that keeps touches from what lies under
    /// it; opacity 0 to 1.
    static engine::Image& Backdrop(engine::Scene& scene, const std::string& name,
                                   engine::GameObject* parent, float opacity);
};

}  // namespace game
