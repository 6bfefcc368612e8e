#include "game/controls/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/run/StoredPreferences.h"

#include <algorithm>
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

engine::Vec3 CameraFollow::HeldInside(engine::Vec3 at) {
    const engine::Camera* camera = MainCamera();
    if (!meadowBounds || camera == nullptr) {
        return at;
    }
    // Half the view in world units, from this frame's screen: phones differ and windows turn.
    const float pixelsPerUnit = camera->PixelsPerUnit();
    const float halfWidth = 0.5f * static_cast<float>(camera->PixelWidth()) / pixelsPerUnit;
    const float halfHeight = 0.5f * static_cast<float>(camera->PixelHeight()) / pixelsPerUnit;
    // Each axis on its own: a meadow may be wider than the view and yet lower.
    auto hold = [](float centre, float half, float low, float high) {
        if (high - low <= 2.0f * half) {
            return 0.5f * (low + high);
        }
        return std::clamp(centre, low + half, high - half);
    };
    const engine::Rect& area = *meadowBounds;
    return {hold(at.x, halfWidth, area.min.x, area.max.x),
            hold(at.y, halfHeight, area.min.y, area.max.y), at.z};
}

void CameraFollow::OnStart() {
    engine::Transform& self = Object().transform;
    if (const engine::GameObject* hero = player.Get()) {
        const engine::Vec3 at = hero->transform.Position();
        self.SetPosition(HeldInside({at.x, at.y, self.Position().z}));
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
    const engine::Vec3 target{heroAt.x, heroAt.y, here.z};
    if (fixedCamera) {
        self.SetPosition(HeldInside(target));
        return;
    }
    const engine::Camera* camera = MainCamera();
    if (camera == nullptr) {
        return;
    }
    const engine::Vec3 screen = camera->WorldToScreen(target);
    const auto width = static_cast<float>(camera->PixelWidth());
    const auto height = static_cast<float>(camera->PixelHeight());
    if (screen.y > kZoneHigh * height || screen.x < kZoneLow * width ||
        screen.x > kZoneHigh * width || screen.y < kZoneLow * height) {
        initializeFollow = true;
    } else if (!initializeFollow) {
        // Resting while the hero stays in the middle zone; only a turned window moves it.
        self.SetPosition(HeldInside(here));
        return;
    }
    // The glide aims at the held point: one beyond the edge would never be reached, and the
    // camera would glide on without end against the hedge.
    const engine::Vec3 goal = HeldInside(target);
    const engine::Vec3 next =
        engine::MoveTowards(here, goal, followSpeed * GetScene().Clock().DeltaTime());
    self.SetPosition(HeldInside(next));
    if (initializeFollow && engine::Distance(next, goal) < engine::kVectorEpsilon) {
        initializeFollow = false;
    }
}

}  // namespace game
