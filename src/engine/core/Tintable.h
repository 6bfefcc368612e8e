#pragma once

#include <string>

namespace engine {

/// Something an animator can fade or re-skin: a sprite renderer, an image or a text label.
/// Components implement it next to Component; the animator finds them on its track targets.
class Tintable {
public:
    virtual ~Tintable() = default;

    /// Sets the opacity, 0 (invisible) to 1 (opaque); the colour's other channels stay.
    virtual void SetAlpha(float alpha) = 0;
    /// The current opacity, 0 to 1.
    virtual float Alpha() const = 0;
    /// Shows the sprite of this name instead of the current one; does nothing on a component
    /// without a sprite (a text label).
    virtual void SetSpriteFrame(const std::string& spriteName) { (void)spriteName; }
    /// The name of the sprite shown, or empty for a component without a sprite.
    virtual std::string SpriteFrame() const { return {}; }
};

}  // namespace engine
