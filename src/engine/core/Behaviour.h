#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

#include <functional>

namespace engine {

class Collider2D;

/// A component with game logic: the scene calls its hooks in the documented frame order.
class Behaviour : public Component {
public:
    Behaviour* AsBehaviour() final { return this; }

    /// Lower runs earlier in every update phase; equal orders run in creation order.
    virtual int ExecutionOrder() const { return 0; }

    /// Called once before the behaviour's first update, on the first frame it is active and enabled
    /// (an object created during a frame starts on the next frame).
    virtual void OnStart() {}
    /// Called every frame while active and enabled, after the physics steps.
    virtual void Update() {}
    /// Called every frame after every Update, the sequences and the animators.
    virtual void LateUpdate() {}

    /// A trigger collider of this object (or its body) began to overlap other.
    virtual void OnTriggerEnter(Collider2D& other) { (void)other; }
    /// Every physics step while other stays inside a trigger collider of this object.
    virtual void OnTriggerStay(Collider2D& other) { (void)other; }
    /// other left a trigger collider of this object, or was deactivated, disabled or removed.
    virtual void OnTriggerExit(Collider2D& other) { (void)other; }
    /// A solid collider of this object began to touch other.
    virtual void OnCollisionEnter(Collider2D& other) { (void)other; }

    /// True once OnStart has run.
    bool Started() const { return started_; }

    /// Runs sequence now up to its first wait, then from the frame loop; it belongs to this
    /// behaviour and ends when the object is deactivated or removed, or the scene is loaded.
    /// Returns 0 (and starts nothing) while the object is inactive.
    SequenceId StartSequence(Sequence sequence);
    /// Ends one of this behaviour's sequences.
    void StopSequence(SequenceId id);
    /// Ends all of this behaviour's sequences.
    void StopAllSequences();
    /// True while the sequence has not ended.
    bool IsSequenceRunning(SequenceId id) const;

    /// Calls action after seconds of scaled time. Unlike a sequence it still runs while the object
    /// is inactive; it is dropped only when the object is removed.
    void InvokeAfter(float seconds, std::function<void()> action);
    /// Drops every pending delayed call of this behaviour.
    void CancelInvokes();

private:
    friend class Scene;
    bool started_ = false;
};

}  // namespace engine
