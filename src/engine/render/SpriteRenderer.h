#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tintable.h"
#include "engine/core/Vector.h"
#include "engine/core/Color.h"

#include <string>
#include <utility>

namespace engine {

/// Draws a sprite at its object's position in the world, seen by the main camera. Sprites draw in
/// increasing sortingOrder (equal orders: creation order); the renderer draws nothing while it is
/// disabled (SetEnabled(false)) or its object is inactive.
///
/// One world unit is one field: a sprite drawn on a 256 × 256 view box covers one field, and by
/// default its centre (the foot point of an object standing on a field) sits at the object's
/// position.
class SpriteRenderer : public Component, public Tintable {
public:
    /// View-box units of a sprite per world unit.
    static constexpr float kViewBoxUnitsPerWorldUnit = 256.0f;

    /// A renderer with no sprite yet (it draws nothing until one is set).
    SpriteRenderer() = default;
    /// A renderer of spriteName at sorting order order.
    explicit SpriteRenderer(std::string spriteName, int order = 0)
        : sprite(std::move(spriteName)), sortingOrder(order) {}

    /// Sprite file under the sprites folder ("hero/head"; ".svg" is added when there is no
    /// extension). An animator's sprite-frame track sets it.
    std::string sprite;
    /// Draw order: higher draws in front.
    int sortingOrder = 0;
    /// Colour and alpha the sprite is multiplied by (an animator's alpha track writes color.a).
    Color color;
    /// Mirrors the sprite left to right, on top of the mirroring by the object's rotation.
    bool flipX = false;
    /// Size in world units before the object's scale; zero takes it from the sprite's view box.
    Vec2 size;
    /// Point of the sprite (0..1 from its bottom left) placed at the object's position; the
    /// object's in-plane rotation (Transform::RotationZ) turns the sprite about it, the other way
    /// round when mirrored, as a mirror shows.
    Vec2 pivot{0.5f, 0.5f};

    /// True when drawn mirrored: the object's rotation shows its back, or flipX (not both).
    bool DrawnMirrored() const;

    /// Marks the sprite as one that stays where it is and looks the same for a long time (the
    /// ground). Static sprites at the back of the draw order are drawn once into cached pictures
    /// of the world, which each frame copies whole; the renderer notices any change to them (at
    /// the cost of drawing those pictures again), so the mark is a hint, never a fault. Takes
    /// effect at the next drawn frame; false (the default) draws the sprite on its own each frame.
    bool isStatic = false;

    /// Sets color.a (an animator's alpha track).
    void SetAlpha(float alpha) override { color.a = alpha; }
    /// color.a.
    float Alpha() const override { return color.a; }
    /// Shows another sprite (an animator's sprite-frame track).
    void SetSpriteFrame(const std::string& spriteName) override { sprite = spriteName; }
    /// The sprite shown.
    std::string SpriteFrame() const override { return sprite; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
