#pragma once

#include "engine/core/Vector.h"
#include "engine/input/Key.h"

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

/// One raw happening queued into Input between frames, by the window or by a script.
struct InputEvent {
    enum class Kind {
        TouchDown,  ///< finger went down at position
        TouchMove,  ///< finger moved to position
        TouchUp,    ///< finger was lifted at position
        KeyDown,    ///< key went down (repeats are not queued)
        KeyUp,      ///< key was released
        Text,       ///< text was typed (UTF-8)
        CancelAll,  ///< the app lost the player's attention: every finger and key is released
    };

    Kind kind = Kind::TouchDown;
    /// Finger of a touch event.
    std::int64_t finger = 0;
    /// Screen position of a touch event in pixels, origin at the bottom left.
    Vec2 position;
    /// Key of a key event.
    Key key = Key::Unknown;
    /// Typed text of a text event.
    std::string text;

    /// A TouchDown, TouchMove or TouchUp event.
    static InputEvent OfTouch(Kind kind, std::int64_t finger, Vec2 position) {
        InputEvent event;
        event.kind = kind;
        event.finger = finger;
        event.position = position;
        return event;
    }
    /// A KeyDown or KeyUp event.
    static InputEvent OfKey(Kind kind, Key key) {
        InputEvent event;
        event.kind = kind;
        event.key = key;
        return event;
    }
    /// A Text event.
    static InputEvent OfText(std::string typed) {
        InputEvent event;
        event.kind = Kind::Text;
        event.text = std::move(typed);
        return event;
    }
    /// A CancelAll event.
    static InputEvent OfCancel() {
        InputEvent event;
        event.kind = Kind::CancelAll;
        return event;
    }
};

}  // namespace engine
