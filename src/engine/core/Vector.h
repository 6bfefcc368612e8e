#pragma once

#include <cmath>

namespace engine {

/// Tolerance of vector equality in world units; arrival tests compare positions with it.
inline constexpr float kVectorEpsilon = 1e-5f;

/// A 2D vector in world units or screen pixels.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }

    /// Exact component-wise equality; use Approximately for positions.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SquaredLength() const { return x * x + y * y; }
    /// The unit vector in this direction, or zero for a vector too short to have one.
    Vec2 Normalized() const {
        const float length = Length();
        return length > 1e-5f ? *this / length : Vec2{};
    }
};

/// A 3D vector; z is depth (towards the camera is negative, as the camera sits at a negative z).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0.0f)
        : x(xValue), y(yValue), z(zValue) {}
    constexpr Vec3(Vec2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }

    /// Exact component-wise equality; use Approximately for positions.
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SquaredLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        const float length = Length();
        return length > 1e-5f ? *this / length : Vec3{};
    }
};

/// True when a and b lie within kVectorEpsilon of each other.
inline bool Approximately(Vec2 a, Vec2 b) {
    return (a - b).SquaredLength() < kVectorEpsilon * kVectorEpsilon;
}
/// True when a and b lie within kVectorEpsilon of each other.
inline bool Approximately(Vec3 a, Vec3 b) {
    return (a - b).SquaredLength() < kVectorEpsilon * kVectorEpsilon;
}

/// Distance between two points.
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
/// Distance between two points.
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

/// The point at most maxStep from current on the straight line to target.
inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) {
    const Vec2 delta = target - current;
    const float distance = delta.Length();
    if (distance <= maxStep || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxStep;
}
/// The point at most maxStep from current on the straight line to target.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    const Vec3 delta = target - current;
    const float distance = delta.Length();
    if (distance <= maxStep || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxStep;
}

/// Linear interpolation with t clamped to [0, 1].
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
}

}  // namespace engine
