#pragma once

#include <cstdint>

namespace engine {

class Scene;
class SpriteCache;
struct Letterbox;

/// A fingerprint of everything one frame would draw: the world's sprites with their places,
/// sizes, colours and order, the camera, every shown widget's picture, text, colour and screen
/// rectangle, and the focus ring. Two frames with the same fingerprint look the same, so a
/// window may keep the picture it shows instead of drawing it again (a still menu costs next to
/// nothing). Sprites that cannot show (wholly off the screen, empty, transparent) do not
/// count, so an animation beyond the screen's edge costs no drawing. Lays the widgets out, as
/// drawing would; draws nothing. sprites gives the sprites' own sizes.
std::uint64_t FrameSignature(Scene& scene, const Letterbox& view, SpriteCache& sprites);

}  // namespace engine
