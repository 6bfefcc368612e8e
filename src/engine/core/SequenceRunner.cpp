/*
 * Drives coroutine sequences and delayed calls from the scene's clock. A started sequence runs at
 * once up to a wait; SuspendTask stores that wait in its task, Resume turns it into a deadline,
 * and Tick resumes the task on a later frame once IsDue agrees. Stopping or cancelling only marks
 * an entry, and Compact erases marked entries when no Tick is under way, so steps can add or stop
 * work while Tick loops by index.
 */
#include "engine/core/SequenceRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace engine {
namespace {

// Waits are measured in accumulated frame times; this absorbs their rounding so that a wait of
// 0.5 s at 60 frames a second ends on frame 30, not 31.
constexpr double kWaitSlack = 1e-6;

// Rethrows the stored exception so that the catch clauses can tell its type. The pointer must not
// be null, as rethrowing a null one is undefined; Resume tests it first.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "it threw something that is not a std::exception";
    }
}

}  // namespace

namespace detail {
void SuspendTask(Sequence::CoroutineHandle h, SequenceWait wait) {
    SequenceTask* task = h.promise().task;
    assert(task != nullptr && "a sequence must be started with StartSequence before it can wait");
    // Resume continues this handle next, while the end of the task is judged on root.
    task->current = h;
    task->wait = std::move(wait);
}
}  // namespace detail

SequenceRunner::~SequenceRunner() {
    Clear();
}

SequenceId SequenceRunner::Start(Behaviour& owner, Sequence sequence) {
    if (sequence.Done()) {
        return 0;
    }
    auto task = std::make_unique<SequenceTask>();
    task->id = nextId_++;
    task->owner = &owner;
    task->root = std::move(sequence);
    // Must be set before the first Resume, because SuspendTask finds the task through the promise.
    task->root.Coroutine().promise().task = task.get();
    task->current = task->root.Coroutine();
    // The task lives on the heap, so this reference holds even if the first step starts more
    // sequences and tasks_ reallocates.
    SequenceTask& ref = *task;
    tasks_.push_back(std::move(task));
    Resume(ref);
    return ref.finished ? 0 : ref.id;
}

void SequenceRunner::Resume(SequenceTask& task) {
    task.running = true;
    task.current.resume();
    task.running = false;
    if (task.finished) {
        // Stopped from inside its own step: the coroutine is suspended now, so it can go.
        task.root = Sequence{};
        return;
    }
    if (task.root.Done()) {
        // Read before Finish, which replaces root and the promise with it.
        if (auto error = task.root.Coroutine().promise().exception) {
            log_.Error("a timed sequence ended with an error: " + Describe(error));
        }
        Finish(task);
        return;
    }
    // Set the deadline of the wait just recorded by the awaiter.
    task.earliestFrame = time_.FrameCount() + 1;
    switch (task.wait.kind) {
        case SequenceWait::Kind::ScaledTime:
            task.resumeAt = time_.Now() + task.wait.seconds;
            break;
        case SequenceWait::Kind::RealTime:
            task.resumeAt = time_.UnscaledNow() + task.wait.seconds;
            break;
        case SequenceWait::Kind::NextFrame:
        case SequenceWait::Kind::Condition:
            task.resumeAt = 0.0;
            break;
    }
}

bool SequenceRunner::IsDue(const SequenceTask& task) const {
    if (task.finished || time_.FrameCount() < task.earliestFrame) {
        return false;
    }
    switch (task.wait.kind) {
        case SequenceWait::Kind::ScaledTime:
            // A 0.5 s wait recorded at 2.0 has resumeAt 2.5; at 2.4999995 the slack gives
            // 2.5000005, so it is due.
            return time_.Now() + kWaitSlack >= task.resumeAt;
        case SequenceWait::Kind::RealTime:
            return time_.UnscaledNow() + kWaitSlack >= task.resumeAt;
        case SequenceWait::Kind::NextFrame:
            return true;
        case SequenceWait::Kind::Condition:
            // An empty condition counts as met, so such a wait ends on the next frame.
            return !task.wait.condition || task.wait.condition();
    }
    return false;
}

// A coroutine cannot be destroyed while it executes, so a running task is only marked here and
// Resume drops its root once control is back.
void SequenceRunner::Finish(SequenceTask& task) {
    task.finished = true;
    if (!task.running) {
        task.root = Sequence{};
    }
}

void SequenceRunner::Stop(SequenceId id) {
    for (auto& task : tasks_) {
        if (task->id == id && !task->finished) {
            Finish(*task);
        }
    }
}

void SequenceRunner::StopAll(const Behaviour& owner) {
    for (auto& task : tasks_) {
        if (task->owner == &owner && !task->finished) {
            Finish(*task);
        }
    }
}

bool SequenceRunner::IsRunning(SequenceId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [id](const auto& task) { return task->id == id && !task->finished; });
}

void SequenceRunner::InvokeAfter(Behaviour& owner, float seconds, std::function<void()> action) {
    // The frame bound holds even for a zero delay: a call queued in frame 7 with 0 seconds runs in
    // frame 8 at the earliest.
    invokes_.push_back({&owner, time_.Now() + seconds, time_.FrameCount() + 1, std::move(action)});
}

void SequenceRunner::CancelInvokes(const Behaviour& owner) {
    for (Invoke& invoke : invokes_) {
        if (invoke.owner == &owner) {
            invoke.cancelled = true;
        }
    }
}

int SequenceRunner::PendingInvokes(const Behaviour& owner) const {
    return static_cast<int>(std::count_if(invokes_.begin(), invokes_.end(), [&](const Invoke& i) {
        return i.owner == &owner && !i.cancelled;
    }));
}

void SequenceRunner::Tick() {
    // Makes Compact return early if a step calls Clear, so tasks_ does not shrink under the loop
    // below.
    ++ticking_;
    // Index loops: a step may start new sequences or calls; those wait for a later frame.
    const std::size_t taskCount = tasks_.size();
    for (std::size_t i = 0; i < taskCount; ++i) {
        SequenceTask& task = *tasks_[i];
        if (IsDue(task)) {
            Resume(task);
        }
    }
    // Counted after the sequences ran, so calls they just queued are visited too, but their
    // earliestFrame holds them back.
    const std::size_t invokeCount = invokes_.size();
    for (std::size_t i = 0; i < invokeCount; ++i) {
        Invoke& invoke = invokes_[i];
        if (invoke.cancelled || time_.FrameCount() < invoke.earliestFrame ||
            time_.Now() + kWaitSlack < invoke.dueAt) {
            continue;
        }
        // Marked before the call, so PendingInvokes no longer counts it and it is not repeated
        // even if the action throws.
        invoke.cancelled = true;
        auto action = std::move(invoke.action);  // the vector may grow while it runs
        try {
            action();
        } catch (const std::exception& e) {
            log_.Error(std::string("a delayed call failed: ") + e.what());
        } catch (...) {
            log_.Error("a delayed call failed: it threw something that is not a std::exception");
        }
    }
    --ticking_;
    Compact();
}

void SequenceRunner::Compact() {
    if (ticking_ > 0) {
        return;
    }
    // A running task is kept although finished, since Resume and Start still use it. This happens
    // when a first step outside Tick calls Clear; a later Compact removes the task.
    std::erase_if(tasks_, [](const auto& task) { return task->finished && !task->running; });
    std::erase_if(invokes_, [](const Invoke& invoke) { return invoke.cancelled; });
}

void SequenceRunner::Clear() {
    for (auto& task : tasks_) {
        Finish(*task);
    }
    invokes_.clear();
    Compact();
}

}  // namespace engine
