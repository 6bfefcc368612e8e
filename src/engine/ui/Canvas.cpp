/*
 * Fits canvases to the screen and lists the enabled ones in drawing order. OnEnable and OnDisable
 * keep the shared active set current, and InDrawOrder sorts what it returns. Refresh writes the
 * fit into the object's transform, so a new screen size takes effect there only once it runs
 * again.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Without a Screen service the default size stands in, so a canvas can still be fitted.
void ScreenSize(const Scene& scene, float& width, float& height) {
    const Screen* screen = scene.Service<Screen>();
    width = static_cast<float>(screen != nullptr ? screen->width : Screen::kDefaultWidth);
    height = static_cast<float>(screen != nullptr ? screen->height : Screen::kDefaultHeight);
}

}  // namespace

Canvas& Canvas::Create(Scene& scene, std::string name) {
    GameObject& object = scene.CreateObject(std::move(name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.size = {kReferenceWidth, kReferenceHeight};
    return object.AddComponent<Canvas>();
}

// Widget input and drawing ask for the canvases every frame; the set spares them a scene scan.
void Canvas::OnEnable() {
    ActiveSet<Canvas>::Add(*this);
}

void Canvas::OnDisable() {
    ActiveSet<Canvas>::Remove(*this);
}

std::vector<Canvas*> Canvas::InDrawOrder(Scene& scene) {
    std::vector<Canvas*> canvases = ActiveSet<Canvas>::In(scene);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->CreationIndex() < b->CreationIndex();
    });
    return canvases;
}

float Canvas::ScaleFactor() const {
    float width = 0.0f;
    float height = 0.0f;
    ScreenSize(GetScene(), width, height);
    // The smaller ratio keeps the whole reference rectangle visible: 1080 × 2400 gives min(1,
    // 1.25) = 1, leaving 240 pixels above and below. The floor keeps the scale above zero for a
    // zero-sized screen.
    return std::max(std::min(width / kReferenceWidth, height / kReferenceHeight), 1e-6f);
}

void Canvas::Refresh() {
    float width = 0.0f;
    float height = 0.0f;
    ScreenSize(GetScene(), width, height);
    const float scale = ScaleFactor();
    Transform& transform = Object().transform;
    transform.SetPosition({width * 0.5f, height * 0.5f, 0.0f});
    transform.localRotationY = 0.0f;
    transform.localScale = {scale, scale, 1.0f};
    if (auto* rect = Object().GetComponent<RectTransform>()) {
        // The centred pivot makes the position set above the rectangle's middle; other values set
        // elsewhere are overwritten here.
        rect->pivot = {0.5f, 0.5f};
        rect->size = {kReferenceWidth, kReferenceHeight};
    }
}

}  // namespace engine
