#pragma once

#include "engine/core/Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
class Log;
class Time;

/// One running sequence and what it waits for.
struct SequenceTask {
    SequenceId id = 0;
    Behaviour* owner = nullptr;
    Sequence root;
    std::coroutine_handle<> current;
    SequenceWait wait;
    double resumeAt = 0.0;
    std::uint64_t earliestFrame = 0;
    bool running = false;
    bool finished = false;
};

/// Runs the timed sequences and delayed calls of one scene. Owned by the scene; behaviours reach
/// it through StartSequence and InvokeAfter.
class SequenceRunner {
public:
    SequenceRunner(const Time& time, Log& log) : time_(time), log_(log) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    /// Runs sequence at once up to its first wait; returns its id, or 0 if it already ended.
    SequenceId Start(Behaviour& owner, Sequence sequence);
    /// Ends one sequence; a sequence may stop itself (it ends at its next wait).
    void Stop(SequenceId id);
    /// Ends every sequence owned by owner.
    void StopAll(const Behaviour& owner);
    /// True while the sequence with this id has not ended.
    bool IsRunning(SequenceId id) const;

    /// Calls action after seconds of scaled time, even while the owner's object is inactive.
    void InvokeAfter(Behaviour& owner, float seconds, std::function<void()> action);
    /// Drops every delayed call of owner.
    void CancelInvokes(const Behaviour& owner);
    /// Number of delayed calls owner still has pending.
    int PendingInvokes(const Behaviour& owner) const;

    /// Resumes the sequences and runs the delayed calls that are due; once per frame.
    void Tick();
    /// Ends every sequence and delayed call.
    void Clear();

private:
    struct Invoke {
        Behaviour* owner;
        double dueAt;
        std::uint64_t earliestFrame;
        std::function<void()> action;
        bool cancelled = false;
    };

    void Resume(SequenceTask& task);
    bool IsDue(const SequenceTask& task) const;
    void Finish(SequenceTask& task);
    void Compact();

    const Time& time_;
    Log& log_;
    SequenceId nextId_ = 1;
    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    std::vector<Invoke> invokes_;
    int ticking_ = 0;
};

}  // namespace engine
