#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// How the App runs; the program's command line fills it in.
struct AppOptions {
    /// Window size in window points; portrait by default. On a high-density screen the drawing
    /// surface has more pixels than points.
    int windowWidth = 540;
    int windowHeight = 960;
    /// Covers the whole display (at the desktop's resolution).
    bool fullscreen = false;
    /// No sound; the App itself plays none, the audio set-up reads this.
    bool mute = false;
    /// Quits by itself after this many frames; 0 runs until the player quits. A counted run
    /// does not pause in the background.
    int frames = 0;
    /// When set, draws with SDL's software renderer into an offscreen picture of the window size
    /// (no window, no display needed), runs frames of exactly 1/60 s, and saves the last frame
    /// here as PNG; frames 0 means one frame.
    std::filesystem::path screenshotPath;
    /// Folder with sprites/ and fonts/ (see Assets::Locate).
    std::filesystem::path assetDir;
    /// Folder where rasterised sprites are kept between launches for a quicker start; none when
    /// empty.
    std::filesystem::path spriteCacheDir;
    /// Window title.
    std::string title;
    /// Sprite shown as the window's icon (a name under assetDir/sprites, without ".svg"); none
    /// when empty.
    std::string iconSprite;
    /// Longest frame time handed to the scene, in seconds: a stall does not become a leap.
    float maxFrameSeconds = 0.1f;
    /// Asks the renderer to wait for the display's refresh. The loop keeps frames at most at
    /// the display's refresh rate (60 per second where it does not tell) either way, since some
    /// presents never wait.
    bool vsync = true;
    /// Draws with SDL's software renderer in the window too (no graphics driver needed).
    bool softwareRenderer = false;
    /// Stops the frame loop while the window is minimised or has lost focus, showing the last
    /// frame under a "Paused" notice; the game goes on at the first tap or key after the window
    /// is back.
    bool pauseInBackground = true;
};

}  // namespace engine
