#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Rect.h"

#include <optional>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

/// Keeps the hero in view from the main camera's object, late in every frame. Fixed mode centres
/// the camera on the hero (a hidden hero's last position counts). Delayed mode leaves the camera
/// still while the hero stays in the middle zone, the middle half of the screen in each direction
/// (a boundary counts as inside); once the hero leaves it, the camera glides toward the hero at
/// `followSpeed` until it is centred again, even if the hero is back inside meanwhile. The
/// camera's depth never changes.
///
/// The mode comes from the stored "fixCamera" on start (1 or absent: fixed; any other value:
/// delayed); the settings screen sets `fixedCamera` directly later.
///
/// In both modes the view is then held inside `meadowBounds`, so the dark beyond the hedge never
/// shows: the camera goes where the follow would put it, moved back only as far as the edge
/// needs. A delayed camera glides toward the held point and comes to rest there.
class CameraFollow : public engine::Behaviour {
public:
    /// True: fixed mode; false: delayed mode.
    bool fixedCamera = false;
    /// Delayed mode: camera speed in world units per second (scene value).
    float followSpeed = 0.0f;
    /// The hero's root object (scene reference); reads null once the object is destroyed.
    engine::Handle<engine::GameObject> player;
    /// Delayed mode: the camera is gliding toward the hero. Switching modes leaves it as it is.
    bool initializeFollow = false;
    /// World rectangle (world units) the view keeps inside: the meadow out to the hedge's outer
    /// edge (scene value). Along an axis on which it is smaller than the view, the view is
    /// centred on it instead. Read every late-frame step with the screen's size of that frame,
    /// so a turned or resized window is held at once. None: the view is not held.
    std::optional<engine::Rect> meadowBounds;

    /// Switches between fixed and delayed mode (bound in the scene to a control, if any).
    void ReactOnFixCameraButtonClickedEvent();

protected:
    /// Centres the camera on the hero and reads the stored mode.
    void OnStart() override;
    /// The follow step of the current mode.
    void LateUpdate() override;

private:
    engine::Camera* MainCamera();
    /// The nearest camera point to at whose view lies inside `meadowBounds` (depth unchanged).
    engine::Vec3 HeldInside(engine::Vec3 at);

    engine::Camera* camera_ = nullptr;
};

}  // namespace game
