#include "engine/ui/KeyNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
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

bool KeyNavigation::Reachable(const Selectable& widget) const {
    if (!widget.IsInteractable() || dynamic_cast<const Slider*>(&widget) != nullptr) {
        return false;
    }
    const Rect area = AreaOf(widget);
    if (area.Width() <= 1.0f || area.Height() <= 1.0f) {
        return false;  // hidden by its scale (a panel popping in)
    }
    // Covered by a dialog, outside the screen or under another widget: a tap would not reach it,
    // so neither may the ring.
    const WidgetEvents* widgets = scene_.FindSystem<WidgetEvents>();
    return widgets != nullptr && widgets->SelectableAt(area.Centre()) == &widget;
}

std::vector<Selectable*> KeyNavigation::Candidates() const {
    std::vector<Selectable*> found;
    for (Selectable* widget : scene_.FindObjectsOfType<Selectable>()) {
        if (Reachable(*widget)) {
            found.push_back(widget);
        }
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

Selectable* KeyNavigation::Successor(const std::vector<Selectable*>& candidates) const {
    const Selectable* lost = focused_.Get();
    const auto contains = [&](const Selectable* widget) {
        return std::find(candidates.begin(), candidates.end(), widget) != candidates.end();
    };
    // Only a widget that went away has a twin; one merely covered by a dialog is still there to
    // come back to.
    if (lost != nullptr && !lost->IsInteractable()) {
        for (Selectable* widget : candidates) {
            const Rect area = AreaOf(*widget);
            if (widget->Object().Parent() == lost->Object().Parent() &&
                std::fabs(area.min.x - focusedArea_.min.x) <= 1.0f &&
                std::fabs(area.min.y - focusedArea_.min.y) <= 1.0f &&
                std::fabs(area.max.x - focusedArea_.max.x) <= 1.0f &&
                std::fabs(area.max.y - focusedArea_.max.y) <= 1.0f) {
                return widget;
            }
        }
    }
    for (Selectable* widget : candidates) {
        if (widget->keyDefault) {
            return widget;
        }
    }
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        if (Selectable* widget = it->Get(); widget != nullptr && contains(widget)) {
            return widget;
        }
    }
    return candidates.front();
}

void KeyNavigation::MoveTo(Selectable* widget) {
    Selectable* leaving = focused_.Get();
    if (leaving != nullptr && leaving != widget) {
        std::erase_if(history_, [&](const Handle<Selectable>& h) {
            return h.Get() == nullptr || h.Get() == leaving;
        });
        history_.emplace_back(leaving);
        if (history_.size() > kHistory) {
            history_.erase(history_.begin());
        }
    }
    focused_.Reset(widget);
    if (widget != nullptr) {
        focusedArea_ = AreaOf(*widget);
    }
}

bool KeyNavigation::Settle() {
    if (const Selectable* current = focused_.Get(); current != nullptr && Reachable(*current)) {
        focusedArea_ = AreaOf(*current);
        return true;
    }
    const std::vector<Selectable*> candidates = Candidates();
    if (candidates.empty()) {
        return false;  // a dialog still popping in, say: the ring waits for a widget
    }
    MoveTo(Successor(candidates));
    return true;
}

void KeyNavigation::SetFocus(Selectable* widget) {
    MoveTo(widget);
    shown_ = widget != nullptr;
}

bool KeyNavigation::RingShown() const {
    const Selectable* widget = focused_.Get();
    return shown_ && widget != nullptr && Reachable(*widget);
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
    // The screen may have changed under a shown ring since the last frame (a dialog opened or
    // closed, a button gave way to its twin): the ring moves before any key reads it.
    if (shown_) {
        Settle();
    }
    const KeyBindings& bindings = scene_.System<KeyBindings>();
    if (bindings.capturing) {
        return;  // the key pressed is to be bound, not to act
    }
    // Escape and Back act on the screens themselves later in the frame; they only tell that the
    // keys are in use, so the ring shows on whatever screen they leave.
    if (input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::Back) ||
        bindings.Pressed(input, KeyAction::Back)) {
        shown_ = true;
        return;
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
                       bindings.Pressed(input, KeyAction::Confirm);
    if (!tab && dx == 0 && dy == 0 && !press) {
        return;
    }
    if (!shown_) {
        // The first key on a screen played by touch only shows where the ring is: back where it
        // was before a touch hid it, or where it would have moved meanwhile.
        shown_ = Settle();
        return;
    }
    if (!Settle()) {
        return;
    }
    const std::vector<Selectable*> candidates = Candidates();
    Selectable* current = focused_.Get();
    const auto at = std::find(candidates.begin(), candidates.end(), current);
    if (at == candidates.end()) {
        return;
    }
    if (tab) {
        const bool back = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
        const auto index = static_cast<std::ptrdiff_t>(at - candidates.begin());
        const auto count = static_cast<std::ptrdiff_t>(candidates.size());
        const std::ptrdiff_t next = (index + (back ? count - 1 : 1)) % count;
        MoveTo(candidates[static_cast<std::size_t>(next)]);
        return;
    }
    if (dx != 0 || dy != 0) {
        if (Selectable* neighbour = Neighbour(candidates, dx, dy)) {
            MoveTo(neighbour);
        }
        return;
    }
    const Vec2 middle = AreaOf(*current).Centre();
    current->BeginPress(middle);
    // A press handler that hides its own button (a dialog closing) makes it no click.
    current->EndPress(middle, current->IsInteractable());
}

}  // namespace engine
