/*
 * Moves its own object to bring the hero into view, either by jumping onto the hero or by gliding
 * after it. OnStart centres the object and loads the mode, then LateUpdate takes one step per
 * call. The button event flips the flag that LateUpdate reads, so a switch shows at its next call.
 */
#include "game/controls/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/ui/StoredPreferences.h"

#include <optional>

namespace game {
namespace {

// The middle zone: the middle half of the screen in each direction.
constexpr float kZoneLow = 0.25f;
constexpr float kZoneHigh = 0.75f;

}  // namespace

void CameraFollow::ReactOnFixCameraButtonClickedEvent() {
    fixedCamera = !fixedCamera;
}

// A failed lookup is not remembered: while the pointer is null, each call searches the scene
// again.
engine::Camera* CameraFollow::MainCamera() {
    if (camera_ == nullptr) {
        camera_ = engine::Camera::Main(GetScene());
    }
    return camera_;
}

void CameraFollow::OnStart() {
    engine::Transform& self = Object().transform;
    if (const engine::GameObject* hero = player.Get()) {
        const engine::Vec3 at = hero->transform.Position();
        self.SetPosition({at.x, at.y, self.Position().z});
    } else {
        GetScene().Logger().Warning("the camera has no hero to follow");
    }
    fixedCamera = true;
    if (const std::optional<int> stored = StoredPreferences::Int(StoredPreferences::Of(GetScene()),
                                                                 StoredPreferences::kFixCamera)) {
        fixedCamera = *stored == 1;
    }
    camera_ = engine::Camera::Main(GetScene());
}

void CameraFollow::LateUpdate() {
    const engine::GameObject* hero = player.Get();
    if (hero == nullptr) {
        return;
    }
    engine::Transform& self = Object().transform;
    const engine::Vec3 here = self.Position();
    const engine::Vec3 heroAt = hero->transform.Position();
    // Taking the object's own z keeps depth out of the distance to the target, which could
    // otherwise stay above the epsilon.
    const engine::Vec3 target{heroAt.x, heroAt.y, here.z};
    if (fixedCamera) {
        self.SetPosition(target);
        return;
    }
    const engine::Camera* camera = MainCamera();
    if (camera == nullptr) {
        return;
    }
    const engine::Vec3 screen = camera->WorldToScreen(target);
    const auto width = static_cast<float>(camera->PixelWidth());
    const auto height = static_cast<float>(camera->PixelHeight());
    // On a screen 800 pixels wide the zone runs from x 200 to 600: a hero at 600 starts nothing,
    // at 601 the glide begins.
    if (screen.y > kZoneHigh * height || screen.x < kZoneLow * width ||
        screen.x > kZoneHigh * width || screen.y < kZoneLow * height) {
        initializeFollow = true;
    } else if (!initializeFollow) {
        return;  // resting while the hero stays in the middle zone
    }
    const engine::Vec3 next =
        engine::MoveTowards(here, target, followSpeed * GetScene().Clock().DeltaTime());
    self.SetPosition(next);
    // Without this reset the camera would go on chasing the hero inside the middle zone as well.
    if (initializeFollow && engine::Distance(next, target) < engine::kVectorEpsilon) {
        initializeFollow = false;
    }
}

}  // namespace game
