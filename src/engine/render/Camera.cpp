/*
 * Picks the main camera from the enabled ones and converts between world units and screen pixels.
 * The conversions all rest on PixelsPerUnit, which takes its scale from the screen height alone,
 * so a wider screen shows more world at the same scale. WorldToScreen and ScreenToWorld are
 * inverses and must change together.
 */
#include "engine/render/Camera.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace engine {

// Actors look for the main camera every frame; the set spares them a scan of the scene.
void Camera::OnEnable() {
    ActiveSet<Camera>::Add(*this);
}

void Camera::OnDisable() {
    ActiveSet<Camera>::Remove(*this);
}

Camera* Camera::Main(Scene& scene) {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* camera : ActiveSet<Camera>::In(scene)) {
        const bool tagged = camera->Object().tag == "MainCamera";
        // A tag beats any depth, and depth decides between equals: a tagged camera at depth 1
        // replaces an untagged one at 9. On a full tie the first one met stays.
        if (best == nullptr || (tagged && !bestTagged) ||
            (tagged == bestTagged && camera->depth > best->depth)) {
            best = camera;
            bestTagged = tagged;
        }
    }
    return best;
}

int Camera::PixelWidth() const {
    const Screen* screen = GetScene().Service<Screen>();
    return screen != nullptr ? screen->width : Screen::kDefaultWidth;
}

int Camera::PixelHeight() const {
    const Screen* screen = GetScene().Service<Screen>();
    return screen != nullptr ? screen->height : Screen::kDefaultHeight;
}

float Camera::PixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // With 720 rows and a size of 5, one unit covers 720 / 10 = 72 pixels.
    return static_cast<float>(PixelHeight()) / (2.0f * size);
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 eye = Object().transform.Position();
    const float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + static_cast<float>(PixelWidth()) * 0.5f,
            (world.y - eye.y) * ppu + static_cast<float>(PixelHeight()) * 0.5f, world.z - eye.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const Vec3 eye = Object().transform.Position();
    const float ppu = PixelsPerUnit();
    return {(screen.x - static_cast<float>(PixelWidth()) * 0.5f) / ppu + eye.x,
            (screen.y - static_cast<float>(PixelHeight()) * 0.5f) / ppu + eye.y, eye.z + screen.z};
}

void Camera::VisibleWorldRect(Vec2& bottomLeft, Vec2& topRight) const {
    const Vec3 low = ScreenToWorld({0.0f, 0.0f, 0.0f});
    const Vec3 high =
        ScreenToWorld({static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()), 0.0f});
    bottomLeft = low.XY();
    topRight = high.XY();
}

}  // namespace engine
