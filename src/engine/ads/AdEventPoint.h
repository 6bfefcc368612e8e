#pragma once

#include "engine/core/SceneSystem.h"

#include <functional>

namespace engine {

class Scene;

/// Where a host service hands its queued events to the game: once a frame, at the frame's event
/// point (before any behaviour starts or updates). The service sets deliver when it is attached
/// to a scene and clears it when it goes.
class AdEventPoint : public SceneSystem {
public:
    explicit AdEventPoint(Scene&) {}

    /// Called at each event point while set.
    std::function<void()> deliver;

    void EventPhase() override {
        if (deliver) {
            deliver();
        }
    }
};

}  // namespace engine
