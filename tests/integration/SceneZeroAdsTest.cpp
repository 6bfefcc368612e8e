// The adverts of the real scene 0 over the house advertising service: the interstitial between
// runs with its interval timer, the banner of the start menu, and what the game gets back after
// each outcome. A finished run is ended here as the game-over and level-up screens end it: they
// ask for the interstitial while `timeForAd` is up and load the start scene themselves otherwise.
#include "support/SceneZeroFixture.h"

#include "engine/ads/LocalAdService.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/Key.h"
#include "engine/render/Pixel.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ads/BannerAd.h"
#include "game/ads/IntAd.h"
#include "game/ads/IntAdTimer.h"
#include "game/ads/RewardedAdObj.h"
#include "game/flow/GameManager.h"
#include "game/run/RunState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::AdKind;
using engine::LoadOutcome;
using engine::ShowOutcome;

constexpr float kFrame = 0.1f;

// Where a picture goes: the kept-pictures folder when GLIMMERFIELD_SCREENSHOT_DIR names one.
std::string PicturePath(const std::string& folder, const std::string& name) {
    if (const char* keep = std::getenv("GLIMMERFIELD_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(keep);
        return (std::filesystem::path(keep) / name).string();
    }
    return (std::filesystem::path(folder) / name).string();
}

// True when the pixel is within tolerance of the colour rgb.
bool Near(engine::Pixel p, std::uint32_t rgb, int tolerance = 24) {
    return std::abs(p.r - static_cast<int>((rgb >> 16) & 0xff)) +
               std::abs(p.g - static_cast<int>((rgb >> 8) & 0xff)) +
               std::abs(p.b - static_cast<int>(rgb & 0xff)) <=
           tolerance;
}

// Distinct colours in a rectangle of the picture (rows from the top), sampled every 2 pixels.
std::size_t Colours(const engine::SoftwareTarget& picture, int left, int top, int right,
                    int bottom) {
    std::set<std::uint32_t> colours;
    for (int y = top; y < bottom; y += 2) {
        for (int x = left; x < right; x += 2) {
            const engine::Pixel p = picture.PixelAt(x, y);
            colours.insert(static_cast<std::uint32_t>((p.r << 16) | (p.g << 8) | p.b));
        }
    }
    return colours.size();
}
constexpr int kFramesPerSecond = 10;

class SceneZeroAdsTest : public scene_test::SceneZeroFixture {
protected:
    SceneZeroAdsTest() : SceneZeroFixture(kFrame) {}

    // A returning player with a 60 s interval.
    void LoadWithAds(bool firstLaunch = false) {
        values.ads.intAdInterval = 60.0f;
        if (!firstLaunch) {
            prefs.SetInt("currLevel", 3);
        }
        UseAds();
        Load();
        host.Step(2);  // the adverts have loaded
    }

    void Seconds(int seconds) { host.Step(seconds * kFramesPerSecond); }

    game::IntAdTimer& Timer() { return *game::RunState::Of(Scene()).intAdTimer; }
    game::RunState& Run() { return game::RunState::Of(Scene()); }

    // The end of a run, as the end screens do it.
    void FinishRun() {
        if (Run().timeForAd) {
            Scene().FindObjectOfType<game::IntAd>()->ShowIntAd();
        } else {
            Scene().LoadScene(0);
        }
    }

    void TapAdButton() {
        const auto button = ads.CloseButtonRect();
        ASSERT_TRUE(button.has_value());
        host.Step(1, [&] { host.Script().Press(button->Centre()); });
        host.Step(1, [&] { host.Script().Release(); });
    }

    int LogCount(const std::string& line) {
        const auto& lines = Scene().Logger().Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const auto& l) { return l.text == line; }));
    }

    // The game has its time, sound and input.
    void ExpectGameRestored() {
        EXPECT_FALSE(ads.FullScreenShowing());
        EXPECT_FALSE(Scene().Clock().Held());
        EXPECT_EQ(Scene().Clock().TimeScale(), 1.0f);
        EXPECT_FALSE(audio.PausedFor(engine::PauseReason::kAdvert));
        EXPECT_FALSE(host.GetInput().Withheld());
    }
};

// The adverts' console messages are for developers: kept for the log, not echoed to a player's
// terminal.
TEST_F(SceneZeroAdsTest, TheAdvertEventMessagesAreDebugLines) {
    LoadWithAds();
    Seconds(61);
    FinishRun();
    host.Step();
    ASSERT_TRUE(ads.FullScreenShowing());
    Seconds(6);
    TapAdButton();
    host.Step(3);
    Scene().FindObjectOfType<game::RewardedAdObj>()->ShowRewardedAd();
    host.Step(2);
    ASSERT_TRUE(ads.FullScreenShowing());
    for (const std::string message :
         {"True", "HandleAdLoaded event received", "HandleAdOpened event received",
          "HandleRewardedAdOpening event received"}) {
        SCOPED_TRACE(message);
        int found = 0;
        for (const engine::LogLine& line : Scene().Logger().Lines()) {
            if (line.text == message) {
                ++found;
                EXPECT_EQ(line.level, engine::LogLevel::Debug);
            }
        }
        EXPECT_GE(found, 1);
    }
}

TEST_F(SceneZeroAdsTest, ARunEndingBeforeTheIntervalGoesStraightToTheStartMenu) {
    LoadWithAds();
    Seconds(30);
    EXPECT_FALSE(Run().timeForAd);
    const int loads = Scene().LoadCount();
    FinishRun();
    host.Step();
    EXPECT_EQ(Scene().LoadCount(), loads + 1);
    EXPECT_EQ(ads.OpenedCount(), 0);
    EXPECT_TRUE(Named("StartMenu").ActiveSelf());
}

TEST_F(SceneZeroAdsTest,
       AfterTheIntervalTheAdvertShowsAndClosingItLoadsTheSceneAndRestartsTheTimer) {
    LoadWithAds();
    Seconds(70);
    ASSERT_TRUE(Run().timeForAd);
    EXPECT_EQ(LogCount("True"), 1);
    EXPECT_NEAR(Timer().TimeLeft(), 50.0f, 0.2f);
    const int loads = Scene().LoadCount();
    FinishRun();
    FinishRun();  // a second ending of the same run waits for the advert
    host.Step();
    ASSERT_TRUE(ads.FullScreenShowing());
    EXPECT_EQ(LogCount("HandleAdOpened event received"), 1);
    EXPECT_TRUE(Scene().Clock().Held());
    EXPECT_TRUE(audio.PausedFor(engine::PauseReason::kAdvert));
    // Ten seconds on the card: no game time passes, the timer stands.
    Seconds(10);
    EXPECT_NEAR(Timer().TimeLeft(), 50.0f, 0.2f);
    EXPECT_EQ(Scene().LoadCount(), loads);
    TapAdButton();
    host.Step();  // the finger has lifted
    EXPECT_EQ(Scene().LoadCount(), loads + 1);
    EXPECT_FALSE(Run().timeForAd);
    EXPECT_NEAR(Timer().TimeLeft(), 60.0f, 0.2f) << "a whole interval to the next advert";
    ExpectGameRestored();
    EXPECT_TRUE(Named("StartMenu").ActiveSelf());
    // The next run ending soon after goes straight back.
    Seconds(20);
    FinishRun();
    host.Step();
    EXPECT_EQ(ads.OpenedCount(), 1);
}

TEST_F(SceneZeroAdsTest, NoFillTwiceKeepsTheFlagUpAndGoesStraightBack) {
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::NoFill);
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::NoFill);
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::NetworkError);
    LoadWithAds();
    Seconds(61);
    ASSERT_TRUE(Run().timeForAd);
    for (int run = 0; run < 2; ++run) {
        const int loads = Scene().LoadCount();
        FinishRun();
        host.Step();
        EXPECT_EQ(Scene().LoadCount(), loads + 1);
        EXPECT_TRUE(Run().timeForAd);
        host.Step(2);
    }
    EXPECT_EQ(ads.OpenedCount(), 0);
    ExpectGameRestored();
}

TEST_F(SceneZeroAdsTest, OneTimerCountsOnAcrossSceneLoads) {
    LoadWithAds();
    Seconds(20);
    for (int load = 0; load < 3; ++load) {
        Scene().LoadScene(0);
        host.Step(2);
    }
    const auto timers = Scene().FindObjectsOfType<game::IntAdTimer>(true);
    ASSERT_EQ(timers.size(), 1u) << "later copies remove themselves";
    EXPECT_EQ(timers.front(), game::RunState::Of(Scene()).intAdTimer.Get());
    EXPECT_NEAR(Timer().TimeLeft(), 60.0f - 20.6f, 0.2f);
}

TEST_F(SceneZeroAdsTest, APauseDialogStopsTheTimer) {
    LoadWithAds();
    Tap(Named("StartButton"));
    Seconds(10);
    const float left = Timer().TimeLeft();
    game::GameManager::Of(Scene())->OnHomeButtonClick();
    Seconds(30);
    EXPECT_FLOAT_EQ(Timer().TimeLeft(), left);
    game::GameManager::Of(Scene())->BackToHomeMenuNo();
    Seconds(5);
    EXPECT_NEAR(Timer().TimeLeft(), left - 5.0f, 0.2f);
}

TEST_F(SceneZeroAdsTest, AnAdvertThatCannotBeShownLoadsTheSceneAtOnceAndKeepsTheFlagUp) {
    ads.QueueShow(AdKind::Interstitial, ShowOutcome::FailToShow);
    LoadWithAds();
    Seconds(61);
    const int loads = Scene().LoadCount();
    FinishRun();
    host.Step();
    EXPECT_EQ(Scene().LoadCount(), loads + 1);
    EXPECT_TRUE(Run().timeForAd);
    ExpectGameRestored();
}

TEST_F(SceneZeroAdsTest, TheGameGetsItsTimeAndSoundBackAfterEveryOutcome) {
    const std::vector<ShowOutcome> outcomes{ShowOutcome::Completed, ShowOutcome::ClosedEarly,
                                            ShowOutcome::FailToShow};
    for (ShowOutcome outcome : outcomes) {
        ads.QueueShow(AdKind::Interstitial, outcome);
    }
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::Loaded);
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::Loaded);
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::Loaded);
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::NoFill);
    LoadWithAds();
    for (std::size_t i = 0; i <= outcomes.size(); ++i) {
        SCOPED_TRACE(i);
        Run().timeForAd = true;
        const int loads = Scene().LoadCount();
        FinishRun();
        host.Step(3);
        EXPECT_EQ(Scene().LoadCount(), loads + 1);
        ExpectGameRestored();
        EXPECT_EQ(Run().timeForAd, i >= 2) << "only a closed advert lowers the flag";
        host.Step(2);
    }
    EXPECT_EQ(ads.OpenedCount(), 2);
}

TEST_F(SceneZeroAdsTest, EscapeAndTouchesDoNothingToTheGameWhileTheCardIsUp) {
    LoadWithAds();
    Tap(Named("StartButton"));
    host.Step();
    Scene().FindObjectOfType<game::IntAd>()->ShowIntAd();
    host.Step();
    ASSERT_TRUE(ads.FullScreenShowing());
    host.Step(1, [&] { host.Script().Tap(engine::Key::Escape); });
    host.Step();
    EXPECT_FALSE(Named("backToHomeMenu").ActiveSelf());
    // The home button lies under the backdrop.
    Tap(Named("HomeButton"));
    EXPECT_FALSE(Named("backToHomeMenu").ActiveSelf());
}

TEST_F(SceneZeroAdsTest, TheVeryFirstRunOfAFirstLaunchIsNotFollowedByAnAdvert) {
    LoadWithAds(true);
    Seconds(61);
    ASSERT_TRUE(Run().timeForAd);
    FinishRun();
    host.Step(3);
    EXPECT_EQ(ads.OpenedCount(), 0);
    EXPECT_TRUE(Run().timeForAd);
    FinishRun();
    host.Step(2);
    EXPECT_EQ(ads.OpenedCount(), 1);
}

TEST_F(SceneZeroAdsTest, AReloadWhileAnEventIsQueuedDropsTheOldSceneLifesEvents) {
    ads.QueueLoad(AdKind::Interstitial, LoadOutcome::Loaded, 1.0);
    ads.QueueLoad(AdKind::Banner, LoadOutcome::Loaded, 1.0);
    LoadWithAds();
    Scene().LoadScene(0);
    host.Step();
    Seconds(2);
    // Only the new scene life's interstitial speaks; the old one went with its behaviour.
    EXPECT_EQ(LogCount("HandleAdLoaded event received"), 1);
    Run().timeForAd = true;
    FinishRun();
    host.Step();
    EXPECT_TRUE(ads.FullScreenShowing());
}

TEST_F(SceneZeroAdsTest, TheBannerGoesWithTheStartMenuAndEachSceneLifeHasOnlyItsOwn) {
    LoadWithAds();
    host.Step();
    auto* banner = Scene().FindObjectOfType<game::BannerAd>();
    ASSERT_NE(banner->banner, nullptr);
    EXPECT_TRUE(banner->banner->Showing());
    Tap(Named("StartButton"));
    EXPECT_TRUE(banner->BannerHidden());
    EXPECT_FALSE(banner->banner->Showing());
    // The start menu coming back within the scene life does not bring the banner back.
    Named("StartMenu").SetActive(true);
    host.Step(2);
    EXPECT_FALSE(banner->banner->Showing());
    for (int load = 0; load < 3; ++load) {
        Scene().LoadScene(0);
        host.Step(3);
    }
    int strips = 0;
    for (const engine::Canvas* canvas : Scene().FindObjectsOfType<engine::Canvas>(true)) {
        strips += canvas->Object().name == "HouseBanner" ? 1 : 0;
    }
    EXPECT_EQ(strips, 1) << "the banners of earlier scene lives are gone";
    EXPECT_TRUE(Scene().FindObjectOfType<game::BannerAd>()->banner->Showing());
}

TEST_F(SceneZeroAdsTest, ABannerHiddenBeforeItsLoadCompletesStaysHidden) {
    ads.QueueLoad(AdKind::Banner, LoadOutcome::Loaded, 2.0);
    LoadWithAds();
    Tap(Named("StartButton"));
    Seconds(3);
    EXPECT_FALSE(Scene().FindObjectOfType<game::BannerAd>()->banner->Showing());
    EXPECT_EQ(Scene().Find("HouseBanner"), nullptr);
}

// On other screens (a small window, a wide one that letterboxes) the rows still clear the banner.
TEST_F(SceneZeroAdsTest, TheBannerClearsTheControlsOnOtherScreenSizes) {
    host.GetScreen().width = 540;
    host.GetScreen().height = 960;
    LoadWithAds();
    host.Step();
    const float bannerTop = Scene().FindObjectOfType<game::BannerAd>()->banner->Height();
    EXPECT_FLOAT_EQ(bannerTop, 48.0f);
    for (const engine::Selectable* control :
         Named("StartMenu").GetComponentsInChildren<engine::Selectable>()) {
        const engine::Rect r =
            control->Object().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.min.y, bannerTop) << control->Object().name;
    }
}

TEST_F(SceneZeroAdsTest, WithoutAnAdvertisingServiceTheRunsGoStraightBack) {
    values.ads.intAdInterval = 60.0f;
    Load();
    host.Step(2);
    EXPECT_EQ(Scene().FindObjectOfType<game::BannerAd>()->banner, nullptr);
    EXPECT_EQ(Scene().FindObjectOfType<game::IntAd>()->interstitial, nullptr);
    Run().timeForAd = true;
    const int loads = Scene().LoadCount();
    Scene().FindObjectOfType<game::IntAd>()->ShowIntAd();
    host.Step();
    EXPECT_EQ(Scene().LoadCount(), loads + 1);
    EXPECT_TRUE(Run().timeForAd);
}

TEST_F(SceneZeroAdsTest, WithAdvertsOffTheGamePlaysOnWithoutAny) {
    ads.SetFill(engine::AdFill::Off);
    LoadWithAds();
    host.Step();
    const auto* banner = Scene().FindObjectOfType<game::BannerAd>();
    EXPECT_FALSE(banner->banner->Showing());
    EXPECT_EQ(banner->banner->Height(), 0.0f);
    // Nothing was moved for a banner that never comes: the bottom row keeps its place.
    const engine::Rect settings =
        Named("SettingsButton").GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(settings.Centre().y, 1920.0f / 2.0f - 835.0f, 0.5f);
    Run().timeForAd = true;
    const int loads = Scene().LoadCount();
    FinishRun();
    host.Step();
    EXPECT_EQ(Scene().LoadCount(), loads + 1);
    EXPECT_TRUE(Run().timeForAd);
    EXPECT_EQ(ads.OpenedCount(), 0);
}

TEST_F(SceneZeroAdsTest, PictureOfTheHouseInterstitial) {
    LoadWithAds();
    Seconds(61);
    FinishRun();
    host.Step();
    Seconds(6);
    ASSERT_TRUE(ads.CloseButtonRect().has_value());
    const auto picture = Render(PicturePath(folder.Path(), "house-interstitial.png"));
    const int w = picture->Width();
    const int h = picture->Height();
    // The backdrop darkens what the card's rounded corners leave; the card's sky is drawn.
    EXPECT_TRUE(Near(picture->PixelAt(6, 6), 0x0d141c, 60));
    EXPECT_TRUE(Near(picture->PixelAt(w - 6, h - 6), 0x0d141c, 60));
    EXPECT_TRUE(Near(picture->PixelAt(w / 2, 250), 0x8fd3ff));
    // The title in its band and the text under it: many colours of outlined letters.
    EXPECT_GT(Colours(*picture, 140, 660, w - 140, 820), 20u);
    EXPECT_GT(Colours(*picture, 120, 860, w - 120, 1080), 20u);
    // The close button is drawn where it can be pressed, with its label.
    const engine::Rect button = *ads.CloseButtonRect();
    EXPECT_GT(Colours(*picture, static_cast<int>(button.min.x), h - static_cast<int>(button.max.y),
                      static_cast<int>(button.max.x), h - static_cast<int>(button.min.y)),
              20u);
    EXPECT_GT(button.min.x, 0.0f);
    EXPECT_LT(button.max.x, static_cast<float>(w));
    EXPECT_GE(button.Width(), 120.0f);
    EXPECT_GE(button.Height(), 120.0f);
}

TEST_F(SceneZeroAdsTest, PictureOfTheRewardedVideoCountingDownToItsReward) {
    LoadWithAds();
    auto video = ads.CreateRewardedAd(values.ads.rewardedAdUnitId);
    video->Load({});
    host.Step();
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    host.Step();
    Seconds(3);
    EXPECT_EQ(ads.CountdownText(), "Reward in 12 s");
    ASSERT_TRUE(ads.CloseButtonRect().has_value()) << "a video can be closed early";
    const auto picture = Render(PicturePath(folder.Path(), "house-rewarded.png"));
    const int h = picture->Height();
    // The countdown in the foot band, left of the button.
    const engine::Rect button = *ads.CloseButtonRect();
    EXPECT_GT(Colours(*picture, 100, h - static_cast<int>(button.max.y),
                      static_cast<int>(button.min.x) - 10, h - static_cast<int>(button.min.y)),
              20u);
}

TEST_F(SceneZeroAdsTest, PictureOfTheStartMenuWithTheBannerClearOfEveryControl) {
    LoadWithAds();
    host.Step();
    const auto* banner = Scene().FindObjectOfType<game::BannerAd>();
    ASSERT_TRUE(banner->banner->Showing());
    const float bannerTop = banner->banner->Height();
    ASSERT_GT(bannerTop, 0.0f);
    const auto picture = Render(PicturePath(folder.Path(), "start-menu-banner.png"));
    const int h = picture->Height();
    // The strip is drawn along the whole bottom edge, with its line of text.
    const int stripRow = h - static_cast<int>(bannerTop * 0.15f);
    for (int x : {4, picture->Width() / 2, picture->Width() - 4}) {
        EXPECT_TRUE(Near(picture->PixelAt(x, stripRow), 0xf4e9c8)) << x;
    }
    EXPECT_GT(Colours(*picture, 200, h - static_cast<int>(bannerTop), picture->Width() - 50, h),
              10u);

    // No control of the start menu reaches into the banner or into another control.
    std::vector<engine::Rect> controls;
    for (const engine::Selectable* control :
         Named("StartMenu").GetComponentsInChildren<engine::Selectable>()) {
        if (!control->IsActiveAndEnabled()) {
            continue;
        }
        const engine::Rect r =
            control->Object().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.min.y, bannerTop) << control->Object().name;
        controls.push_back(r);
    }
    ASSERT_GE(controls.size(), 6u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const engine::Rect& a = controls[i];
            const engine::Rect& b = controls[j];
            const bool overlap =
                a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
            EXPECT_FALSE(overlap) << i << " and " << j;
        }
    }
    // A button just above the banner is drawn there, not covered.
    const engine::Rect settings =
        Named("SettingsButton").GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_FALSE(Near(picture->PixelAt(static_cast<int>(settings.Centre().x),
                                       h - static_cast<int>(settings.min.y) - 20),
                      0xf4e9c8));
}

}  // namespace
