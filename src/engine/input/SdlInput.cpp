/*
 * Turns SDL events into the engine's touch and key events and queues them into Input, where they
 * wait for the next BeginFrame. Handle sorts the events: fingers and the mouse go through Down and
 * Move, keys are translated one by one, and the stick is turned into held arrow keys. A pointer
 * counts only after its press landed inside the view; accepted_ remembers it until it is lifted or
 * everything is cancelled. Positions are scaled with the sizes last given to SetView, so it has to
 * be called again when the window or its output changes size.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

Key MapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        // SDL's letter codes and the letters in Key both run without gaps: SDLK_d is 3 past
        // SDLK_a, and Key::A (1) + 3 is Key::D. The digits and F1 to F12 below depend on the same,
        // so reordering Key would break them.
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_PERIOD:
        case SDLK_KP_PERIOD:
            return Key::Period;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            // Handle drops Key::Unknown, so a key without a case here never reaches Input as a key
            // event.
            return Key::Unknown;
    }
}

// The movement letters by their place on the keyboard: the keys where a US keyboard has W, A, S
// and D, whatever they type on the player's layout (Z, Q, S, D on AZERTY).
Key MovementKey(SDL_Scancode place) {
    switch (place) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        default:
            return Key::Unknown;
    }
}

bool IsMovementKey(Key key) {
    return key == Key::W || key == Key::A || key == Key::S || key == Key::D;
}

// A key as the game sees it: a movement letter by its place, anything else by what it types. A
// letter w, a, s or d typed elsewhere on the layout is no movement key; an event that knows no
// place (a synthetic one) is taken by what it types.
Key KeyOf(const SDL_Keysym& keysym) {
    // The place goes first, so on a French layout the key that types z gives Key::W.
    const Key byPlace = MovementKey(keysym.scancode);
    if (byPlace != Key::Unknown) {
        return byPlace;
    }
    const Key typed = MapKey(keysym.sym);
    // The French key that types w sits where a US keyboard has Z. It must not act as a second W,
    // so it gives no key at all.
    if (IsMovementKey(typed) && keysym.scancode != SDL_SCANCODE_UNKNOWN) {
        return Key::Unknown;
    }
    return typed;
}

// Past half its travel the stick holds its arrow; it lets go again below a quarter, so a stick
// resting near the line does not flicker.
constexpr int kStickPress = 16384;
// With the stick moving right, 16384 presses the arrow, falling back to 10000 keeps it held, and
// 8191 lets it go.
constexpr int kStickRelease = 8192;

// Every button maps to a key that KeyBindings reserves, so the pad works the same whatever the
// player has bound.
Key GamepadKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Escape;
        default:
            return Key::Unknown;
    }
}

// Finger ids share one space with the mouse, which is kMouseFinger (negative).
std::int64_t FingerOf(SDL_FingerID id) {
    // Clearing the sign bit keeps the result at zero or above, so no finger can be taken for the
    // mouse; an id of -1 becomes INT64_MAX.
    return static_cast<std::int64_t>(id) & INT64_MAX;
}

}  // namespace

// Stops SDL from making mouse events out of touches and touches out of mouse events. Otherwise one
// press could come in twice under two finger ids.
void SdlInput::ConfigureHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInput::SetView(const Letterbox& view, int windowWidth, int windowHeight) {
    view_ = view;
    // SDL gives mouse positions in window units, which differ from output pixels on a high-density
    // display: a window 800 wide with an output of 1600 gives 2, so mouse x 100 becomes 200. A
    // window size of zero falls back to 1 to avoid dividing by it.
    pointToPixelX_ = windowWidth > 0
                         ? static_cast<float>(view.outputWidth) / static_cast<float>(windowWidth)
                         : 1.0f;
    pointToPixelY_ = windowHeight > 0
                         ? static_cast<float>(view.outputHeight) / static_cast<float>(windowHeight)
                         : 1.0f;
}

bool SdlInput::Accepted(std::int64_t finger) const {
    return std::find(accepted_.begin(), accepted_.end(), finger) != accepted_.end();
}

bool SdlInput::Down(std::int64_t finger, Vec2 outputPoint) {
    // A second press of a finger already down is dropped, and so is one outside the view. The
    // latter stays unaccepted, so sliding into the view later does not start a touch.
    if (Accepted(finger) || !view_.Contains(outputPoint)) {
        return false;
    }
    accepted_.push_back(finger);
    input_.Queue(
        InputEvent::OfTouch(InputEvent::Kind::TouchDown, finger, view_.ToScreen(outputPoint)));
    return true;
}

void SdlInput::Move(std::int64_t finger, Vec2 outputPoint, bool up) {
    if (!Accepted(finger)) {
        return;
    }
    // An accepted finger may slide out of the view. It is still followed, with its position
    // clamped, so that its lift is not lost and the touch cannot hang.
    const Vec2 screen = view_.ClampToScreen(view_.ToScreen(outputPoint));
    input_.Queue(InputEvent::OfTouch(up ? InputEvent::Kind::TouchUp : InputEvent::Kind::TouchMove,
                                     finger, screen));
    if (up) {
        // Without this the finger's next press would be refused as already down.
        std::erase(accepted_, finger);
    }
}

// Fingers still on the glass are forgotten too: their later moves and lifts are ignored until they
// press again. The stick state is zeroed without queuing key releases, because the cancel event
// releases every key; a stick still pushed presses its arrow again at its next motion event past
// the press line.
void SdlInput::CancelAll() {
    accepted_.clear();
    stickX_ = 0;
    stickY_ = 0;
    input_.Queue(InputEvent::OfCancel());
}

bool SdlInput::OpenGamepad(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex) != SDL_TRUE) {
        return false;
    }
    // A device index shifts as pads come and go, while the instance id stays with one connected
    // pad, so only the id can tell whether this pad is already open.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (void* pad : gamepads_) {
        if (SDL_JoystickInstanceID(
                SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad))) == id) {
            return true;  // SDL reports the pads present at start once more
        }
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        return false;
    }
    // The open handle is kept here so that CloseGamepad can find it by its id and close it.
    gamepads_.push_back(pad);
    return true;
}

void SdlInput::CloseGamepad(std::int32_t instanceId) {
    std::erase_if(gamepads_, [&](void* pad) {
        auto* controller = static_cast<SDL_GameController*>(pad);
        // The id has to be read before the close, as the handle is invalid afterwards. Returning
        // true then removes the closed pad from the list.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != instanceId) {
            return false;
        }
        SDL_GameControllerClose(controller);
        return true;
    });
    // Whatever the pad held is let go.
    StickAxis(stickX_, 0, Key::Left, Key::Right);
    // Zero lies inside the release zone, so a held arrow gets its KeyUp and an idle axis queues
    // nothing. The state is shared by all pads, not kept for each.
    StickAxis(stickY_, 0, Key::Up, Key::Down);
}

void SdlInput::QueueKey(bool down, Key key) {
    input_.Queue(
        InputEvent::OfKey(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key));
}

void SdlInput::StickAxis(int& state, int value, Key negative, Key positive) {
    // The state is -1, 0 or 1 for negative, idle or positive. Starting from the old one lets a
    // value between the release and press lines leave it as it is.
    int next = state;
    if (value >= kStickPress) {
        next = 1;
    } else if (value <= -kStickPress) {
        next = -1;
    } else if (value > -kStickRelease && value < kStickRelease) {
        next = 0;
    }
    // A moving stick sends many events; only a change of state may queue a key.
    if (next == state) {
        return;
    }
    // The old arrow is released before the new one is pressed. A jump from -20000 to 20000 thus
    // queues Left up, then Right down.
    if (state != 0) {
        QueueKey(false, state < 0 ? negative : positive);
    }
    if (next != 0) {
        QueueKey(true, next < 0 ? negative : positive);
    }
    state = next;
}

// Returns true for the kinds of event it deals with, even when this one was ignored, and false for
// the rest.
bool SdlInput::Handle(const SDL_Event& event) {
    const auto outputW = static_cast<float>(view_.outputWidth);
    const auto outputH = static_cast<float>(view_.outputHeight);
    switch (event.type) {
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, so they are scaled by the
            // output size: 0.5 of 1600 is pixel 800. The mouse factors do not apply here.
            Down(FingerOf(event.tfinger.fingerId),
                 {event.tfinger.x * outputW, event.tfinger.y * outputH});
            return true;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Move(FingerOf(event.tfinger.fingerId),
                 {event.tfinger.x * outputW, event.tfinger.y * outputH},
                 event.type == SDL_FINGERUP);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // A touch that SDL also reports as a mouse click would arrive twice.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Down(Touch::kMouseFinger, {static_cast<float>(event.button.x) * pointToPixelX_,
                                           static_cast<float>(event.button.y) * pointToPixelY_});
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Move(Touch::kMouseFinger,
                     {static_cast<float>(event.button.x) * pointToPixelX_,
                      static_cast<float>(event.button.y) * pointToPixelY_},
                     true);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                // Motion with no button held needs no test here: the mouse is not accepted then,
                // and Move drops it.
                Move(Touch::kMouseFinger,
                     {static_cast<float>(event.motion.x) * pointToPixelX_,
                      static_cast<float>(event.motion.y) * pointToPixelY_},
                     false);
            }
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyOf(event.key.keysym);
            // A key held down makes SDL send further KEYDOWN events marked as repeats; letting
            // them in would look like new presses.
            if (key != Key::Unknown && event.key.repeat == 0) {
                input_.Queue(InputEvent::OfKey(
                    event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                    key));
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Key key = GamepadKey(event.cbutton.button);
            if (key != Key::Unknown) {
                QueueKey(event.type == SDL_CONTROLLERBUTTONDOWN, key);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Screen up is the stick's negative y.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                StickAxis(stickX_, event.caxis.value, Key::Left, Key::Right);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                StickAxis(stickY_, event.caxis.value, Key::Up, Key::Down);
            }
            return true;
        case SDL_TEXTINPUT:
            // Text comes apart from the key events, so typing a letter may queue both. The
            // characters are copied into a string, as SDL's buffer belongs to the event.
            input_.Queue(InputEvent::OfText(event.text.text));
            return true;
        default:
            return false;
    }
}

}  // namespace engine
