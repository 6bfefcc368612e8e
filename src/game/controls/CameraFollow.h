#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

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

    /// Switches between fixed and delayed mode (bound in the scene to a control, if any).
    void ReactOnFixCameraButtonClickedEvent();

protected:
    /// Centres the camera on the hero and reads the stored mode.
    void OnStart() override;
    /// The follow step of the current mode.
    void LateUpdate() override;

private:
    engine::Camera* MainCamera();

    engine::Camera* camera_ = nullptr;
};

}  // namespace game
