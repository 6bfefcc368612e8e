#pragma once

#include "engine/core/Vector.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace engine {

/// Plays touches and keys into an Input as a player would, for tests and tools. Each call queues
/// events that take effect at the next frame; the Input must outlive this object.
class ScriptedInput {
public:
    explicit ScriptedInput(Input& input) : input_(input) {}

    /// Puts finger down at a screen point (pixels, bottom-left origin).
    void Press(Vec2 screen, std::int64_t finger = 0);
    /// Moves a finger that is down to a screen point; does nothing for a finger that is up.
    void MoveTo(Vec2 screen, std::int64_t finger = 0);
    /// Lifts finger where it last was; does nothing for a finger that is up.
    void Release(std::int64_t finger = 0);
    /// Moves finger to a screen point and lifts it there.
    void ReleaseAt(Vec2 screen, std::int64_t finger = 0);
    /// True while the script holds finger down.
    bool IsDown(std::int64_t finger = 0) const { return down_.contains(finger); }

    /// Presses key (held until KeyUp).
    void KeyDown(Key key);
    /// Releases key.
    void KeyUp(Key key);
    /// Presses and releases key within one frame.
    void Tap(Key key);
    /// Types UTF-8 text as the keyboard's text entry would.
    void Type(std::string_view text);
    /// Releases every finger and key at once, as when the app goes to the background.
    void CancelAll();

private:
    Input& input_;
    std::map<std::int64_t, Vec2> down_;
};

}  // namespace engine
