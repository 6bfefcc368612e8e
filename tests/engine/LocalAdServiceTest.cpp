// The house advertising service: when its events arrive, what destroying an advert does, one
// full-screen advert at a time with exactly one final event, the reward before the close, and the
// game's time, sound and input held while a card is up.
#include "engine/ads/LocalAdService.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Notes every frame in which the game saw key go down.
class KeyWatcher : public engine::Behaviour {
public:
    // Set by the test before each case; Unknown until then.
    engine::Key key = engine::Key::Unknown;
    // Not cleared here: a test that reuses the watcher sets it back to 0 itself.
    int seen = 0;
    void Update() override {
        const auto* input = GetScene().Service<engine::Input>();
        // GetKeyDown is true only in the frame the key goes down, so a held key counts once.
        // Without an input service nothing is counted.
        seen += input != nullptr && input->GetKeyDown(key) ? 1 : 0;
    }
};

using engine::AdErrorCode;
using engine::AdKind;
using engine::AdRequest;
using engine::LoadOutcome;
using engine::ShowOutcome;

// Drives the service frame by frame through a headless host. A test may script outcomes with
// QueueLoad and QueueShow, has Record turn callbacks into strings in events, steps the host and
// compares the whole list, so the order and number of events are checked along with their kind.
class LocalAdServiceTest : public ::testing::Test {
protected:
    // The service and the sound outlive the host, whose scene owns nothing of theirs.
    engine::SilentAudioBackend audio;
    // Settings is static, so it can be called here while the fixture is still being built.
    engine::LocalAdService ads{Settings()};
    engine::Headless host;
    std::vector<std::string> events;

    static engine::LocalAdSettings Settings() {
        engine::LocalAdSettings settings;
        // With no latency a load ends at the next step of the host, though still not inside Load
        // itself.
        settings.latencySeconds = 0.0;
        settings.cards = {{"Level 80", "From level 80 each level sets its own time."}};
        return settings;
    }

    void SetUp() override {
        // The service is handed only the scene, so this is how the sound it pauses becomes the one
        // the tests look at.
        host.GetScene().SetService<engine::AudioBackend>(&audio);
        ads.Attach(host.GetScene());
    }

    // Records every event of ad under name.
    template <class Ad>
    void Record(Ad& ad, const std::string& name) {
        // The name is captured by value because the handler runs long after Record has returned;
        // events belongs to the fixture and outlives the adverts a test makes.
        ad.onLoaded = [this, name] { events.push_back(name + ".loaded"); };
        ad.onFailedToLoad = [this, name](const engine::AdError& e) {
            events.push_back(name + ".failedToLoad:" + std::to_string(static_cast<int>(e.code)));
        };
        // Chosen at compile time from the static type of ad. Passing a FullScreenAd that is really
        // a rewarded one would leave the reward unrecorded, so Record must be called before the
        // type is widened.
        if constexpr (std::is_base_of_v<engine::FullScreenAd, Ad>) {
            ad.onOpening = [this, name] { events.push_back(name + ".opening"); };
            ad.onFailedToShow = [this, name](const engine::AdError& e) {
                events.push_back(name +
                                 ".failedToShow:" + std::to_string(static_cast<int>(e.code)));
            };
            ad.onClosed = [this, name] { events.push_back(name + ".closed"); };
        }
        if constexpr (std::is_base_of_v<engine::RewardedAd, Ad>) {
            ad.onEarnedReward = [this, name](const engine::AdReward& r) {
                events.push_back(name + ".reward:" + r.kind);
            };
        }
    }

    // Seconds of frames of 1/60 s.
    void Run(double seconds) { host.Step(static_cast<int>(std::lround(seconds * 60.0))); }

    // Presses and releases in a frame each. The position is taken first, since the button may be
    // gone once pressed. A failed ASSERT here leaves only this helper, and the test goes on.
    void TapButton() {
        const auto button = ads.CloseButtonRect();
        ASSERT_TRUE(button.has_value());
        host.Step(1, [&] { host.Script().Press(button->Centre()); });
        host.Step(1, [&] { host.Script().Release(); });
    }

    // The same number that Record writes after the colon, so expected strings can name the code.
    static std::string Code(AdErrorCode code) { return std::to_string(static_cast<int>(code)); }

    // A key as a keyboard gives it: down in one frame, up in the next.
    void PressKey(engine::Key key) {
        host.Step(1, [&] { host.Script().KeyDown(key); });
        host.Step(1, [&] { host.Script().KeyUp(key); });
    }
    engine::KeyNavigation& Keys() { return host.GetScene().System<engine::KeyNavigation>(); }
    // The focus ring is drawn around the card's button.
    bool RingOnCardButton() {
        // False without a button or without a ring. The corners are compared exactly, since the
        // ring's rectangle must be the button's own and not one near it.
        const auto button = ads.CloseButtonRect();
        if (!button || !Keys().RingShown()) {
            return false;
        }
        const engine::Rect ring = Keys().RingRect();
        return ring.min.x == button->min.x && ring.min.y == button->min.y &&
               ring.max.x == button->max.x && ring.max.y == button->max.y;
    }
    // A button of the game's own in the middle of the screen, under any card.
    engine::Button& GameButton() {
        // The button belongs to the scene, so the returned reference stays good only while its
        // object is there.
        engine::Scene& scene = host.GetScene();
        engine::Canvas& canvas = engine::Canvas::Create(scene);
        engine::GameObject& object = engine::RectTransform::Create(scene, "Game", &canvas.Object(),
                                                                   {0.0f, 0.0f}, {400.0f, 200.0f})
                                         .Object();
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }
};

TEST_F(LocalAdServiceTest, EventsComeAtALaterEventPointSoHandlersMaySubscribeAfterLoad) {
    auto ad = ads.CreateInterstitial("house/interstitial");
    ad->Load(AdRequest{});
    // Subscribing after Load misses nothing, because Load leaves its event for a later step.
    Record(*ad, "i");
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    host.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"i.loaded"}));
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(LocalAdServiceTest, LatencyAndScriptedLoadsDecideWhenAndHowALoadEnds) {
    // Scripted outcomes are kept for each kind of advert and used in the order of the Load calls:
    // the first rewarded load takes the one with the delay of a second, the second takes the
    // network error, and the interstitial takes NoFill.
    ads.QueueLoad(AdKind::Rewarded, LoadOutcome::Loaded, 1.0);
    ads.QueueLoad(AdKind::Rewarded, LoadOutcome::NetworkError);
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::NoFill);
    auto video = ads.CreateRewardedAd("house/rewarded");
    auto second = ads.CreateRewardedAd("house/rewarded");
    auto interstitial = ads.CreateInterstitial("house/interstitial");
    auto nameless = ads.CreateInterstitial("");
    Record(*video, "v");
    Record(*second, "w");
    Record(*interstitial, "i");
    Record(*nameless, "n");
    video->Load({});
    second->Load({});
    interstitial->Load({});
    nameless->Load({});
    // Three loads end in this one step, in the order they were asked for; the delayed one is not
    // among them.
    host.Step();
    EXPECT_EQ(events,
              (std::vector<std::string>{"w.failedToLoad:" + Code(AdErrorCode::Network),
                                        "i.failedToLoad:" + Code(AdErrorCode::NoFill),
                                        "n.failedToLoad:" + Code(AdErrorCode::InvalidRequest)}));
    events.clear();
    // That is 54 frames, or 55 with the step above, still short of the 60 in a second. The next 12
    // take it past.
    Run(0.9);
    EXPECT_TRUE(events.empty());
    Run(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"v.loaded"}));
}

TEST_F(LocalAdServiceTest, DestroyingAnAdvertDropsItsPendingEvents) {
    auto kept = ads.CreateInterstitial("house/interstitial");
    auto dropped = ads.CreateInterstitial("house/interstitial");
    Record(*kept, "kept");
    Record(*dropped, "dropped");
    kept->Load({});
    dropped->Load({});
    // The load is under way and its event not yet delivered. It must be dropped, since the handler
    // would be called on an advert that is gone.
    dropped.reset();
    host.Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"kept.loaded"}));
}

TEST_F(LocalAdServiceTest, AHandlerMayDestroyAnotherAdvertWhoseEventIsDueInTheSameFrame) {
    auto first = ads.CreateRewardedAd("house/rewarded");
    auto second = ads.CreateRewardedAd("house/rewarded");
    // Both events are due in the same step, so second disappears while events are being delivered.
    // Whatever is due must be checked against the adverts still alive just before each call.
    first->onLoaded = [&] {
        events.push_back("first.loaded");
        second.reset();
    };
    first->Load({});
    second->Load({});
    second->onLoaded = [&] { events.push_back("second.loaded"); };
    host.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"first.loaded"}));
}

TEST_F(LocalAdServiceTest, ShowingWhatHasNotLoadedFailsOnceAndLater) {
    auto ad = ads.CreateInterstitial("house/interstitial");
    Record(*ad, "i");
    // The failure is not reported from inside Show, and the two steps that follow would reveal a
    // second report.
    ad->Show();
    EXPECT_TRUE(events.empty());
    host.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"i.failedToShow:" + Code(AdErrorCode::NotReady)}));
    EXPECT_FALSE(ads.FullScreenShowing());
}

TEST_F(LocalAdServiceTest, OneFullScreenAdvertAtATime) {
    auto interstitial = ads.CreateInterstitial("house/interstitial");
    auto video = ads.CreateRewardedAd("house/rewarded");
    Record(*interstitial, "i");
    Record(*video, "v");
    interstitial->Load({});
    video->Load({});
    host.Step();
    events.clear();
    interstitial->Show();
    // True as soon as Show returns, before the opening event. The second Show below comes in the
    // same frame and is refused because of that.
    EXPECT_TRUE(ads.FullScreenShowing());
    video->Show();
    host.Step();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "i.opening", "v.failedToShow:" + Code(AdErrorCode::AlreadyShowing)}));
    EXPECT_FALSE(interstitial->IsLoaded()) << "a shown advert is used up";
    EXPECT_TRUE(video->IsLoaded()) << "a refused show leaves the video for later";
}

// Each scripted ending of a show, and what comes of it: exactly one final event, the reward
// first, and the game's time, sound and input back before the final event.
TEST_F(LocalAdServiceTest, EveryShowEndsInOneFinalEventWithTheGameRestoredBeforeIt) {
    struct Case {
        ShowOutcome outcome;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {ShowOutcome::FailToShow, {"v.failedToShow:" + Code(AdErrorCode::ShowFailed)}},
        {ShowOutcome::ClosedEarly, {"v.opening", "v.closed"}},
        {ShowOutcome::Completed, {"v.opening", "v.reward:revive", "v.closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        events.clear();
        // A scale of 0.5 can be mistaken neither for the 0 of a held clock nor for a plain reset
        // to 1.
        host.GetScene().Clock().SetTimeScale(0.5f);
        // The scripted ending comes by itself within the ten frames below, without a tap or the
        // card's usual waiting time.
        ads.QueueShow(AdKind::Rewarded, c.outcome);
        auto video = ads.CreateRewardedAd("house/rewarded");
        Record(*video, "v");
        video->Load({});
        host.Step();
        events.clear();
        bool restoredAtClose = false;
        // Looks at the game from inside the final handler. A look after the steps would also pass
        // if the game were given back only after the event.
        auto onFinal = [&] {
            const engine::Time& clock = host.GetScene().Clock();
            restoredAtClose = !clock.Held() && clock.TimeScale() == 0.5f &&
                              !audio.PausedFor(engine::PauseReason::kAdvert) &&
                              !host.GetInput().Withheld();
        };
        // Replaces the handler set by Record, so it must note the same string itself; the handlers
        // for opening and reward stay in place.
        video->onClosed = [&] {
            events.push_back("v.closed");
            onFinal();
        };
        video->onFailedToShow = [&](const engine::AdError& e) {
            events.push_back("v.failedToShow:" + std::to_string(static_cast<int>(e.code)));
            onFinal();
        };
        video->Show();
        // More frames than the ending needs, so that a second final event would show up in the
        // list.
        host.Step(10);
        EXPECT_EQ(events, c.expected);
        EXPECT_TRUE(restoredAtClose);
        EXPECT_FALSE(ads.FullScreenShowing());
    }
}

TEST_F(LocalAdServiceTest, WhileACardIsUpTimeSoundAndInputAreHeldAndASetScaleComesBack) {
    auto ad = ads.CreateInterstitial("house/interstitial");
    Record(*ad, "i");
    ad->Load({});
    host.Step();
    engine::Scene& scene = host.GetScene();
    ad->Show();
    host.Step();
    // Taken with the card already up; the game's clock must still read exactly this a second
    // later.
    const double before = scene.Clock().Now();
    EXPECT_EQ(scene.Clock().TimeScale(), 0.0f);
    EXPECT_TRUE(audio.Paused());
    EXPECT_TRUE(audio.PausedFor(engine::PauseReason::kAdvert));
    // The app going to the background and back meanwhile does not wake the sound.
    audio.SetPaused(engine::PauseReason::kBackground, true);
    // Each reason to pause is held apart. Clearing the background's leaves the advert's, so the
    // sound stays paused.
    audio.SetPaused(engine::PauseReason::kBackground, false);
    EXPECT_TRUE(audio.Paused());
    // Keys and touches go to the card, not to the game.
    host.Step(1, [&] {
        host.Script().Tap(engine::Key::Escape);
        host.Script().Press({100.0f, 100.0f});
    });
    EXPECT_FALSE(host.GetInput().GetKeyDown(engine::Key::Escape));
    EXPECT_EQ(host.GetInput().TouchCount(), 0);
    // Lifts the finger pressed above, so that the later tap on the card's button is a press of its
    // own.
    host.Step(1, [&] { host.Script().Release(); });
    // A pause dialog's resume while the card is up is the scale that comes back.
    scene.Clock().SetTimeScale(1.0f);
    Run(1.0);
    EXPECT_EQ(scene.Clock().Now(), before);
    EXPECT_EQ(scene.Clock().TimeScale(), 0.0f);
    // With the second above this passes the five the card asks for. It counts real time, as the
    // game's clock stands still throughout.
    Run(4.1);
    TapButton();
    EXPECT_EQ(events.back(), "i.closed");
    EXPECT_EQ(scene.Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(audio.Paused());
    host.Step();
    EXPECT_GT(scene.Clock().Now(), before);
}

TEST_F(LocalAdServiceTest, TheInterstitialCanBeClosedAfterFiveSecondsOfRealTime) {
    auto ad = ads.CreateInterstitial("house/interstitial");
    Record(*ad, "i");
    ad->Load({});
    host.Step();
    ad->Show();
    host.Step();
    EXPECT_EQ(ads.CountdownText(), "Close in 5 s");
    EXPECT_FALSE(ads.CloseButtonRect().has_value());
    // Two of the five seconds are gone, which leaves 3.
    Run(2.0);
    EXPECT_EQ(ads.CountdownText(), "Close in 3 s");
    // About 4.9 seconds in all: just too early for the button. The next 0.2 takes it past five.
    Run(2.9);
    EXPECT_FALSE(ads.CloseButtonRect().has_value());
    Run(0.2);
    ASSERT_TRUE(ads.CloseButtonRect().has_value());
    EXPECT_EQ(ads.ButtonText(), "Close");
    // A tap beside the button is swallowed by the backdrop.
    host.Step(1, [&] { host.Script().Press({5.0f, 5.0f}); });
    host.Step(1, [&] { host.Script().Release(); });
    // The latest event is still the opening, so the tap closed nothing.
    EXPECT_EQ(events.back(), "i.opening");
    TapButton();
    EXPECT_EQ(events, (std::vector<std::string>{"i.loaded", "i.opening", "i.closed"}));
}

TEST_F(LocalAdServiceTest, TheTapThatClosesTheCardNeverReachesTheGame) {
    auto ad = ads.CreateRewardedAd("house/rewarded");
    ad->Load({});
    host.Step();
    ad->Show();
    host.Step();
    // Read before the press, since the card and its button are gone afterwards. A rewarded card
    // has its button from the start, so no waiting is needed.
    const engine::Vec2 at = ads.CloseButtonRect()->Centre();
    bool gameSawTouch = false;
    // Once set, the flag stays set, so one frame with a touch is enough to fail the test.
    auto look = [&] { gameSawTouch = gameSawTouch || host.GetInput().TouchCount() > 0; };
    host.Step(1, [&] { host.Script().Press(at); });
    look();
    // The press alone closes the card and frees the clock. Input is given back later: it is
    // withheld through the frame of the release and returns in the one after, or the game would
    // see the end of a touch it never saw begin.
    EXPECT_FALSE(ads.FullScreenShowing());
    EXPECT_FALSE(host.GetScene().Clock().Held());
    host.Step(1, [&] { host.Script().Release(); });
    look();
    EXPECT_TRUE(host.GetInput().Withheld()) << "the finger is lifting";
    host.Step();
    look();
    EXPECT_FALSE(host.GetInput().Withheld());
    EXPECT_FALSE(gameSawTouch);
    host.Step(1, [&] { host.Script().Press(at); });
    EXPECT_EQ(host.GetInput().TouchCount(), 1) << "the next touch is the game's";
}

TEST_F(LocalAdServiceTest, AWidgetHeldWhenACardOpensLetsGoWithoutAClick) {
    engine::Scene& scene = host.GetScene();
    engine::Canvas& canvas = engine::Canvas::Create(scene);
    engine::GameObject& object = engine::RectTransform::Create(scene, "Held", &canvas.Object(),
                                                               {0.0f, 0.0f}, {400.0f, 400.0f})
                                     .Object();
    object.AddComponent<engine::Image>();
    engine::Button& button = object.AddComponent<engine::Button>();
    int pressed = 0;
    int released = 0;
    int clicked = 0;
    button.onPress = [&] { ++pressed; };
    button.onRelease = [&] { ++released; };
    button.onClick = [&] { ++clicked; };
    auto ad = ads.CreateInterstitial("house/interstitial");
    ad->Load({});
    // This step does two things: it delivers the load and it presses the game's button, which is
    // then held when the card opens.
    host.Step(1, [&] { host.Script().Press({540.0f, 960.0f}); });
    ASSERT_EQ(pressed, 1);
    ad->Show();
    host.Step(2);
    // The card takes the touch away, which ends the hold: a release is told, but no click.
    EXPECT_EQ(released, 1);
    // The real lifting of the finger comes later and must add neither a click nor a second
    // release.
    host.Step(1, [&] { host.Script().Release(); });
    host.Step(2);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(released, 1);
}

TEST_F(LocalAdServiceTest, TheRewardedVideoRewardsAtFifteenSecondsAndClosingEarlierIsClosedEarly) {
    // Unwatched, the card is closed after 14 of its 15 seconds and gives no reward; watched, it is
    // left to run past them.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        events.clear();
        auto video = ads.CreateRewardedAd("house/rewarded");
        Record(*video, "v");
        video->Load({});
        host.Step();
        video->Show();
        host.Step();
        EXPECT_EQ(ads.CountdownText(), "Reward in 15 s");
        EXPECT_EQ(ads.ButtonText(), "Close");
        if (watched) {
            // About 14.9 seconds: no reward yet. The next 0.2 crosses fifteen.
            Run(14.9);
            EXPECT_EQ(events.back(), "v.opening");
            Run(0.2);
            // The reward comes with the time, not with the tap. The card is still up, its button
            // now reads Collect, and pressing it adds only the close.
            EXPECT_EQ(events.back(), "v.reward:revive");
            EXPECT_EQ(ads.ButtonText(), "Collect");
        } else {
            Run(14.0);
        }
        TapButton();
        const std::vector<std::string> expected =
            watched
                ? std::vector<std::string>{"v.loaded", "v.opening", "v.reward:revive", "v.closed"}
                : std::vector<std::string>{"v.loaded", "v.opening", "v.closed"};
        EXPECT_EQ(events, expected);
    }
}

// Each key on each card at each stage: what closes it, with which events, and that the game sees
// neither the key nor anything else until the frame after.
TEST_F(LocalAdServiceTest, KeysPressTheCardsButtonAndBackClosesOnlyWhatItMay) {
    using engine::Key;
    struct Case {
        bool rewarded;
        double seconds;  // on the card before the key
        Key key;
        std::vector<std::string> expected;  // after opening; empty: still up
    };
    // No events: the key does nothing and the card stays. The checks below read an empty list as
    // still up.
    const std::vector<std::string> up;
    const std::vector<std::string> closed{"closed"};
    const std::vector<std::string> collected{"reward:revive", "closed"};
    // An interstitial has no button before five seconds, so nothing closes it; after that Return,
    // Enter and Space press the button, and Escape and Back close it too. A rewarded card can be
    // given up at any time with Return or Space, but Escape and Back do nothing until the reward
    // is earned. Tab and Down never close a card.
    const std::vector<Case> cases{
        {false, 1.0, Key::Return, up},       {false, 1.0, Key::Escape, up},
        {false, 5.2, Key::Return, closed},   {false, 5.2, Key::KeypadEnter, closed},
        {false, 5.2, Key::Space, closed},    {false, 5.2, Key::Escape, closed},
        {false, 5.2, Key::Back, closed},     {false, 5.2, Key::Tab, up},
        {false, 5.2, Key::Down, up},         {true, 1.0, Key::Return, closed},
        {true, 1.0, Key::Space, closed},     {true, 1.0, Key::Escape, up},
        {true, 1.0, Key::Back, up},          {true, 15.2, Key::Escape, collected},
        {true, 15.2, Key::Back, collected},  {true, 15.2, Key::Return, collected},
        {true, 15.2, Key::Space, collected},
    };
    // One watcher serves all the cases; it is the game's view of the keyboard while a card is up.
    KeyWatcher& watcher = host.GetScene().CreateObject("Watcher").AddComponent<KeyWatcher>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") +
                     std::to_string(c.seconds) + " s, key " +
                     std::to_string(static_cast<int>(c.key)));
        events.clear();
        watcher.key = c.key;
        watcher.seen = 0;
        // Holds either kind, so the steps below are shared. Record runs on the concrete type
        // first, because it would not see the reward through this pointer.
        std::unique_ptr<engine::FullScreenAd> ad;
        if (c.rewarded) {
            auto video = ads.CreateRewardedAd("house/rewarded");
            Record(*video, "v");
            ad = std::move(video);
        } else {
            auto interstitial = ads.CreateInterstitial("house/interstitial");
            Record(*interstitial, "v");
            ad = std::move(interstitial);
        }
        ad->Load({});
        host.Step();
        ad->Show();
        host.Step();
        // Drops the loaded and opening events. In the cases at 15.2 seconds the reward then comes
        // during Run, before the key, and is listed ahead of the close.
        events.clear();
        Run(c.seconds);
        host.Step(1, [&] { host.Script().KeyDown(c.key); });
        EXPECT_EQ(watcher.seen, 0);
        std::vector<std::string> expected;
        // The table leaves out the name that Record puts before each event.
        for (const std::string& e : c.expected) {
            expected.push_back("v." + e);
        }
        EXPECT_EQ(events, expected);
        EXPECT_EQ(ads.FullScreenShowing(), c.expected.empty());
        // Holds whether or not the card closed: if it did, its key is still down, and the game
        // would otherwise see it held.
        EXPECT_TRUE(host.GetInput().Withheld()) << "the closing key stays the card's";
        host.Step(1, [&] { host.Script().KeyUp(c.key); });
        host.Step();
        EXPECT_EQ(watcher.seen, 0);
        // With the key up and a frame gone by, input is back with the game if the card closed, and
        // still withheld if it is up.
        EXPECT_EQ(host.GetInput().Withheld(), c.expected.empty());
        ad.reset();  // takes a card that is still up down
        host.Step();
        // A card left up would make the next Show fail, so the remaining cases would tell nothing.
        ASSERT_FALSE(ads.FullScreenShowing());
    }
}

TEST_F(LocalAdServiceTest, TheCardsButtonTakesTheRingFromTheGameWhenKeysWereUsedLast) {
    engine::Button& under = GameButton();
    PressKey(engine::Key::Tab);
    // The ring must start on the game's button, or its absence under the card would prove nothing.
    ASSERT_EQ(Keys().Focused(), &under);
    ASSERT_TRUE(Keys().RingShown());

    auto ad = ads.CreateInterstitial("house/interstitial");
    ad->Load({});
    host.Step();
    ad->Show();
    host.Step();
    EXPECT_FALSE(Keys().RingShown()) << "no ring on the game under the backdrop";
    // The interstitial has no button for its first five seconds, so only now is there something
    // for the ring to go round.
    Run(5.2);
    EXPECT_TRUE(RingOnCardButton()) << "the button takes it as it shows";
    // A finger on the card hides it; the next key brings it back without pressing.
    host.Step(1, [&] { host.Script().Press({5.0f, 5.0f}); });
    host.Step(1, [&] { host.Script().Release(); });
    EXPECT_FALSE(Keys().RingShown());
    // Tab would move the focus, but the card's button is the only place for it here, so the ring
    // comes back where it was.
    PressKey(engine::Key::Tab);
    EXPECT_TRUE(RingOnCardButton());
    EXPECT_TRUE(ads.FullScreenShowing());
    // With the ring on the button, Return presses it and the card closes.
    PressKey(engine::Key::Return);
    EXPECT_FALSE(ads.FullScreenShowing());
    EXPECT_FALSE(Keys().RingShown()) << "the ring went with the card";
}

TEST_F(LocalAdServiceTest, ACardOpenedByTouchShowsNoRingButItsButtonStillTakesKeys) {
    engine::Button& under = GameButton();
    PressKey(engine::Key::Tab);
    ASSERT_EQ(Keys().Focused(), &under);
    const engine::Vec2 middle =
        under.Object().GetComponent<engine::RectTransform>()->ScreenRect().Centre();
    // The touch comes after the key, so the button was focused by key but the screen was used last
    // by finger. That is the state in which the card must open without a ring.
    host.Step(1, [&] { host.Script().Press(middle); });
    host.Step(1, [&] { host.Script().Release(); });
    ASSERT_FALSE(Keys().KeysUsedLast());
    auto video = ads.CreateRewardedAd("house/rewarded");
    Record(*video, "v");
    video->Load({});
    host.Step();
    video->Show();
    host.Step(3);
    // A rewarded card shows its button at once, so the missing ring is not due to a missing
    // button.
    ASSERT_TRUE(ads.CloseButtonRect().has_value());
    EXPECT_FALSE(Keys().RingShown()) << "played by touch";
    Run(15.2);
    // No ring is shown, yet the key still presses the card's button, after the reward has come at
    // fifteen seconds.
    PressKey(engine::Key::Return);
    EXPECT_EQ(events,
              (std::vector<std::string>{"v.loaded", "v.opening", "v.reward:revive", "v.closed"}));
}

TEST_F(LocalAdServiceTest, DestroyingTheAdvertThatIsUpTakesItDownAndGivesTheGameBack) {
    auto video = ads.CreateRewardedAd("house/rewarded");
    Record(*video, "v");
    video->Load({});
    host.Step();
    video->Show();
    host.Step();
    ASSERT_TRUE(ads.FullScreenShowing());
    // The card is open and nothing has closed it, so the destruction itself must free the clock,
    // the sound and the scene's objects.
    video.reset();
    host.Step();
    EXPECT_FALSE(ads.FullScreenShowing());
    EXPECT_FALSE(host.GetScene().Clock().Held());
    EXPECT_FALSE(audio.Paused());
    EXPECT_EQ(host.GetScene().Find("HouseAdvert"), nullptr);
}

TEST_F(LocalAdServiceTest, ABannerShowsOnceLoadedAndOneHiddenBeforeItsLoadStaysHidden) {
    auto shown = ads.CreateBanner("house/banner", engine::BannerSize::FullWidth,
                                  engine::BannerPosition::Bottom);
    auto hidden = ads.CreateBanner("house/banner", engine::BannerSize::FullWidth,
                                   engine::BannerPosition::Bottom);
    // The height is known before the load, so a layout can leave room for the banner early.
    EXPECT_FLOAT_EQ(shown->Height(), 1920.0f * engine::LocalAdService::kBannerShare);
    shown->Load({});
    // Asked for before the load has ended: the wish is kept, and the banner appears when the load
    // does.
    shown->Show();
    hidden->Load({});
    hidden->Show();
    // Takes the wish back before the load ends; the load still completes in the step below but
    // must not bring the banner up.
    hidden->Hide();
    EXPECT_FALSE(shown->Showing());
    host.Step();
    EXPECT_TRUE(shown->Showing());
    EXPECT_FALSE(hidden->Showing());
    shown.reset();
    host.Step();
    // The other banner still exists at this point, so this also shows that a hidden one has no
    // such object in the scene.
    EXPECT_EQ(host.GetScene().Find("HouseBanner"), nullptr) << "a banner goes with its object";
}

TEST(LocalAdServiceSettingsTest, OffAndNoFillServeNothingAndOffDrawsNoBanner) {
    for (const engine::AdFill fill : {engine::AdFill::Off, engine::AdFill::NoFill}) {
        engine::LocalAdSettings settings;
        settings.fill = fill;
        settings.latencySeconds = 0.0;
        // Built here and not by the fixture, as the fill differs with each round. It is declared
        // before the host so that it outlives the scene it is attached to.
        engine::LocalAdService ads(settings);
        engine::Headless host;
        ads.Attach(host.GetScene());
        auto banner = ads.CreateBanner("house/banner", engine::BannerSize::FullWidth,
                                       engine::BannerPosition::Bottom);
        auto video = ads.CreateRewardedAd("house/rewarded");
        int failures = 0;
        banner->onFailedToLoad = [&](const engine::AdError&) { ++failures; };
        video->onFailedToLoad = [&](const engine::AdError&) { ++failures; };
        banner->Load({});
        // Show is asked for here too, but the load fails, so there is nothing to bring up.
        banner->Show();
        video->Load({});
        host.Step();
        // One failure for the banner and one for the video.
        EXPECT_EQ(failures, 2);
        EXPECT_FALSE(banner->Showing());
        // Unlike a banner that can be served, which has its height even before loading, this one
        // takes no room.
        EXPECT_EQ(banner->Height(), 0.0f);
    }
}

}  // namespace
