/*
 * Turns scripted touches, keys and text into events queued on the Input. down_ keeps the last
 * point of each held finger, so Release can lift it without being given a position.
 */
#include "engine/input/ScriptedInput.h"

#include <string>

namespace engine {

void ScriptedInput::Press(Vec2 screen, std::int64_t finger) {
    down_[finger] = screen;
    input_.Queue(InputEvent::OfTouch(InputEvent::Kind::TouchDown, finger, screen));
}

void ScriptedInput::MoveTo(Vec2 screen, std::int64_t finger) {
    auto it = down_.find(finger);
    if (it == down_.end()) {
        return;
    }
    it->second = screen;
    input_.Queue(InputEvent::OfTouch(InputEvent::Kind::TouchMove, finger, screen));
}

void ScriptedInput::Release(std::int64_t finger) {
    auto it = down_.find(finger);
    if (it == down_.end()) {
        return;
    }
    input_.Queue(InputEvent::OfTouch(InputEvent::Kind::TouchUp, finger, it->second));
    // Erased only after queuing, because the TouchUp takes its position from this entry.
    down_.erase(it);
}

void ScriptedInput::ReleaseAt(Vec2 screen, std::int64_t finger) {
    // The move comes first so that Release lifts at the new point; for a finger that is up both
    // calls return early and nothing is queued.
    MoveTo(screen, finger);
    Release(finger);
}

void ScriptedInput::KeyDown(Key key) {
    input_.Queue(InputEvent::OfKey(InputEvent::Kind::KeyDown, key));
}

void ScriptedInput::KeyUp(Key key) {
    input_.Queue(InputEvent::OfKey(InputEvent::Kind::KeyUp, key));
}

void ScriptedInput::Tap(Key key) {
    KeyDown(key);
    KeyUp(key);
}

void ScriptedInput::Type(std::string_view text) {
    input_.Queue(InputEvent::OfText(std::string(text)));
}

void ScriptedInput::CancelAll() {
    down_.clear();
    input_.Queue(InputEvent::OfCancel());
}

}  // namespace engine
