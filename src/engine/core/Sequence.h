#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct SequenceTask;

/// A timed sequence: a coroutine that runs in steps separated by waits. A behaviour starts one with
/// StartSequence and owns it; inside, `co_await Wait(0.5f)` pauses for half a second of scaled
/// time, and `co_await Other()` runs another sequence to its end as one step.
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto next = h.promise().continuation) {
                    return next;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    /// The coroutine behind a sequence (not an object handle: see engine::Handle for those).
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(CoroutineHandle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    /// True when the sequence has no coroutine or has run to its end.
    bool Done() const { return !handle_ || handle_.done(); }
    /// The coroutine; valid until the sequence is destroyed.
    CoroutineHandle Coroutine() const { return handle_; }

    // Awaiting a sequence from another runs it as a nested step of the same task.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(CoroutineHandle parent) noexcept {
        handle_.promise().task = parent.promise().task;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().exception) {
            std::rethrow_exception(handle_.promise().exception);
        }
    }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    CoroutineHandle handle_;
};

/// What a suspended sequence waits for before it resumes.
struct SequenceWait {
    enum class Kind { ScaledTime, RealTime, NextFrame, Condition };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> condition;
};

namespace detail {
/// Records the wait on the task running h; defined with the runner.
void SuspendTask(Sequence::CoroutineHandle h, SequenceWait wait);
}  // namespace detail

/// The awaitable returned by the wait functions below.
class [[nodiscard]] SequenceAwaiter {
public:
    explicit SequenceAwaiter(SequenceWait wait) : wait_(std::move(wait)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle h) { detail::SuspendTask(h, std::move(wait_)); }
    void await_resume() const noexcept {}

private:
    SequenceWait wait_;
};

/// Pauses for seconds of scaled time; stands still while the time scale is 0. Resumes no earlier
/// than the next frame.
inline SequenceAwaiter Wait(float seconds) {
    return SequenceAwaiter({SequenceWait::Kind::ScaledTime, seconds, {}});
}
/// Pauses for seconds of real time, whatever the time scale.
inline SequenceAwaiter WaitRealtime(float seconds) {
    return SequenceAwaiter({SequenceWait::Kind::RealTime, seconds, {}});
}
/// Pauses until the next frame.
inline SequenceAwaiter NextFrame() {
    return SequenceAwaiter({SequenceWait::Kind::NextFrame, 0.0, {}});
}
/// Pauses until condition returns true; it is tested once a frame, from the next frame on.
inline SequenceAwaiter WaitUntil(std::function<bool()> condition) {
    return SequenceAwaiter({SequenceWait::Kind::Condition, 0.0, std::move(condition)});
}

/// Identifies a running sequence so that its owner can stop it; 0 is no sequence.
using SequenceId = std::uint64_t;

}  // namespace engine
