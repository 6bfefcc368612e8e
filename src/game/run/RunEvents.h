#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace game {

class FieldInfo;

/// What an actor reports about the run. The interface and the manager turn these into the run's
/// rules, so each rule is written once, above the actors that trigger it.
enum class RunEventKind {
    /// A spit took one of the hero's hearts; `count` is the hero's life after the hit (0 or less:
    /// the run is lost).
    HeartLost,
    /// The hero took a glass; `count` glasses taken of `total` placed.
    GlassTaken,
    /// An enemy died; `count` killed of `total` placed, `field` the enemy's last field.
    EnemyKilled,
    /// The hero brought the bone to the dog: the run is won.
    DogFed,
    /// The countdown reached zero and lost the run.
    TimeUp,
};

/// One report.
struct RunEvent {
    RunEventKind kind = RunEventKind::HeartLost;
    int count = 0;
    int total = 0;
    FieldInfo* field = nullptr;
};

/// The run's per-frame event queue, on the interface object. Actors post during the frame; the
/// queue hands out what was posted since its last hand-out, in posting order, at two points of the
/// frame's updates (frame step 4):
/// - at their start, before every other Update: what the physics steps' contact callbacks posted
///   (a spit reaching the hero, a glass or the dog touched) is read before the manager or
///   anything else updates in that frame;
/// - at their end (RunEventsAfterUpdates), after every other Update: what an Update posted (an
///   enemy's death, the countdown's end) is read before the sequences, the animators and the
///   drawing of that frame.
/// So a report takes effect in the frame step it was made in, as a direct call did. Like a
/// physics engine's sensor events: collected during a step, read once after it.
class RunEvents : public engine::Behaviour {
public:
    /// Before the joysticks (-20) and every default behaviour (0).
    static constexpr int kExecutionOrder = -100;

    using Reader = std::function<void(const RunEvent&)>;

    /// Queues event for the next hand-out. Allowed at any time, also from a reader (read at the
    /// hand-out after).
    void Post(const RunEvent& event);
    /// Adds a reader, called with every event of every later hand-out, readers in the order they
    /// were added. Readers live as long as the scene (the interface, the manager).
    void AddReader(Reader reader);
    /// Events posted and not yet handed out.
    const std::vector<RunEvent>& Pending() const { return pending_; }
    /// Each pending event to every reader; the two hand-out points call it.
    void HandOut();

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    /// The first hand-out.
    void Update() override;

private:
    std::vector<RunEvent> pending_;
    std::vector<Reader> readers_;
};

/// The second hand-out of the RunEvents on the same object, after every other Update.
class RunEventsAfterUpdates : public engine::Behaviour {
public:
    /// After every behaviour of the game (the goal arrow, the last of them, runs at 50).
    static constexpr int kExecutionOrder = 1000;

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Update() override;
};

}  // namespace game
