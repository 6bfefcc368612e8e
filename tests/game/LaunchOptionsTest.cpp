/*
 * Feeds lists of command-line arguments to ParseLaunchOptions and checks the options or the error
 * that come back. Each test parses afresh, so the cases share no state and can run in any order.
 * Accepted lists are checked with ok() first and then option by option, while refused ones go
 * through a table that pairs the arguments with a piece of the expected message. Wording and
 * limits are therefore part of what is pinned here: changing a message or a range means changing
 * the table too.
 */
#include "game/launch/LaunchOptions.h"
#include "game/run/Texts.h"

#include <gtest/gtest.h>

namespace {

using game::ParseLaunchOptions;

TEST(LaunchOptionsTest, ReadsEveryFlagInBothForms) {
    // Both ways of giving a value are mixed in one list, so a value taken from the next argument
    // must not swallow the flag after it: "30" belongs to --frames, and --level=12 is still read.
    // --headless also needs the --frames here, since alone it is refused.
    const auto parsed = ParseLaunchOptions({"--prefs", "/tmp/p.json", "--seed=42", "--headless",
                                            "--frames", "30", "--level=12", "--mute"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.prefsPath, "/tmp/p.json");
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 30);
    EXPECT_EQ(parsed.options.level, 12);
    EXPECT_TRUE(parsed.options.mute);

    EXPECT_FALSE(parsed.options.softwareRenderer);
    EXPECT_TRUE(ParseLaunchOptions({"--software-renderer"}).options.softwareRenderer);

    // The size is read as width, then height: "720x1280" gives 720 and 1280.
    const auto window = ParseLaunchOptions({"--window", "720x1280", "--fullscreen"});
    ASSERT_TRUE(window.ok());
    EXPECT_EQ(window.options.windowWidth, 720);
    EXPECT_EQ(window.options.windowHeight, 1280);
    EXPECT_TRUE(window.options.fullscreen);
}

TEST(LaunchOptionsTest, APathThatLooksLikeAnOptionIsTakenOnlyAfterAnEqualsSign) {
    // --frames is part of the list because a screenshot without a frame count is an error.
    const auto parsed =
        ParseLaunchOptions({"--prefs=--odd", "--screenshot=--shot.png", "--frames", "2"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.prefsPath, "--odd");
    EXPECT_EQ(parsed.options.screenshotPath, "--shot.png");
    // One dash is an ordinary start of a file name.
    const auto dashed = ParseLaunchOptions({"--prefs", "-prefs.json"});
    ASSERT_TRUE(dashed.ok()) << dashed.error;
    EXPECT_EQ(dashed.options.prefsPath, "-prefs.json");
}

TEST(LaunchOptionsTest, ReadsTheAdvertModesAndTheirLatency) {
    const struct {
        const char* mode;
        engine::AdFill fill;
    } modes[] = {{"fill", engine::AdFill::Fill},
                 {"nofill", engine::AdFill::NoFill},
                 {"failshow", engine::AdFill::FailShow},
                 {"off", engine::AdFill::Off}};
    for (const auto& m : modes) {
        const auto parsed = ParseLaunchOptions({"--ads", m.mode, "--ad-latency=2.5"});
        // ASSERT leaves the test at the first mode that fails to parse, so the options of a failed
        // parse are not compared.
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.ads, m.fill) << m.mode;
        EXPECT_DOUBLE_EQ(parsed.options.adLatency, 2.5);
    }
    const auto defaults = ParseLaunchOptions({});
    EXPECT_EQ(defaults.options.ads, engine::AdFill::Fill);
    EXPECT_DOUBLE_EQ(defaults.options.adLatency, 0.5);
}

TEST(LaunchOptionsTest, ReadsEachLanguageTheGameShips) {
    // The codes come from the game's own list, so a language added there is tested here at once.
    // The refusal of "klingon" below spells the codes out and has to be updated by hand.
    std::vector<std::string> codes(game::Texts::kLanguages.begin(), game::Texts::kLanguages.end());
    codes.emplace_back(game::Texts::kPseudo);
    for (const std::string& code : codes) {
        const auto parsed = ParseLaunchOptions({"--lang=" + code});
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.language, code);
    }
    // Without the flag the system's locales (or the stored choice) decide.
    EXPECT_FALSE(ParseLaunchOptions({}).options.language.has_value());
}

TEST(LaunchOptionsTest, BadFlagsAndValuesNameTheCause) {
    // Some rows are refused for a combination, not a bad value: --headless alone lacks --frames,
    // and --autoplay-runs 5 lacks --autoplay.
    const struct {
        std::vector<std::string> arguments;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "at least 1"},
        {{"--frames", "12abc"}, "12abc"},
        {{"--seed", "-1"}, "--seed"},
        {{"--level", "x"}, "--level"},
        {{"--window", "540by960"}, "540by960"},
        {{"--window", "10x10"}, "--window"},
        {{"--prefs="}, "--prefs"},
        {{"--headless"}, "--frames"},
        {{"--screenshot", "a.png"}, "--frames"},
        {{"--mute=yes"}, "takes no value"},
        {{"--ads", "always"}, "fill, nofill, failshow or off, not \"always\""},
        {{"--ads"}, "--ads needs a value"},
        {{"--ad-latency", "-1"}, "--ad-latency"},
        {{"--ad-latency", "61"}, "from 0 to 60"},
        {{"--ad-latency", "1s"}, "\"1s\""},
        {{"--autoplay", "--autoplay-runs", "0"}, "--autoplay-runs needs a whole number"},
        {{"--autoplay", "--autoplay-runs", "-3"}, "\"-3\""},
        {{"--autoplay", "--autoplay-runs", "many"}, "--autoplay-runs"},
        {{"--autoplay", "--autoplay-runs"}, "--autoplay-runs needs a value"},
        {{"--autoplay-runs", "5"}, "--autoplay-runs needs --autoplay"},
        {{"--autoplay=yes"}, "takes no value"},
        {{"--headless", "--autoplay"}, "--frames"},
        // A path option followed by another option has lost its value, not named a file.
        {{"--prefs", "--help"}, "write --prefs=--help"},
        {{"--screenshot", "--frames", "2"}, "write --screenshot=--frames"},
        {{"--prefs", "--"}, "--prefs needs a file path"},
        {{"--lang", "klingon"}, "en, de, fr, es or pseudo, not \"klingon\""},
        {{"--lang", "DE"}, "\"DE\""},
        {{"--lang"}, "--lang needs a value"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseLaunchOptions(c.arguments);
        // EXPECT lets the remaining rows run after a failure. The label uses the first argument,
        // so every row needs at least one.
        EXPECT_FALSE(parsed.ok()) << c.arguments.front();
        // Only a part of the message has to match: find gives npos when the text is absent.
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
            << "\"" << parsed.error << "\" should mention " << c.mentions;
    }
}

}  // namespace
