/*
 * Checks how a portrait screen is placed in an output of another shape, and how SDL events become
 * engine touches and keys through that placement. The letterbox tests call Letterbox directly; the
 * others share a fixture in which SdlInput turns events into state held by Input. Handle only
 * takes an event in, and the tests read the outcome after Input::BeginFrame, so the usual step is
 * Handle, BeginFrame, then the expectations. Touch positions come out in screen pixels with the
 * origin at the bottom left.
 */
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/core/Letterbox.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Key;
using engine::Letterbox;
using engine::SdlInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// An output size and the box expected in it, in output pixels; x and y are the widths of the left
// and top bars.
struct FitCase {
    int outputWidth;
    int outputHeight;
    int x;
    int y;
    int width;
    int height;
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, FitsThePortraitScreenCentredWithBarsOnTheLongSides) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.outputWidth, c.outputHeight);
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
}

// The box keeps 9:16 in whole pixels. For 1920 × 1080 the width is 1080 × 9 / 16 = 607.5, taken as
// 608, and the left bar is (1920 - 608) / 2 = 656. An odd remainder loses its half: 300 - 169 =
// 131 gives a bar of 65. An output of no size still yields a box of 1 × 1.
INSTANTIATE_TEST_SUITE_P(Shapes, LetterboxFitTest,
                         ::testing::Values(FitCase{540, 960, 0, 0, 540, 960},       // exact
                                           FitCase{1080, 1920, 0, 0, 1080, 1920},   // exact
                                           FitCase{1920, 1080, 656, 0, 608, 1080},  // landscape
                                           FitCase{540, 1200, 0, 120, 540, 960},    // tall phone
                                           FitCase{300, 300, 65, 0, 169, 300},      // square
                                           FitCase{541, 960, 0, 0, 540, 960},  // one spare column
                                           FitCase{0, 0, 0, 0, 1, 1}));        // degenerate

TEST(LetterboxTest, MapsOutputPointsToBottomLeftScreenPixelsAndClamps) {
    const Letterbox box = Letterbox::Fit(1920, 1080);
    // Output y runs down and screen y runs up, so the top edge of the box maps to 1080 and its
    // bottom edge to 0, while x loses the 656 pixels of the left bar.
    EXPECT_EQ(box.ToScreen({656.0f, 0.0f}), (Vec2{0.0f, 1080.0f}));
    EXPECT_EQ(box.ToScreen({656.0f + 100.0f, 1080.0f}), (Vec2{100.0f, 0.0f}));
    EXPECT_TRUE(box.Contains({700.0f, 500.0f}));
    EXPECT_FALSE(box.Contains({100.0f, 500.0f}));
    // The box spans x from 656 to 656 + 608 = 1264, so 1300 is in the right bar.
    EXPECT_FALSE(box.Contains({1300.0f, 500.0f}));
    // The point is already in screen pixels, where 2000 lies above the top. Taken as an output y
    // it would be below the box and clamp to 0 instead.
    EXPECT_EQ(box.ClampToScreen({-20.0f, 2000.0f}), (Vec2{0.0f, 1080.0f}));
}

// The window's events as SDL delivers them, in a landscape window with a high-density screen:
// 960 × 540 points, 1920 × 1080 pixels.
class SdlInputTest : public ::testing::Test {
protected:
    Input input;
    // Built on input, which must therefore be declared before it.
    SdlInput sdl{input};
    Letterbox box = Letterbox::Fit(1920, 1080);

    // The box is in pixels but the window size is in points; SdlInput needs both to scale a mouse
    // position, here by 1920 / 960 = 2.
    void SetUp() override { sdl.SetView(box, 960, 540); }

    // Takes x and y as fractions of the window, with y running down, and expects Handle to accept
    // the event even when no touch comes of it.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(sdl.Handle(e));
    }
    // Takes x and y in window points. Motion and button events are different members of the
    // SDL_Event union, so the fields must be filled in the one that matches the type.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_TRUE(sdl.Handle(e));
    }
};

TEST_F(SdlInputTest, AFingerIsMappedFromWindowFractionsToScreenPixels) {
    // The window's centre is the screen's centre.
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    // 0.5 × 1920 - 656 = 304 across, and 1080 - 0.5 × 1080 = 540 up.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{304.0f, 540.0f}));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, ATouchBeginningInABarIsIgnoredAndOneLeavingTheScreenHoldsAtItsEdge) {
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f);  // left bar
    // The finger is now over the screen, but where it began decides: it stays ignored for its
    // whole stay.
    Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
    input.BeginFrame();
    // x is 0.95 × 1920 - 656 = 1168, held at 608; y is above the window, held at 1080.
    Finger(SDL_FINGERMOTION, 2, 0.95f, -0.2f);  // right bar, above the window
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{608.0f, 1080.0f}));
    // The release carries a position of its own, which is mapped and held in the same way: the
    // bottom left corner.
    Finger(SDL_FINGERUP, 2, 0.0f, 1.0f);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{0.0f, 0.0f}));
}

TEST_F(SdlInputTest, TheLeftMouseButtonIsTouchZeroInWindowPoints) {
    Mouse(SDL_MOUSEMOTION, 480, 270);  // hovering is no touch
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 480, 270);  // window centre in points
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, Touch::kMouseFinger);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{304.0f, 540.0f}));
    // Ten points right and ten up are twenty pixels each way, so the touch goes from (304, 540) to
    // (324, 560).
    Mouse(SDL_MOUSEMOTION, 490, 260);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{324.0f, 560.0f}));
    Mouse(SDL_MOUSEBUTTONUP, 490, 260);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, AMouseClickMadeFromATouchIsNotASecondTouch) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // SDL marks a mouse event it makes from a touch with SDL_TOUCH_MOUSEID. Handle still accepts
    // it, but counting it would give one finger two touches.
    Mouse(SDL_MOUSEBUTTONDOWN, 480, 270, SDL_TOUCH_MOUSEID);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

TEST_F(SdlInputTest, KeysAndTextBecomeEngineKeysAndRepeatsAreDropped) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(sdl.Handle(down));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Backspace));

    // SDL sets repeat on the key-downs it sends while a key is held. The key must stay held
    // without going down a second time.
    down.key.repeat = 1;
    sdl.Handle(down);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Backspace));
    EXPECT_TRUE(input.GetKey(Key::Backspace));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "7", sizeof(text.text.text));
    sdl.Handle(text);
    // No text event goes with this key, so TextTyped staying at "7" shows that text is taken from
    // SDL_TEXTINPUT alone and not from key codes.
    SDL_Event letter{};
    letter.type = SDL_KEYDOWN;
    letter.key.keysym.sym = SDLK_q;
    sdl.Handle(letter);
    input.BeginFrame();
    EXPECT_EQ(input.TextTyped(), "7");
    EXPECT_TRUE(input.GetKeyDown(Key::Q));
}

// The movement keys are read by their place on the keyboard, so they sit as on a US keyboard
// whatever the layout; the other letters are what they type, and the arrows are the arrows.
TEST_F(SdlInputTest, TheMovementLettersGoByPlaceAndTheOtherKeysByWhatTheyType) {
    // Code is what the layout types and place is the physical key. Unknown as the expected key
    // means that no watched key may go down: AZERTY's a in Q's place is neither A, whose place is
    // elsewhere, nor Q, which it does not type.
    const struct {
        const char* name;
        SDL_Keycode code;
        SDL_Scancode place;
        Key expected;
    } cases[] = {
        {"US W", SDLK_w, SDL_SCANCODE_W, Key::W},
        {"AZERTY z in W's place", SDLK_z, SDL_SCANCODE_W, Key::W},
        {"AZERTY q in A's place", SDLK_q, SDL_SCANCODE_A, Key::A},
        {"AZERTY a in Q's place", SDLK_a, SDL_SCANCODE_Q, Key::Unknown},
        {"AZERTY w in Z's place", SDLK_w, SDL_SCANCODE_Z, Key::Unknown},
        {"Dvorak comma in W's place", SDLK_COMMA, SDL_SCANCODE_W, Key::W},
        {"Dvorak o in S's place", SDLK_o, SDL_SCANCODE_S, Key::S},
        {"Dvorak e in D's place", SDLK_e, SDL_SCANCODE_D, Key::D},
        {"AZERTY m beside L", SDLK_m, SDL_SCANCODE_SEMICOLON, Key::M},
        {"up arrow", SDLK_UP, SDL_SCANCODE_UP, Key::Up},
        {"a letter with no place known", SDLK_w, SDL_SCANCODE_UNKNOWN, Key::W},
    };
    // Includes the plausible wrong answers, such as Comma and O for the Dvorak rows, so a key
    // reported under both its place and its letter is caught.
    const Key watched[] = {Key::W, Key::A, Key::S, Key::D,     Key::Q, Key::Z,
                           Key::M, Key::O, Key::E, Key::Comma, Key::Up};
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = c.code;
        event.key.keysym.scancode = c.place;
        sdl.Handle(event);
        input.BeginFrame();
        for (const Key key : watched) {
            EXPECT_EQ(input.GetKeyDown(key), key == c.expected)
                << c.name << ", key " << static_cast<int>(key);
        }
        // The same event is sent back as a key-up, with code and place unchanged. This also leaves
        // nothing held for the next row.
        event.type = SDL_KEYUP;
        sdl.Handle(event);
        input.BeginFrame();
        if (c.expected != Key::Unknown) {
            EXPECT_TRUE(input.GetKeyUp(c.expected)) << c.name << ": let go by the same place";
        }
        for (const Key key : watched) {
            EXPECT_FALSE(input.GetKey(key)) << c.name << ", key " << static_cast<int>(key);
        }
    }
}

TEST_F(SdlInputTest, LosingFocusLetsHeldFingersGo) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    input.BeginFrame();
    sdl.CancelAll();
    // If followed, this would move the touch to 0.6 × 1920 - 656 = 496; it must end at 304, where
    // it was when cancelled.
    Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f);  // no longer followed
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{304.0f, 540.0f}));
}

}  // namespace

namespace {

SDL_Event PadButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

SDL_Event PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST_F(SdlInputTest, AGamepadsButtonsAreTheMenuKeys) {
    struct Case {
        Uint8 button;
        Key key;
    };
    for (const Case c :
         {Case{SDL_CONTROLLER_BUTTON_A, Key::Return}, Case{SDL_CONTROLLER_BUTTON_B, Key::Escape},
          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}}) {
        EXPECT_TRUE(sdl.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, c.button)));
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyDown(c.key)) << static_cast<int>(c.button);
        sdl.Handle(PadButton(SDL_CONTROLLERBUTTONUP, c.button));
        input.BeginFrame();
        EXPECT_FALSE(input.GetKey(c.key)) << static_cast<int>(c.button);
    }
}

// The value 12000 is sent twice with opposite results, because the mark for taking an arrow is
// higher than the one for letting it go. A stick trembling around a single mark would otherwise
// press the arrow over and over.
TEST_F(SdlInputTest, TheLeftStickHoldsAnArrowPastHalfItsTravelAndLetsGoNearTheMiddle) {
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 12000));  // not yet
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(Key::Right));
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Right));
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 12000));  // between the marks: still held
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::Right));
    // One event crosses the middle, so Right must be let go and Left pressed within the same
    // frame.
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000));  // straight across
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(Key::Right));
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    // Stick pushed away from the player points up the screen.
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(Key::Left));
    EXPECT_TRUE(input.GetKey(Key::Up));
    // Positive y is towards the player, so this would hold Down if the right stick were read.
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767));  // the right stick is not for steering
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(Key::Down));
}

}  // namespace
