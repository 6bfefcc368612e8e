#include "game/actors/FieldProbe.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/grid/FieldInfo.h"

#include <string>

namespace game {
namespace {

struct Hit {
    engine::GameObject* object = nullptr;
    std::string tag;
};

// PENDING-MERGE: the camera ray cast of the physics world.
Hit NearestHitFromCamera(engine::Scene& scene, const engine::Camera& camera,
                         engine::Vec2 screenPoint) {
    (void)scene;
    (void)camera;
    (void)screenPoint;
    return {};
}

}  // namespace

FieldInfo* FieldProbe::FieldAt(engine::Scene& scene, engine::Vec3 worldPoint) {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (camera == nullptr) {
        return nullptr;
    }
    const engine::Vec3 screen = camera->WorldToScreen(worldPoint);
    const Hit hit = NearestHitFromCamera(scene, *camera, screen.XY());
    if (hit.object == nullptr || hit.tag != "Feld") {
        return nullptr;
    }
    return hit.object->GetComponent<FieldInfo>();
}

}  // namespace game
