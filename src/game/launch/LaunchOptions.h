#pragma once

#include "engine/ads/LocalAdService.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// What the command line asks of the game.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    /// Preference file to use instead of the one in the user's data folder.
    std::optional<std::string> prefsPath;
    /// Seed of the random source; drawn from the system when absent.
    std::optional<std::uint64_t> seed;
    /// Run without a window, with a fixed frame time.
    bool headless = false;
    /// Quit by itself after this many frames.
    std::optional<int> frames;
    /// Window size in screen points.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool mute = false;
    /// Draw on the processor with SDL's software renderer instead of the graphics card; the
    /// browser page asks for it where WebGL is only emulated on the processor.
    bool softwareRenderer = false;
    /// Save a PNG of the last frame here (needs frames).
    std::optional<std::string> screenshotPath;
    /// Level to store before the scene starts.
    std::optional<int> level;
    /// Whether the house adverts come (fill), never come (nofill, off) or cannot be shown.
    engine::AdFill ads = engine::AdFill::Fill;
    /// Real seconds an advert takes to load.
    double adLatency = 0.5;
    /// A bot plays the game through its touches, run after run.
    bool autoplay = false;
    /// With autoplay: stop after this many runs.
    std::optional<int> autoplayRuns;
    /// The language of the texts ("en", "de", "fr", "es", or "pseudo" to check layouts); absent:
    /// the stored choice, else the system's preferred locales.
    std::optional<std::string> language;
};

/// The outcome of parsing: options, or a message naming the bad flag or value.
struct LaunchParse {
    LaunchOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name; `--flag value` and `--flag=value` both work. A
/// path given apart from its option may not start with "--" (that is the next option, the path
/// forgotten); `--prefs=--odd` names such a file.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments);

/// The text printed by --help.
std::string LaunchUsage(const std::string& programName);

/// The text printed by --version: name and version, then copyright and licence, as GNU tools
/// print them.
std::string LaunchVersion(const std::string& programName, const std::string& version);

}  // namespace game
