/*
 * Turns the command line into a LaunchOptions or one error message, and supplies the help and
 * version texts. The parser walks the arguments once, and small lambdas fetch an option's value, a
 * path or the absence of a value. They share the argument index and the result, and whichever step
 * fails writes the error that ends the walk. Rules that join several options are checked only
 * after the walk, so the order on the command line does not matter to them.
 */
#include "game/launch/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <limits>
#include <optional>
#include <type_traits>

#include "engine/core/DecimalText.h"

namespace game {
namespace {

// The languages of the game's text tables, and the pseudo-locale made from English.
constexpr std::string_view kLanguageCodes[] = {"en", "de", "fr", "es", "pseudo"};

// Reads the whole of text as one number and returns false for an empty text or trailing
// characters. A false return may still have changed out: "12ab" stores 12 in an int before the
// leftover "ab" is noticed. Callers therefore test the result before they use the number.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        const std::optional<double> value = engine::ParseDecimal(text);
        if (value) {
            out = static_cast<T>(*value);
        }
        return value.has_value();
    } else {
        // from_chars skips no blanks and takes no plus sign, and it takes a minus only for signed
        // types, so "-1" fails as a seed. A number too large for T gives an error code instead of
        // wrapping.
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc{} && ptr == end;
    }
}

// Splits at the first 'x' and needs a whole number on both sides: "540x960" gives 540 and 960,
// while "540x" fails on its empty half and "1x2x3" on "2x3". The range is tested after the numbers
// are stored, so width and height may be changed even when the result is false.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

// Stops at the first error, so the message names the leftmost bad argument. An option given twice
// keeps its last value: "--level 2 --level 5" stores 5. Options that were not given keep the
// defaults of LaunchOptions.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchParse result;
    LaunchOptions& o = result.options;
    for (std::size_t i = 0; i < arguments.size() && result.ok(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' separates, so "--prefs=a=b" gives the path "a=b". An argument without
        // the leading "--" is left whole.
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        std::string text;
        // An inline value counts even when empty, as in "--seed=", and is left for the option's
        // own check to reject. Otherwise the next argument is taken whatever it looks like, and
        // advancing i here keeps the loop from reading it again as an option.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                result.error = flag + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        // A path given apart from its option: one starting with "--" is the next option, the
        // path having been forgotten; a file of such a name is given as --prefs=--name.
        auto path = [&](std::optional<std::string>& out) {
            if (!value(text)) {
                return;
            }
            if (text.empty()) {
                result.error = flag + " needs a file path";
            } else if (!inlineValue && text.starts_with("--")) {
                // The inline form skips this test, which is what makes the spelling suggested in
                // the message work.
                result.error = flag + " needs a file path, not the option \"" + text +
                               "\" (write " + flag + "=" + text + " for a file of that name)";
            } else {
                out = text;
            }
        };
        // Without this check "--mute=no" would silently turn muting on. On failure the switch is
        // set to false and the error ends the parse.
        auto noValue = [&] {
            if (inlineValue) {
                result.error = flag + " takes no value";
                return false;
            }
            return true;
        };
        if (flag == "--help" || flag == "-h") {
            o.help = noValue();
        } else if (flag == "--version") {
            o.version = noValue();
        } else if (flag == "--headless") {
            o.headless = noValue();
        } else if (flag == "--fullscreen") {
            o.fullscreen = noValue();
        } else if (flag == "--mute") {
            o.mute = noValue();
        } else if (flag == "--software-renderer") {
            o.softwareRenderer = noValue();
        } else if (flag == "--autoplay") {
            o.autoplay = noValue();
        } else if (flag == "--autoplay-runs") {
            int runs = 0;
            if (value(text)) {
                // The number goes into a local first, so the option is set only after both the
                // syntax and the lower bound hold.
                if (ParseNumber(text, runs) && runs >= 1) {
                    o.autoplayRuns = runs;
                } else {
                    result.error =
                        "--autoplay-runs needs a whole number of at least 1, not \"" + text + "\"";
                }
            }
        } else if (flag == "--prefs") {
            path(o.prefsPath);
        } else if (flag == "--screenshot") {
            path(o.screenshotPath);
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (value(text)) {
                if (ParseNumber(text, seed)) {
                    o.seed = seed;
                } else {
                    // The upper limit in the message comes from the type that is parsed, so the
                    // two cannot drift apart.
                    result.error = "--seed needs a whole number from 0 to " +
                                   std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                                   ", not \"" + text + "\"";
                }
            }
        } else if (flag == "--frames") {
            int frames = 0;
            if (value(text)) {
                if (ParseNumber(text, frames) && frames >= 1) {
                    o.frames = frames;
                } else {
                    result.error =
                        "--frames needs a whole number of at least 1, not \"" + text + "\"";
                }
            }
        } else if (flag == "--level") {
            int level = 0;
            if (value(text)) {
                if (ParseNumber(text, level) && level >= 1) {
                    o.level = level;
                } else {
                    result.error =
                        "--level needs a whole number of at least 1, not \"" + text + "\"";
                }
            }
        } else if (flag == "--ads") {
            if (value(text)) {
                if (text == "fill") {
                    o.ads = engine::AdFill::Fill;
                } else if (text == "nofill") {
                    o.ads = engine::AdFill::NoFill;
                } else if (text == "failshow") {
                    o.ads = engine::AdFill::FailShow;
                } else if (text == "off") {
                    o.ads = engine::AdFill::Off;
                } else {
                    result.error =
                        "--ads needs one of fill, nofill, failshow or off, not \"" + text + "\"";
                }
            }
        } else if (flag == "--ad-latency") {
            double seconds = 0.0;
            if (value(text)) {
                // Written as a test for being inside the range, so that a NaN, for which every
                // comparison is false, would be refused too.
                if (ParseNumber(text, seconds) && seconds >= 0.0 && seconds <= 60.0) {
                    o.adLatency = seconds;
                } else {
                    result.error =
                        "--ad-latency needs a number of seconds from 0 to 60, not \"" + text + "\"";
                }
            }
        } else if (flag == "--lang") {
            if (value(text)) {
                // The comparison is exact, so "DE" or "de-AT" is refused. A language added to the
                // table must also be added to the message below and to the help text.
                if (std::find(std::begin(kLanguageCodes), std::end(kLanguageCodes), text) !=
                    std::end(kLanguageCodes)) {
                    o.language = text;
                } else {
                    result.error =
                        "--lang needs one of en, de, fr, es or pseudo, not \"" + text + "\"";
                }
            }
        } else if (flag == "--window") {
            // A missing value has already set its own error; the && keeps the size message from
            // replacing it.
            if (value(text) && !ParseSize(text, o.windowWidth, o.windowHeight)) {
                result.error =
                    "--window needs WIDTHxHEIGHT from 64 to 16384, like 540x960, not \"" + text +
                    "\"";
            }
        } else {
            // Quotes the argument as typed, because flag has already lost any "=value" part.
            result.error = "unknown option \"" + arguments[i] + "\"";
        }
    }
    // Each check from here on first asks whether the result is still ok, so the earliest failure
    // keeps its message.
    if (result.ok() && o.screenshotPath && !o.frames) {
        result.error = "--screenshot needs --frames N to know which frame to save";
    }
    if (result.ok() && o.autoplayRuns && !o.autoplay) {
        result.error = "--autoplay-runs needs --autoplay";
    }
    // The check above has already refused a run count without --autoplay, so a count found here
    // does mean that a bot is playing.
    if (result.ok() && o.headless && !o.frames && !o.autoplayRuns) {
        result.error =
            "--headless needs --frames N (or --autoplay with --autoplay-runs N), "
            "since nothing else ends a run without a window";
    }
    // Reached with a frame count present, since a screenshot without one was refused above.
    if (result.ok() && o.headless && o.screenshotPath) {
        result.error = "--screenshot draws a frame and cannot be combined with --headless";
    }
    return result;
}

// The defaults, ranges and choices in this text are typed by hand: 540x960, fill and 0.5 repeat
// the initial values in LaunchOptions, and 0 to 60 repeats the parser's test. Change them
// together.
std::string LaunchUsage(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "Glimmerfield: collect the rainbow glasses, beat the enemies, feed the dog.\n"
           "\n"
           "Options:\n"
           "  --help             show this text and exit\n"
           "  --version          show the version and exit\n"
           "  --prefs PATH       keep preferences in PATH instead of the user's data folder\n"
           "  --seed N           seed the random levels (same seed, same levels)\n"
           "  --level N          store level N before the game starts\n"
           "  --window WxH       window size in points (default 540x960)\n"
           "  --fullscreen       start full screen\n"
           "  --lang CODE        texts in en, de, fr or es (default: the stored choice, else\n"
           "                     the system's language); pseudo lengthens and accents them\n"
           "  --mute             no sound device; sounds are silent\n"
           "  --software-renderer\n"
           "                     draw on the processor instead of the graphics card\n"
           "  --frames N         quit by itself after N frames\n"
           "  --screenshot PATH  with --frames: save the last frame as a PNG (no display needed)\n"
           "  --headless         run without a window at a fixed frame time (needs --frames,\n"
           "                     or --autoplay-runs)\n"
           "  --ads MODE         house adverts: fill (default), nofill, failshow or off\n"
           "  --ad-latency S     seconds an advert takes to load, 0 to 60 (default 0.5)\n"
           "  --autoplay         a bot plays run after run and prints how each one ended\n"
           "  --autoplay-runs N  with --autoplay: stop after N runs\n"
           "\n"
           "Every option taking a value also takes it as --option=VALUE; a path starting with\n"
           "\"--\" must be given that way (--prefs=--odd.json).\n"
           "Exit codes: 0 success, 1 runtime failure (a file that cannot be read or written,\n"
           "with --autoplay also: a run got stuck), 2 bad command line.\n";
}

// Only the first line varies, as the name, one space and the version; the rest is fixed and ends
// with a line break, so the caller need not add one.
std::string LaunchVersion(const std::string& programName, const std::string& version) {
    return programName + " " + version +
           "\n"
           "Copyright (C) 2026 The Glimmerfield developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace game
