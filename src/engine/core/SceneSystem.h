#pragma once

namespace engine {

/// An engine facility that lives as long as its scene and takes part in the frame at fixed points
/// (physics steps, animators, audio; the steps are numbered above Scene::Frame). Created on first
/// use through Scene::System<T>().
class SceneSystem {
public:
    virtual ~SceneSystem() = default;

    /// A scene load: every object not kept across loads is gone and the scene's builder is about
    /// to run. What a system carries from one scene life to the next that would make the new one
    /// play differently from a fresh start (the physics step's phase) starts afresh here.
    virtual void SceneLoadPhase() {}

    /// Frame step 2, the frame's event point: after the clock has advanced and before any
    /// behaviour starts, host services deliver what they queued since (advert events).
    virtual void EventPhase() {}

    /// Frame step 3: fixed physics steps and their contact callbacks.
    virtual void FixedPhase() {}
    /// Frame step 6: animators evaluate transitions and run their state hooks.
    virtual void AnimationPhase() {}
    /// Frame step 8: after drawing, before the removals of step 9.
    virtual void EndOfFramePhase() {}
};

}  // namespace engine
