/*
 * Maps a world point to the level field the main camera sees there, by way of a screen point and a
 * physics ray; each failed step ends in null, so a caller needs a single check.
 */
#include "game/actors/FieldProbe.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/grid/FieldInfo.h"

#include <optional>

namespace game {

FieldInfo* FieldProbe::FieldAt(engine::Scene& scene, engine::Vec3 worldPoint) {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (camera == nullptr) {
        return nullptr;
    }
    const engine::Vec3 screen = camera->WorldToScreen(worldPoint);
    const std::optional<engine::RayHit> hit =
        scene.System<engine::PhysicsWorld>().RayCastFromCamera(*camera, screen.XY());
    // Only the nearest hit counts: a field behind another object is not found.
    if (!hit || hit->object == nullptr || hit->tag != "Feld") {
        return nullptr;
    }
    // Null as well when the tagged object carries no FieldInfo.
    return hit->object->GetComponent<FieldInfo>();
}

}  // namespace game
