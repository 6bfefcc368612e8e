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
#include <string_view>

namespace engine {
namespace {

// FNV-1a over the values in the order they are added.
class Fingerprint {
public:
    void Mix(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (i * 8)) & 0xffu;
            hash_ *= 1099511628211ull;
        }
    }
    void Add(float value) { Mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(int value) { Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
    void Add(bool value) { Mix(value ? 1u : 0u); }
    void Add(std::string_view text) {
        Mix(static_cast<std::uint64_t>(text.size()));
        for (const char ch : text) {
            hash_ ^= static_cast<unsigned char>(ch);
            hash_ *= 1099511628211ull;
        }
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Vec2& v) {
        Add(v.x);
        Add(v.y);
    }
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

void AddWidgets(Fingerprint& print, GameObject& object) {
    if (!object.ActiveSelf()) {
        return;
    }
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

// True when some of the sprite may show on the screen. The renderer's own test keeps a wider
// margin (it only saves work); a sprite wholly beyond the edges changes no pixel either way.
bool SpriteShown(const SpriteRenderer& sprite, const Camera& camera, const Letterbox& view,
                 SpriteCache& sprites) {
    if (sprite.sprite.empty() || Color::ToByte(sprite.color.a) == 0) {
        return false;
    }
    Vec2 size = sprite.size;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        size = sprites.NaturalSize(sprite.sprite) / SpriteRenderer::kViewBoxUnitsPerWorldUnit;
    }
    const Vec3 scale = sprite.Object().transform.Scale();
    const float ppu = camera.PixelsPerUnit();
    const float width = size.x * std::fabs(scale.x) * ppu;
    const float height = size.y * std::fabs(scale.y) * ppu;
    if (width < 0.01f || height < 0.01f) {
        return false;
    }
    const Transform& transform = sprite.Object().transform;
    const bool mirrorX = sprite.DrawnMirrored() != (scale.x < 0.0f);
    const float pivotX = mirrorX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = scale.y < 0.0f ? 1.0f - sprite.pivot.y : sprite.pivot.y;
    // However it turns, the picture stays within its farthest corner's distance of the pivot.
    const float radius = std::hypot(std::max(pivotX, 1.0f - pivotX) * width,
                                    std::max(pivotY, 1.0f - pivotY) * height);
    const Vec3 at = camera.WorldToScreen(transform.Position());
    return at.x + radius >= 0.0f && at.x - radius <= static_cast<float>(view.width) &&
           at.y + radius >= 0.0f && at.y - radius <= static_cast<float>(view.height);
}

}  // namespace

std::uint64_t FrameSignature(Scene& scene, const Letterbox& view, SpriteCache& sprites) {
    scene.System<WidgetEvents>().Layout();
    Fingerprint print;
    print.Add(view.x);
    print.Add(view.y);
    print.Add(view.width);
    print.Add(view.height);
    print.Add(view.outputWidth);
    print.Add(view.outputHeight);
    const Camera* camera = Camera::Main(scene);
    if (camera != nullptr) {
        print.AddPlacing(camera->Object().transform);
        print.Add(camera->PixelsPerUnit());
    }
    for (const SpriteRenderer* sprite : ActiveSet<SpriteRenderer>::In(scene)) {
        if (camera == nullptr || !SpriteShown(*sprite, *camera, view, sprites)) {
            continue;
        }
        print.Add(sprite->sprite);
        print.AddPlacing(sprite->Object().transform);
        print.Add(sprite->color);
        print.Add(sprite->sortingOrder);
        print.Add(sprite->size);
        print.Add(sprite->pivot);
        print.Add(sprite->DrawnMirrored());
        print.Mix(static_cast<std::uint64_t>(sprite->CreationIndex()));
    }
    // Which groups are on changes which sprites draw together.
    for (const SortingGroup* group : ActiveSet<SortingGroup>::In(scene)) {
        print.Mix(static_cast<std::uint64_t>(group->CreationIndex()));
    }
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        AddWidgets(print, canvas->Object());
    }
    if (const KeyNavigation* keys = scene.FindSystem<KeyNavigation>(); keys && keys->RingShown()) {
        print.Add(keys->RingRect());
    }
    return print.Value();
}

}  // namespace engine
