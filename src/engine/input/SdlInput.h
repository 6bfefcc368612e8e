#pragma once

#include "engine/core/Vector.h"
#include "engine/input/Input.h"
#include "engine/core/Letterbox.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace engine {

/// Turns the window's SDL events into Input events: fingers, the left mouse button as a touch,
/// keys (W, A, S and D by their place on the keyboard, the others by what they type) and typed
/// text. Positions go through the letterbox into game screen pixels. A touch that
/// begins in a black bar is ignored; one that moves into a bar is held at the screen's edge.
///
/// A gamepad (SDL's game controller) plays through the keys: the D-pad and the left stick are the
/// arrow keys (the stick past half its travel, let go below a quarter), A is Enter and B is
/// Escape, so menus and steering need nothing of their own.
class SdlInput {
public:
    /// The Input must outlive this object.
    explicit SdlInput(Input& input) : input_(input) {}

    /// Stops SDL from turning touches into mouse clicks and clicks into touches, so each press
    /// arrives once. Call before SDL_Init.
    static void ConfigureHints();

    /// Tells where the game screen is: the letterbox in output pixels and the window size in
    /// window points (mouse coordinates are in points; on a high-density screen an output pixel
    /// is smaller than a point).
    void SetView(const Letterbox& view, int windowWidth, int windowHeight);

    /// Queues what event means for input; returns true when it was an input event.
    bool Handle(const SDL_Event& event);
    /// Releases every finger and key, as when the window loses focus.
    void CancelAll();

    /// Opens a gamepad that was plugged in (SDL's device index); false when SDL cannot.
    bool OpenGamepad(int deviceIndex);
    /// Closes the gamepad SDL unplugged (its instance id).
    void CloseGamepad(std::int32_t instanceId);

private:
    bool Down(std::int64_t finger, Vec2 outputPoint);
    void Move(std::int64_t finger, Vec2 outputPoint, bool up);
    bool Accepted(std::int64_t finger) const;
    void StickAxis(int& state, int value, Key negative, Key positive);
    void QueueKey(bool down, Key key);

    Input& input_;
    Letterbox view_ = Letterbox::Fit(1080, 1920);
    float pointToPixelX_ = 1.0f;
    float pointToPixelY_ = 1.0f;
    std::vector<std::int64_t> accepted_;  // fingers that began on the game screen
    std::vector<void*> gamepads_;         // open SDL_GameController handles
    int stickX_ = 0;                      // -1, 0, +1: the arrow the left stick holds
    int stickY_ = 0;
};

}  // namespace engine
