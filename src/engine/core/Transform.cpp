#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <cmath>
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

// Rotation about the vertical screen axis: x and z turn, y stays.
Vec3 RotateY(Vec3 v, float degrees) {
    const float d = NormaliseDegrees(degrees);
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

Vec3 Multiply(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Vec3 Divide(Vec3 a, Vec3 b) {
    auto safe = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

Vec3 Transform::Position() const {
    const GameObject* parent = owner_.Parent();
    if (parent == nullptr) {
        return localPosition;
    }
    return parent->transform.TransformPoint(localPosition);
}

void Transform::SetPosition(Vec3 p) {
    const GameObject* parent = owner_.Parent();
    localPosition = parent == nullptr ? p : parent->transform.InverseTransformPoint(p);
}

float Transform::RotationY() const {
    const GameObject* parent = owner_.Parent();
    const float parentRotation = parent == nullptr ? 0.0f : parent->transform.RotationY();
    return NormaliseDegrees(parentRotation + localRotationY);
}

void Transform::SetRotationY(float degrees) {
    const GameObject* parent = owner_.Parent();
    const float parentRotation = parent == nullptr ? 0.0f : parent->transform.RotationY();
    localRotationY = NormaliseDegrees(degrees - parentRotation);
}

float Transform::RotationZ() const {
    const GameObject* parent = owner_.Parent();
    return parent == nullptr ? localRotationZ : parent->transform.RotationZ() + localRotationZ;
}

Vec3 Transform::Scale() const {
    const GameObject* parent = owner_.Parent();
    return parent == nullptr ? localScale : Multiply(parent->transform.Scale(), localScale);
}

bool Transform::Mirrored() const {
    const float d = RotationY();
    return d > 90.0f && d < 270.0f;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Position() + RotateY(Multiply(Scale(), local), RotationY());
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Divide(RotateY(world - Position(), -RotationY()), Scale());
}

}  // namespace engine
