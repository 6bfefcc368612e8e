/*
 * Builds the interface's widgets in two steps: Group creates the object with its rectangle, then
 * the other builders add an image, a text or a button to that object and return the last component
 * they added. Pictures and panels are switched off as touch targets, while button and backdrop
 * images keep the default and do take touches. Label styling sits in AddLabel, so an object that
 * already exists can get the same look.
 */
#include "game/scene/WidgetKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

engine::RectTransform& WidgetKit::Group(engine::Scene& scene, const std::string& name,
                                        engine::GameObject* parent, engine::Vec2 position,
                                        engine::Vec2 size, engine::Vec2 anchor) {
    return engine::RectTransform::Create(scene, name, parent, position, size, anchor);
}

engine::Image& WidgetKit::Picture(engine::Scene& scene, const std::string& name,
                                  engine::GameObject* parent, const std::string& sprite,
                                  engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor) {
    engine::RectTransform& rect = Group(scene, name, parent, position, size, anchor);
    engine::Image& image = rect.Object().AddComponent<engine::Image>(sprite);
    image.preserveAspect = true;
    // Touches pass through to what lies below, so a picture laid over a button does not swallow
    // its press.
    image.raycastTarget = false;
    return image;
}

engine::Image& WidgetKit::Panel(engine::Scene& scene, const std::string& name,
                                engine::GameObject* parent, const std::string& sprite,
                                engine::Vec2 position, engine::Vec2 size, float sliceBorder,
                                engine::Vec2 anchor) {
    engine::RectTransform& rect = Group(scene, name, parent, position, size, anchor);
    engine::Image& image = rect.Object().AddComponent<engine::Image>(sprite);
    // Unlike Picture, the proportions are not preserved here: the panel has to fill size exactly,
    // and the border keeps its corners from stretching.
    image.sliceBorder = sliceBorder;
    image.raycastTarget = false;
    return image;
}

engine::Text& WidgetKit::AddLabel(engine::GameObject& object, const std::string& text,
                                  float fontSize) {
    engine::Text& label = object.AddComponent<engine::Text>(text, fontSize);
    label.bold = true;
    label.effect = engine::TextEffect::Outline;
    label.effectColor = engine::Color::Hex(kOutlineHex);
    // The outline follows the letter size in one step: a 60 pixel label gets 6, a 59 pixel one
    // gets 4.
    label.effectSize = fontSize >= 60.0f ? 6.0f : 4.0f;
    // A longer translation, or a narrow window, steps the letters down to fit the box rather
    // than spill out of it; below this share of their size they would be hard to read.
    label.minFontSize = fontSize * kSmallestShare;
    return label;
}

engine::Text& WidgetKit::Label(engine::Scene& scene, const std::string& name,
                               engine::GameObject* parent, const std::string& text,
                               engine::Vec2 position, engine::Vec2 size, float fontSize,
                               engine::Vec2 anchor) {
    engine::RectTransform& rect = Group(scene, name, parent, position, size, anchor);
    return AddLabel(rect.Object(), text, fontSize);
}

engine::Button& WidgetKit::SpriteButton(engine::Scene& scene, const std::string& name,
                                        engine::GameObject* parent, const std::string& sprite,
                                        engine::Vec2 position, engine::Vec2 size,
                                        engine::Vec2 anchor) {
    engine::RectTransform& rect = Group(scene, name, parent, position, size, anchor);
    engine::Image& image = rect.Object().AddComponent<engine::Image>(sprite);
    image.preserveAspect = true;
    // The button shares the object with its image, whose raycastTarget stays on; switching it off
    // as Picture does would leave nothing to press.
    return rect.Object().AddComponent<engine::Button>();
}

engine::Image& WidgetKit::Backdrop(engine::Scene& scene, const std::string& name,
                                   engine::GameObject* parent, float opacity) {
    // The rectangle is centred on parent, so it covers the canvas only under a parent that is
    // itself centred there.
    engine::RectTransform& rect =
        Group(scene, name, parent, {0.0f, 0.0f},
              {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight});
    engine::Image& image = rect.Object().AddComponent<engine::Image>();
    image.color = engine::Color::Hex(kOutlineHex);
    // Set after the colour, because the assignment above replaces all four channels, alpha
    // included.
    image.color.a = opacity;
    return image;
}

}  // namespace game
