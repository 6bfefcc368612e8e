// Every house advert's texts, on the banner and on both full-screen cards at each stage of their
// countdowns, set in their boxes at every phone window: each line lies inside its text's box, and
// each box inside the strip or the band of the card it is drawn on.
#include "support/TextBoxes.h"

#include "engine/ads/LocalAdService.h"
#include "engine/assets/StringTable.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Headless.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/HouseAdverts.h"
#include "game/run/Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using scene_test::Describe;

// Widgets' rectangles come out of float arithmetic; a hair over is no overlap.
bool Inside(const Rect& inner, const Rect& outer) {
    return scene_test::Inside(inner, outer, 0.01f);
}

// The forms an advert is checked in. InterstitialClosable and RewardedEarned are the same adverts
// as the forms before them, with the host stepped on until the countdown has run out.
enum class Form { Banner, Interstitial, InterstitialClosable, Rewarded, RewardedEarned };

// The text serves both the failure traces and the names of saved pictures, where Check() turns its
// spaces into hyphens.
std::string Name(Form form) {
    switch (form) {
        case Form::Banner:
            return "banner";
        case Form::Interstitial:
            return "interstitial";
        case Form::InterstitialClosable:
            return "interstitial after its wait";
        case Form::Rewarded:
            return "rewarded video";
        case Form::RewardedEarned:
            return "rewarded video after its reward";
    }
    // Reached only by a value outside the enum. Without a default label a compiler can warn when a
    // new form is given no name.
    return "";
}

// A place on the card in reference pixels from the top left of the 1080 × 1920 picture, as the
// card's screen rectangle shows it.
Rect OnCard(const Rect& card, float left, float top, float right, float bottom) {
    // One scale, taken from the width, serves both axes, so the card must keep the picture's
    // proportions. Picture offsets run down from the top while screen y runs up, hence the
    // subtraction from max.y and the swap of top and bottom. On a card 540 wide with max.y 960,
    // the scale is 0.5 and the offsets 640 to 840 become y 540 to 640.
    const float unit = card.Width() / engine::Canvas::kReferenceWidth;
    return {{card.min.x + left * unit, card.max.y - bottom * unit},
            {card.min.x + right * unit, card.max.y - top * unit}};
}

Rect RectOf(engine::GameObject& root, const std::string& name) {
    // The first match wins, so a name looked up here should be unique under its root. A missing
    // name fails the test but returns an empty rectangle, which lets the remaining checks still
    // report.
    for (const engine::RectTransform* rect :
         root.GetComponentsInChildren<engine::RectTransform>()) {
        if (rect->Object().name == name) {
            return rect->ScreenRect();
        }
    }
    ADD_FAILURE() << "no " << name << " under " << root.name;
    return {};
}

class HouseAdvertTextTest : public ::testing::Test {
protected:
    // One card of the game's in one form, shown by a fresh service on a fresh host.
    // Set GLIMMERFIELD_SCREENSHOT_DIR to keep every picture for a look.
    void Check(const engine::HouseAdCard& card, Form form, scene_test::WindowSize window,
               engine::SoftwareTarget& target, engine::Renderer& renderer,
               engine::StringTable& texts) {
        engine::LocalAdSettings settings = game::HouseAdverts::Settings();
        // With a single card in the settings, the advert shown has to be the one under test, and
        // no latency means that loading adds no wait.
        settings.cards = {card};
        settings.latencySeconds = 0.0;
        engine::LocalAdService ads(settings);
        // Each step is a tenth of a second, which is where the factor of 10 in the countdown steps
        // below comes from. A different step length would need a different factor.
        engine::Headless host(0.1f);
        host.GetScreen().width = window.width;
        host.GetScreen().height = window.height;
        host.GetScene().Logger().SetEcho(false);
        // The scene gets a pointer to the caller's table, which outlives this host.
        host.GetScene().SetService<engine::StringTable>(&texts);
        ads.Attach(host.GetScene());

        // Just one of these is filled, depending on the form. Both are declared outside the
        // branches so that the advert stays alive while it is drawn and measured.
        std::unique_ptr<engine::BannerView> banner;
        std::unique_ptr<engine::FullScreenAd> full;
        if (form == Form::Banner) {
            banner = ads.CreateBanner("house/banner", engine::BannerSize::FullWidth,
                                      engine::BannerPosition::Bottom);
            banner->Load({});
            banner->Show();
        } else if (form == Form::Interstitial || form == Form::InterstitialClosable) {
            full = ads.CreateInterstitial("house/interstitial");
        } else {
            full = ads.CreateRewardedAd("house/rewarded");
        }
        if (full != nullptr) {
            full->Load({});
            // A frame passes between loading and showing a full-screen advert.
            host.Step();
            full->Show();
        }
        host.Step(2);
        if (form == Form::InterstitialClosable) {
            // Turns the wait into frames and adds two, so that rounding in the summed tenths
            // cannot leave the countdown just short. A wait of 5 seconds would give 52 frames, or
            // 5.2 seconds.
            host.Step(static_cast<int>(engine::LocalAdService::kCloseAfterSeconds * 10.0) + 2);
            // Proves that the later stage was reached before its layout is judged. A failed ASSERT
            // leaves only this call of Check(), and the caller goes on with the next form.
            ASSERT_TRUE(ads.CloseButtonRect().has_value());
        } else if (form == Form::RewardedEarned) {
            host.Step(static_cast<int>(engine::LocalAdService::kRewardAfterSeconds * 10.0) + 2);
            // The changed button label is the sign that the reward was earned. It is looked up in
            // the same table, so the comparison holds in each language.
            ASSERT_EQ(ads.ButtonText(),
                      engine::StringTable::TextOr(&texts, "ads.collect", "Collect"));
        }

        // Drawing has to come first: the saved picture is taken from the target this renderer
        // draws to, and the line check below is handed the same renderer.
        renderer.Draw(host.GetScene(), engine::Letterbox::Full(window.width, window.height));
        if (const char* keep = std::getenv("GLIMMERFIELD_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(keep);
            // Window, language, form and title key together keep the pictures of one run from
            // overwriting one another.
            std::string name = std::to_string(window.width) + "x" + std::to_string(window.height) +
                               "-" + texts.Language() + "-" + Name(form) + "-" + card.title +
                               ".png";
            // Spaces are awkward in file names and Windows does not allow colons in them.
            std::replace(name.begin(), name.end(), ' ', '-');
            std::replace(name.begin(), name.end(), ':', '-');
            EXPECT_TRUE(target.SavePng((std::filesystem::path(keep) / name).string()));
        }
        engine::GameObject* root =
            host.GetScene().Find(form == Form::Banner ? "HouseBanner" : "HouseAdvert");
        ASSERT_NE(root, nullptr);
        // Looks at the lines inside their own boxes; the checks after it look at where those boxes
        // lie. Both are needed, as a line can fit a box that is itself misplaced.
        for (const std::string& problem : scene_test::LinesOutsideTheirBoxes(renderer, *root)) {
            ADD_FAILURE() << problem;
        }

        // The window as a rectangle with its origin at zero, in the same pixels as the widgets'
        // screen rectangles.
        const Rect screen{{0.0f, 0.0f},
                          {static_cast<float>(window.width), static_cast<float>(window.height)}};
        if (form == Form::Banner) {
            // The line of text stays on the strip, on the screen and clear of the badge.
            const Rect strip = RectOf(*root, "Strip");
            const Rect line = RectOf(*root, "Line");
            const Rect badge = RectOf(*root, "Badge");
            EXPECT_TRUE(Inside(line, strip)) << Describe(line) << " on " << Describe(strip);
            EXPECT_TRUE(Inside(line, screen)) << Describe(line);
            // The badge sits to the left of the line; touching edges are allowed, overlap is not.
            EXPECT_GE(line.min.x, badge.max.x) << Describe(line) << " over " << Describe(badge);
            EXPECT_TRUE(Inside(RectOf(*root, "Label"), badge));
            return;
        }
        // The card's picture has a title band and a foot band; the text lies between them.
        const Rect face = RectOf(*root, "Card");
        // Bands are given in the picture's own pixels and scaled with the card, so they hold at
        // each window size. They must be changed together with the artwork: title 640 to 840, text
        // 840 to 1200, foot 1660 to 1830 from the top.
        const Rect titleBand = OnCard(face, 90.0f, 640.0f, 990.0f, 840.0f);
        const Rect body = OnCard(face, 60.0f, 840.0f, 1020.0f, 1200.0f);
        const Rect footBand = OnCard(face, 90.0f, 1660.0f, 990.0f, 1830.0f);
        EXPECT_TRUE(Inside(RectOf(*root, "Title"), titleBand));
        EXPECT_TRUE(Inside(RectOf(*root, "Text"), body));
        EXPECT_TRUE(Inside(RectOf(*root, "Countdown"), footBand));
        // Asks the service instead of the form, so the button is checked at whatever stage it is
        // present. The countdown shares the foot band with it and must not lie wholly within the
        // button.
        if (ads.CloseButtonRect()) {
            EXPECT_TRUE(Inside(*ads.CloseButtonRect(), footBand));
            EXPECT_FALSE(Inside(RectOf(*root, "Countdown"), *ads.CloseButtonRect()));
        }
        for (const engine::RectTransform* rect :
             root->GetComponentsInChildren<engine::RectTransform>()) {
            // A last sweep over the texts under the root, which also takes in those not named
            // above.
            if (rect->Object().GetComponent<engine::Text>() != nullptr) {
                EXPECT_TRUE(Inside(rect->ScreenRect(), screen)) << rect->Object().name;
            }
        }
    }
};

TEST_F(HouseAdvertTextTest, EveryHouseTextLiesInsideItsBoxAtEveryPhoneWindow) {
    const std::vector<engine::HouseAdCard> cards = game::HouseAdverts::Cards();
    ASSERT_FALSE(cards.empty());
    std::vector<std::string> languages(game::Texts::kLanguages.begin(),
                                       game::Texts::kLanguages.end());
    // The pseudo language is not part of kLanguages, so it is added by hand to go through the same
    // checks.
    languages.emplace_back(game::Texts::kPseudo);
    engine::Log log;
    log.SetEcho(false);
    for (const scene_test::WindowSize window : scene_test::kPhoneWindows) {
        // The target has the same size as the screen Check() gives its host. Target and renderer
        // are made once per window and reused for its languages, cards and forms, while host and
        // service are new each time.
        engine::SoftwareTarget target(window.width, window.height);
        ASSERT_TRUE(target.Valid()) << target.Error();
        engine::Renderer renderer(target.Native(), GLIMMERFIELD_ASSET_DIR, log);
        for (const std::string& language : languages) {
            engine::StringTable texts = game::Texts::Load(language, log);
            for (const engine::HouseAdCard& card : cards) {
                // The card's title and text are keys of the tables: each must be there.
                ASSERT_NE(texts.Lookup(card.title), nullptr) << card.title;
                ASSERT_NE(texts.Lookup(card.text), nullptr) << card.text;
                for (const Form form :
                     {Form::Banner, Form::Interstitial, Form::InterstitialClosable, Form::Rewarded,
                      Form::RewardedEarned}) {
                    // Names the exact combination in each failure reported from Check(), which
                    // could not otherwise be told from the failing line alone.
                    SCOPED_TRACE(std::to_string(window.width) + " x " +
                                 std::to_string(window.height) + ", " + language + ", " +
                                 Name(form) + ", '" + card.title + "'");
                    Check(card, form, window, target, renderer, texts);
                }
            }
        }
    }
}

}  // namespace
