#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The touches and keys of the current frame. A host-owned service: the window (or a script)
/// queues raw events at any time, and the host calls BeginFrame once per frame before the scene's
/// frame, so every behaviour of a frame sees the same state.
///
/// A finger that goes down and up between two frames is still seen: it begins in one frame and
/// ends in the next. Touches are listed in the order they began; touch 0 is the oldest finger
/// still on the screen (or lifted this frame).
class Input {
public:
    /// Most events kept between two frames; a flood beyond it is replaced by releasing everything.
    static constexpr std::size_t kMaxQueuedEvents = 1024;

    /// Queues a raw event; it takes effect at the next BeginFrame.
    void Queue(InputEvent event);
    /// Frame step 1: forgets touches that ended last frame, then applies the queued events.
    void BeginFrame();

    /// Number of touches this frame, including those lifted this frame.
    int TouchCount() const { return withheld_ ? 0 : static_cast<int>(touches_.size()); }
    /// The touch at index (0: the oldest); a default touch (phase Ended, at the origin) when
    /// index is out of range.
    Touch GetTouch(int index) const;
    /// Every touch of this frame, oldest first.
    const std::vector<Touch>& Touches() const { return withheld_ ? kNoTouches : touches_; }

    /// True while key is held down.
    bool GetKey(Key key) const { return !withheld_ && Bit(held_, key); }
    /// True in the frame key went down.
    bool GetKeyDown(Key key) const { return !withheld_ && Bit(pressed_, key); }
    /// True in the frame key was released.
    bool GetKeyUp(Key key) const { return !withheld_ && Bit(released_, key); }
    /// The text typed this frame (UTF-8), for text entry.
    const std::string& TextTyped() const { return withheld_ ? kNoText : text_; }

    /// Keeps touches and keys from the game while something over it has them (a full-screen
    /// advert): every reader above sees no touch and no key, from this call on. Events still
    /// arrive and are applied, so nothing is lost or stuck when the game gets them back.
    void SetWithheld(bool withheld) { withheld_ = withheld; }
    /// True while the game gets no touches and keys.
    bool Withheld() const { return withheld_; }
    /// Every touch of this frame, also while withheld: for whatever holds them.
    const std::vector<Touch>& AllTouches() const { return touches_; }
    /// True in the frame key went down, also while withheld: for whatever holds the keys.
    bool KeyDownWhileWithheld(Key key) const { return Bit(pressed_, key); }

private:
    using KeyBits = std::array<bool, kKeyCount>;
    static bool Bit(const KeyBits& bits, Key key) {
        const auto index = static_cast<std::size_t>(key);
        return index < kKeyCount && bits[index];
    }
    Touch* FindTouch(std::int64_t finger);
    void Apply(const InputEvent& event, std::vector<InputEvent>& deferred,
               std::vector<std::int64_t>& blocked);
    void ReleaseKey(Key key);

    std::vector<InputEvent> queued_;
    std::vector<Touch> touches_;
    std::vector<Vec2> lastFramePositions_;  // parallel to touches_
    KeyBits held_{};
    KeyBits pressed_{};
    KeyBits released_{};
    std::string text_;
    bool withheld_ = false;
    static inline const std::vector<Touch> kNoTouches{};
    static inline const std::string kNoText{};
};

}  // namespace engine
