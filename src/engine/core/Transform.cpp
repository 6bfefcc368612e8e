#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

float NormaliseDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    return d;
}

// Rotation about the vertical screen axis by d degrees: x and z turn, y stays.
Vec3 Turn(Vec3 v, float d) {
    // Exact values for the quarter turns keep mirrored children free of rounding drift.
    if (d == 0.0f) {
        return v;
    }
    if (d == 180.0f) {
        return {-v.x, v.y, -v.z};
    }
    const float r = d * kDegreesToRadians;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Vec3 RotateY(Vec3 v, float degrees) {
    return Turn(v, NormaliseDegrees(degrees));
}

// RotateY for an angle NormaliseDegrees already gave, without normalising again: that only turns
// the 360 of a tiny negative angle rounded up into 0.
Vec3 RotateNormalised(Vec3 v, float d) {
    return Turn(v, d == 360.0f ? 0.0f : d);
}

Vec3 Multiply(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Vec3 Divide(Vec3 a, Vec3 b) {
    auto safe = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

// Bitwise, so that a NaN that stays put is no change and a signed zero that flips is one.
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool Same(Vec3 a, Vec3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

}  // namespace

bool Transform::LocalsMatch() const {
    return Same(localPosition, world_.seenPosition) && Same(localScale, world_.seenScale) &&
           Same(localRotationY, world_.seenRotationY) && Same(localRotationZ, world_.seenRotationZ);
}

// A loop rather than a recursion: this runs for every ray target and static collider each frame.
// It follows the parents as recorded, which never touches the objects themselves: a parent
// changes only at creation (nothing composed yet) or through SetParent, which invalidates.
bool Transform::Fresh() const {
    for (const Transform* t = this;;) {
        const World& w = t->world_;
        if (w.version == 0 || w.parent == t || !t->LocalsMatch()) {
            return false;
        }
        assert(w.parent ==
               (t->owner_.Parent() == nullptr ? nullptr : &t->owner_.Parent()->transform));
        if (w.parent == nullptr) {
            return true;
        }
        if (w.parent->world_.version != w.parentVersion) {
            return false;
        }
        t = w.parent;
    }
}

const Transform::World& Transform::Compose() const {
    const GameObject* parentObject = owner_.Parent();
    const Transform* parent = parentObject == nullptr ? nullptr : &parentObject->transform;
    const World* above = parent == nullptr ? nullptr : &parent->Composed();
    // The same arithmetic, in the same order, as composing level by level at every query did, so
    // that cached and fresh placements agree to the bit.
    World& w = world_;
    if (above == nullptr) {
        w.position = localPosition;
        w.rotationY = NormaliseDegrees(0.0f + localRotationY);
        w.rotationZ = localRotationZ;
        w.scale = localScale;
        w.parentVersion = 0;
    } else {
        w.position = above->position +
                     RotateNormalised(Multiply(above->scale, localPosition), above->rotationY);
        w.rotationY = NormaliseDegrees(above->rotationY + localRotationY);
        w.rotationZ = above->rotationZ + localRotationZ;
        w.scale = Multiply(above->scale, localScale);
        w.parentVersion = above->version;
    }
    w.seenPosition = localPosition;
    w.seenScale = localScale;
    w.seenRotationY = localRotationY;
    w.seenRotationZ = localRotationZ;
    w.parent = parent;
    ++w.version;
    return w;
}

Vec3 Transform::Position() const {
    return Composed().position;
}

void Transform::SetPosition(Vec3 p) {
    const GameObject* parent = owner_.Parent();
    localPosition = parent == nullptr ? p : parent->transform.InverseTransformPoint(p);
}

float Transform::RotationY() const {
    return Composed().rotationY;
}

void Transform::SetRotationY(float degrees) {
    const GameObject* parent = owner_.Parent();
    const float parentRotation = parent == nullptr ? 0.0f : parent->transform.RotationY();
    localRotationY = NormaliseDegrees(degrees - parentRotation);
}

float Transform::RotationZ() const {
    return Composed().rotationZ;
}

Vec3 Transform::Scale() const {
    return Composed().scale;
}

bool Transform::Mirrored() const {
    const float d = RotationY();
    return d > 90.0f && d < 270.0f;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const World& w = Composed();
    return w.position + RotateNormalised(Multiply(w.scale, local), w.rotationY);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const World& w = Composed();
    return Divide(RotateY(world - w.position, -w.rotationY), w.scale);
}

}  // namespace engine
