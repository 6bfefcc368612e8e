/*
 * Checks how queued events become per-frame state for touches, keys and typed text. A
 * ScriptedInput, or a direct call to Queue, adds events, and BeginFrame turns them into what the
 * queries report until the next BeginFrame. Where events crowd into one frame, a touch is spread
 * over several so that its beginning and its end can both be seen, while a key may go down and up
 * in the same frame.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;
using engine::ScriptedInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// The script is built from input, so input has to be declared first.
class InputTest : public ::testing::Test {
protected:
    Input input;
    ScriptedInput script{input};
};

TEST_F(InputTest, ATouchGoesThroughBeganMovedStationaryEndedThenDisappears) {
    script.Press({100.0f, 200.0f});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{100.0f, 200.0f}));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{}));

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    script.MoveTo({130.0f, 180.0f});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{30.0f, -20.0f}));

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{}));

    // The touch stays listed for one more frame with its last position, so code that polls once a
    // frame can see where it ended.
    script.Release();
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1) << "the frame a finger lifts still counts it";
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{130.0f, 180.0f}));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, MovesInOneFrameAddUpAndAMoveBackToTheStartIsStationary) {
    script.Press({10.0f, 10.0f});
    input.BeginFrame();
    script.MoveTo({20.0f, 10.0f});
    // The change is measured from the last frame's position, not from the previous event: {25, 30}
    // less {10, 10} is {15, 20}.
    script.MoveTo({25.0f, 30.0f});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{15.0f, 20.0f}));
    // The net movement is zero, so the detour leaves no trace in the phase.
    script.MoveTo({40.0f, 40.0f});
    script.MoveTo({25.0f, 30.0f});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, ATapBetweenTwoFramesBeginsInOneFrameAndEndsInTheNext) {
    script.Press({50.0f, 60.0f});
    // The release is held over to the next frame, but its position is taken at once, so the touch
    // begins at {55, 65} and not at {50, 60}.
    script.ReleaseAt({55.0f, 65.0f});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{55.0f, 65.0f}));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, TheSameFingerLiftedAndPressedAgainInOneFrameBeginsAnewNextFrame) {
    script.Press({1.0f, 1.0f});
    input.BeginFrame();
    script.Release();
    // The finger is still ending in this frame, so the new press waits for the next one. The ended
    // touch keeps {1, 1} and does not take the new position.
    script.Press({9.0f, 9.0f});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{1.0f, 1.0f}));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{9.0f, 9.0f}));
}

TEST_F(InputTest, TouchZeroIsTheOldestFingerAndTheNextTakesItsPlaceWhenItLifts) {
    // The ids fall while the ages rise, which shows that touches are ordered by when they began
    // and not by id.
    script.Press({1.0f, 1.0f}, 7);
    input.BeginFrame();
    script.Press({2.0f, 2.0f}, 3);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(1).fingerId, 3);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

    script.Release(7);
    // The lifted finger holds index 0 for its last frame. The other one moves down a frame later,
    // without beginning again.
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, ATouchOutOfRangeIsADefaultEndedTouch) {
    input.BeginFrame();
    // A missing touch has the same phase as a lifted one, so callers have to check TouchCount to
    // tell them apart.
    const Touch touch = input.GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Ended);
    EXPECT_EQ(touch.position, (Vec2{}));
    EXPECT_EQ(input.GetTouch(-1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, StrayEventsAreIgnoredAndASecondDownMovesTheFinger) {
    // Finger 4 has not been pressed, so neither its move nor its release may create a touch.
    input.Queue(InputEvent::OfTouch(InputEvent::Kind::TouchMove, 4, {5.0f, 5.0f}));
    input.Queue(InputEvent::OfTouch(InputEvent::Kind::TouchUp, 4, {5.0f, 5.0f}));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    input.Queue(InputEvent::OfTouch(InputEvent::Kind::TouchDown, 4, {5.0f, 5.0f}));
    input.BeginFrame();
    // A second press without a release is taken as a move from {5, 5} to {8, 5}, so one finger
    // cannot hold two entries.
    input.Queue(InputEvent::OfTouch(InputEvent::Kind::TouchDown, 4, {8.0f, 5.0f}));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{8.0f, 5.0f}));
}

TEST_F(InputTest, KeysAreHeldPressedAndReleasedFrameByFrame) {
    script.KeyDown(Key::A);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::A));
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    EXPECT_FALSE(input.GetKeyUp(Key::A));

    script.KeyDown(Key::A);  // a repeat while held changes nothing
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::A));
    EXPECT_FALSE(input.GetKeyDown(Key::A));

    script.KeyUp(Key::A);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(Key::A));
    EXPECT_TRUE(input.GetKeyUp(Key::A));

    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp(Key::A));
    EXPECT_FALSE(input.GetKey(Key::Count)) << "an out-of-range key reads as up";
}

TEST_F(InputTest, AKeyTappedWithinOneFrameIsBothPressedAndReleased) {
    // Both edges show in one frame and the key already reads as up, so code that looks at GetKey
    // alone would miss the tap.
    script.Tap(Key::Return);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Return));
    EXPECT_TRUE(input.GetKeyUp(Key::Return));
    EXPECT_FALSE(input.GetKey(Key::Return));
}

TEST_F(InputTest, TypedTextBelongsToTheFrameItWasTypedIn) {
    script.Type("12");
    // Not an ASCII character, so in UTF-8 it takes more than one byte; the pieces have to be
    // joined in order and unbroken.
    script.Type("é");
    input.BeginFrame();
    EXPECT_EQ(input.TextTyped(), "12é");
    input.BeginFrame();
    EXPECT_EQ(input.TextTyped(), "");
}

TEST_F(InputTest, CancellingReleasesEveryFingerAndKeyButShowsAFreshTouchFirst) {
    script.Press({1.0f, 1.0f}, 1);
    script.KeyDown(Key::Space);
    input.BeginFrame();
    // The second finger goes down in the same frame as the cancel. It is shown as begun first and
    // ends one frame later, while the finger already held ends at once.
    script.Press({2.0f, 2.0f}, 2);
    script.CancelAll();
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, AFloodOfUnreadEventsLetsEverythingGo) {
    script.Press({1.0f, 1.0f});
    input.BeginFrame();
    // No BeginFrame runs inside the loop, so the queue passes its limit by at least five events.
    for (std::size_t i = 0; i < Input::kMaxQueuedEvents + 5; ++i) {
        script.MoveTo({static_cast<float>(i), 1.0f});
    }
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    // Once the limit is passed the held finger is let go instead of being moved to the latest
    // position. A release could be among events that are lost, and the finger would then stay down
    // for good.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
