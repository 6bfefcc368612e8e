#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace engine {

/// A picture filling its widget's rectangle: a sprite, or a plain colour rectangle without one.
class Image : public Graphic {
public:
    /// A plain white rectangle until a sprite or colour is set.
    Image() = default;
    /// An image of sprite multiplied by tint.
    explicit Image(std::string spriteName, Color tint = {}) : sprite(std::move(spriteName)) {
        color = tint;
    }

    /// Sprite file under the sprites folder ("ui/btn_start"; ".svg" is added when there is no
    /// extension); empty draws a plain rectangle of the colour. An animator's sprite-frame track
    /// sets it.
    std::string sprite;
    /// Keeps the sprite's own proportions, fitted and centred in the rectangle.
    bool preserveAspect = false;
    /// Border in the sprite's view-box units that keeps its size at each edge when the picture is
    /// stretched (rounded panels and buttons); 0 stretches the whole picture. One view-box unit is
    /// drawn as one reference pixel.
    float sliceBorder = 0.0f;

    /// Shows another sprite (an animator's sprite-frame track).
    void SetSpriteFrame(const std::string& spriteName) override { sprite = spriteName; }
    /// The sprite shown.
    std::string SpriteFrame() const override { return sprite; }
};

}  // namespace engine
