/*
 * Reduces what a frame would show to one 64-bit value by hashing it in a fixed order.
 * FrameSignature lays out the widgets, then mixes in the view, the camera, the sprites that may be
 * on screen, the sorting groups, the widget trees and the focus ring. SpriteShown and AddWidgets
 * repeat the choices that drawing makes about sizes, mirroring and skipped objects, so a change to
 * what is drawn needs a matching change here.
 */
#include "engine/render/FrameSignature.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/core/Letterbox.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetEvents.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// A hash of the values in the order they are added, a 64-bit word at a time (a frame adds
// thousands of them, sixty times a second): multiply and fold, as FNV does per byte.
class Fingerprint {
public:
    void Mix(std::uint64_t value) {
        // The multiplier is odd and the shift-xor can be undone, so each step is one-to-one for a
        // given value. Two sequences of equal length that differ in a single word therefore end in
        // different hashes.
        hash_ = (hash_ ^ value) * 0x9e3779b97f4a7c15ull;
        hash_ ^= hash_ >> 29;
    }
    // Hashes the bit pattern, so even the smallest change counts; 0.0 and -0.0 also differ.
    void Add(float value) { Mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(int value) { Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
    void Add(bool value) { Mix(value ? 1u : 0u); }
    void Add(std::string_view text) {
        // The length goes first to keep neighbouring texts apart: "ab" then "c" would otherwise be
        // hard to tell from "a" then "bc" by content alone.
        Mix(static_cast<std::uint64_t>(text.size()));
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word = 0;
            // memcpy reads eight bytes at any alignment. The word depends on the machine's byte
            // order, so values are comparable only on the same kind of machine.
            std::memcpy(&word, text.data() + i, 8);
            Mix(word);
        }
        if (i < text.size()) {
            // The last one to seven bytes go into a zeroed word, so the unused bytes are always
            // the same; the length mixed in above separates them from real zero bytes.
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, text.size() - i);
            Mix(word);
        }
    }
    // Two floats in one word.
    void Add(float a, float b) {
        Mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(a)) << 32 |
            std::bit_cast<std::uint32_t>(b));
    }
    void Add(const Color& c) {
        Add(c.r, c.g);
        Add(c.b, c.a);
    }
    void Add(const Vec3& v) {
        Add(v.x, v.y);
        Add(v.z);
    }
    void Add(const Vec2& v) { Add(v.x, v.y); }
    void Add(const Rect& r) {
        Add(r.min);
        Add(r.max);
    }
    void AddPlacing(const Transform& transform) {
        Add(transform.Position());
        Add(transform.RotationZ());
        Add(transform.Scale());
        Add(transform.Mirrored());
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Walks a widget tree in the order it is drawn, parent before children. An inactive object ends
// the walk for its whole subtree, while a disabled component is passed over alone.
void AddWidgets(Fingerprint& print, GameObject& object) {
    if (!object.ActiveSelf()) {
        return;
    }
    // The child count records the shape of the tree, so moving a widget to another parent can
    // change the value even if its own fields stay equal.
    print.Mix(static_cast<std::uint64_t>(object.ChildCount()));
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        const auto* image = dynamic_cast<const Image*>(component.get());
        const auto* text = dynamic_cast<const Text*>(component.get());
        if (image == nullptr && text == nullptr) {
            continue;
        }
        const auto* rect = object.GetComponent<RectTransform>();
        print.Add(rect != nullptr ? rect->ScreenRect() : Rect{});
        print.AddPlacing(object.transform);
        if (image != nullptr) {
            // The kind goes in as a word of its own, so an image and a text with similar fields do
            // not produce the same sequence.
            print.Add(std::string_view("image"));
            print.Add(image->sprite);
            print.Add(image->DrawColor());
            print.Add(image->sliceBorder);
            print.Add(image->preserveAspect);
        } else {
            print.Add(std::string_view("text"));
            print.Add(text->text);
            print.Add(text->font);
            print.Add(text->DrawColor());
            print.Add(text->fontSize);
            print.Add(text->bold);
            print.Add(static_cast<int>(text->horizontalAlign));
            print.Add(static_cast<int>(text->verticalAlign));
            print.Add(text->wrap);
            print.Add(text->minFontSize);
            print.Add(static_cast<int>(text->effect));
            print.Add(text->effectColor);
            print.Add(text->effectSize);
            print.Add(text->marginLeft);
            print.Add(text->marginRight);
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        AddWidgets(print, *object.Child(i));
    }
}

// What SpriteShown needs of the camera, read once a frame.
struct Sight {
    Vec3 eye;
    float ppu = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// True when some of the sprite may show on the screen. The test is loose (a box round the
// picture however it turns); a sprite wholly beyond the edges changes no pixel either way.
bool SpriteShown(const SpriteRenderer& sprite, const Sight& sight, SpriteCache& sprites) {
    if (sprite.sprite.empty() || Color::ToByte(sprite.color.a) == 0) {
        return false;
    }
    Vec2 size = sprite.size;
    // One missing side is enough to use the picture's own size for both, as DrawSprite does.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        size = sprites.NaturalSize(sprite.sprite) / SpriteRenderer::kViewBoxUnitsPerWorldUnit;
    }
    const Transform& transform = sprite.Object().transform;
    const Vec3 scale = transform.Scale();
    const float width = size.x * std::fabs(scale.x) * sight.ppu;
    const float height = size.y * std::fabs(scale.y) * sight.ppu;
    if (width < 0.01f || height < 0.01f) {
        return false;
    }
    // Two mirrorings cancel out, and a mirrored picture has its pivot on the other side: 0.25
    // becomes 0.75.
    const bool mirrorX = sprite.DrawnMirrored() != (scale.x < 0.0f);
    const float pivotX = mirrorX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = scale.y < 0.0f ? 1.0f - sprite.pivot.y : sprite.pivot.y;
    // However it turns, the picture stays within the sum of its farthest corner's distances
    // along each axis of the pivot (no less than the straight distance).
    const float radius =
        std::max(pivotX, 1.0f - pivotX) * width + std::max(pivotY, 1.0f - pivotY) * height;
    const Vec3 position = transform.Position();
    const float x = (position.x - sight.eye.x) * sight.ppu + sight.width * 0.5f;
    const float y = (position.y - sight.eye.y) * sight.ppu + sight.height * 0.5f;
    return x + radius >= 0.0f && x - radius <= sight.width && y + radius >= 0.0f &&
           y - radius <= sight.height;
}

}  // namespace

// Both the layout and the sprite cache may do work here, but nothing is drawn. The hash depends on
// order, so the same objects visited in another order give another value.
std::uint64_t FrameSignature(Scene& scene, const Letterbox& view, SpriteCache& sprites) {
    // Must come before AddWidgets, which reads the screen rectangles that the layout sets.
    scene.System<WidgetEvents>().Layout();
    Fingerprint print;
    print.Add(view.x);
    print.Add(view.y);
    print.Add(view.width);
    print.Add(view.height);
    print.Add(view.outputWidth);
    print.Add(view.outputHeight);
    const Camera* camera = Camera::Main(scene);
    Sight sight;
    if (camera != nullptr) {
        print.AddPlacing(camera->Object().transform);
        print.Add(camera->PixelsPerUnit());
        sight = {camera->Object().transform.Position(), camera->PixelsPerUnit(),
                 static_cast<float>(view.width), static_cast<float>(view.height)};
    }
    for (const SpriteRenderer* sprite : ActiveSet<SpriteRenderer>::In(scene)) {
        // With no camera no sprite counts, just as DrawWorld then draws none.
        if (camera == nullptr || !SpriteShown(*sprite, sight, sprites)) {
            continue;
        }
        print.Add(sprite->sprite);
        print.AddPlacing(sprite->Object().transform);
        print.Add(sprite->color);
        print.Add(sprite->sortingOrder);
        print.Add(sprite->size);
        print.Add(sprite->pivot);
        print.Add(sprite->DrawnMirrored());
        // Identity counts too, so replacing a sprite with an equal-looking one changes the value;
        // the cost is one extra drawing.
        print.Mix(static_cast<std::uint64_t>(sprite->CreationIndex()));
    }
    // Which groups are on changes which sprites draw together.
    for (const SortingGroup* group : ActiveSet<SortingGroup>::In(scene)) {
        print.Mix(static_cast<std::uint64_t>(group->CreationIndex()));
    }
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        AddWidgets(print, canvas->Object());
    }
    // The ring's rectangle is added just while the ring shows, so hidden focus moves cause no
    // redraw.
    if (const KeyNavigation* keys = scene.FindSystem<KeyNavigation>(); keys && keys->RingShown()) {
        print.Add(keys->RingRect());
    }
    return print.Value();
}

}  // namespace engine
