#pragma once

namespace engine {

/// The size of the drawing surface in pixels; the host keeps it current and hands it to the scene
/// as a service. Without one, a portrait phone screen is assumed.
struct Screen {
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

}  // namespace engine
