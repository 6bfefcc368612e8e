#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace game {

/// What an actor reports about the run. Only the interface and the manager turn these into the
/// run's rules, so each rule is written once, above the actors that trigger it.
enum class RunEventKind {
    /// A spit took one of the hero's hearts; `heartsLeft` is the hero's life after the hit (0 or
    /// less: the run is lost).
    HeartLost,
};

/// One report, in the order it was posted.
struct RunEvent {
    RunEventKind kind = RunEventKind::HeartLost;
    int heartsLeft = 0;
};

/// The run's per-frame event queue, on the interface object. Actors post during the frame; the
/// queue hands out what was posted since its last hand-out at one point of the frame: the start of
/// the updates (frame step 4), before every other Update. What the physics steps' contact
/// callbacks post (a spit that reaches the hero) is therefore read in the same frame, before the
/// manager or anything else updates; what an Update posts is read at the start of the next
/// frame's updates. Handing out works like a physics engine's sensor events: collected during a
/// step, read once after it.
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

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    /// The hand-out: each pending event to every reader, in posting order.
    void Update() override;

private:
    std::vector<RunEvent> pending_;
    std::vector<Reader> readers_;
};

}  // namespace game
