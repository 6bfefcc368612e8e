#include "engine/ui/KeyNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

Rect AreaOf(const Selectable& widget) {
    const auto* rect = widget.Object().GetComponent<RectTransform>();
    return rect != nullptr ? rect->ScreenRect() : Rect{};
}

// Two widgets whose middles lie closer in height than half the lower one share a row.
bool SameRow(const Rect& a, const Rect& b) {
    const float tolerance = 0.5f * std::min(a.Height(), b.Height());
    return std::fabs(a.Centre().y - b.Centre().y) <= tolerance;
}

}  // namespace

std::vector<Selectable*> KeyNavigation::Candidates() const {
    const WidgetEvents* widgets = scene_.FindSystem<WidgetEvents>();
    std::vector<Selectable*> found;
    if (widgets == nullptr) {
        return found;
    }
    for (Selectable* widget : scene_.FindObjectsOfType<Selectable>()) {
        if (!widget->IsInteractable() || dynamic_cast<Slider*>(widget) != nullptr) {
            continue;
        }
        const Rect area = AreaOf(*widget);
        if (area.Width() <= 1.0f || area.Height() <= 1.0f) {
            continue;  // hidden by its scale (a panel popping in)
        }
        // Covered by a dialog, outside the screen or under another widget: a tap would not reach
        // it, so neither may the ring.
        if (widgets->SelectableAt(area.Centre()) != widget) {
            continue;
        }
        found.push_back(widget);
    }
    std::stable_sort(found.begin(), found.end(), [](const Selectable* a, const Selectable* b) {
        const Rect ra = AreaOf(*a);
        const Rect rb = AreaOf(*b);
        if (!SameRow(ra, rb)) {
            return ra.Centre().y > rb.Centre().y;  // higher on the screen first
        }
        return ra.Centre().x < rb.Centre().x;
    });
    return found;
}

Selectable* KeyNavigation::Neighbour(const std::vector<Selectable*>& candidates, int dx,
                                     int dy) const {
    const Selectable* from = focused_.Get();
    const Vec2 origin = AreaOf(*from).Centre();
    Selectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (Selectable* widget : candidates) {
        if (widget == from) {
            continue;
        }
        const Vec2 offset = AreaOf(*widget).Centre() - origin;
        const float along = offset.x * static_cast<float>(dx) + offset.y * static_cast<float>(dy);
        if (along <= 1.0f) {
            continue;  // not that way
        }
        const float across = std::fabs(offset.x * static_cast<float>(dy)) +
                             std::fabs(offset.y * static_cast<float>(dx));
        // Straight ahead beats nearer but far to the side.
        const float cost = along + 2.0f * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = widget;
        }
    }
    return best;
}

void KeyNavigation::SetFocus(Selectable* widget) {
    focused_.Reset(widget);
    shown_ = widget != nullptr;
}

bool KeyNavigation::RingShown() const {
    const Selectable* widget = focused_.Get();
    return shown_ && widget != nullptr && widget->IsInteractable();
}

Rect KeyNavigation::RingRect() const {
    const Selectable* widget = focused_.Get();
    return widget != nullptr ? AreaOf(*widget) : Rect{};
}

void KeyNavigation::ApplyKeys(const Input& input) {
    for (const Touch& touch : input.Touches()) {
        if (touch.phase == TouchPhase::Began) {
            shown_ = false;  // played by touch now
        }
    }
    const WidgetEvents* widgets = scene_.FindSystem<WidgetEvents>();
    if (widgets != nullptr && widgets->Focused() != nullptr) {
        return;  // the field being edited takes the keys
    }
    const bool tab = input.GetKeyDown(Key::Tab);
    int dx = 0;
    int dy = 0;
    if (arrowsMove) {
        dx = (input.GetKeyDown(Key::Right) ? 1 : 0) - (input.GetKeyDown(Key::Left) ? 1 : 0);
        dy = (input.GetKeyDown(Key::Up) ? 1 : 0) - (input.GetKeyDown(Key::Down) ? 1 : 0);
        if (dx != 0 && dy != 0) {
            dy = 0;  // one way at a time
        }
    }
    const bool press = input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::KeypadEnter) ||
                       input.GetKeyDown(Key::Space);
    if (!tab && dx == 0 && dy == 0 && !press) {
        return;
    }
    const std::vector<Selectable*> candidates = Candidates();
    Selectable* current = focused_.Get();
    const auto at = std::find(candidates.begin(), candidates.end(), current);
    if (at == candidates.end()) {
        // Nothing in the ring that can still be reached: the first key only shows where it is.
        focused_.Reset(candidates.empty() ? nullptr : candidates.front());
        shown_ = !candidates.empty();
        return;
    }
    if (!shown_) {
        shown_ = true;  // the ring comes back where it was before a touch hid it
        return;
    }
    if (tab) {
        const bool back = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
        const auto index = static_cast<std::ptrdiff_t>(at - candidates.begin());
        const auto count = static_cast<std::ptrdiff_t>(candidates.size());
        const std::ptrdiff_t next = (index + (back ? count - 1 : 1)) % count;
        focused_.Reset(candidates[static_cast<std::size_t>(next)]);
        return;
    }
    if (dx != 0 || dy != 0) {
        if (Selectable* neighbour = Neighbour(candidates, dx, dy)) {
            focused_.Reset(neighbour);
        }
        return;
    }
    const Vec2 middle = AreaOf(*current).Centre();
    current->BeginPress(middle);
    // A press handler that hides its own button (a dialog closing) makes it no click.
    current->EndPress(middle, current->IsInteractable());
}

}  // namespace engine
