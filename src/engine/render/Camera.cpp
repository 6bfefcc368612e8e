#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The cameras that are active and enabled, so that finding the main camera, which actors do every
// frame, never scans the whole scene.
class CameraRegistry : public SceneSystem {
public:
    explicit CameraRegistry(Scene&) {}
    std::vector<Camera*> cameras;
};

}  // namespace

void Camera::OnEnable() {
    GetScene().System<CameraRegistry>().cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(GetScene().System<CameraRegistry>().cameras, this);
}

Camera* Camera::Main(Scene& scene) {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* camera : scene.System<CameraRegistry>().cameras) {
        const bool tagged = camera->Object().tag == "MainCamera";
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
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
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
