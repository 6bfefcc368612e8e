/*
 * Routes each frame's touches and keys to widgets. Dispatch lays out first, so hit tests use
 * current rectangles, then releases widgets that stopped being interactable, then handles touches
 * and last the keys. captures_ ties a finger to the widget it pressed, widgetFingers_ holds
 * fingers that began over anything that takes touches, and focused_ is the field being edited. A
 * capture leaves the map before its EndPress runs, so handlers do not find a finished press still
 * recorded.
 */
#include "engine/ui/WidgetEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Disabled components do not count, but an enabled Selectable with interactable off does, so it
// still blocks what lies beneath it.
bool TakesTouches(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            if (graphic->raycastTarget) {
                return true;
            }
        } else if (dynamic_cast<const Selectable*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// Children are drawn after (over) their parent and later siblings over earlier ones, so the
// search runs the drawing order backwards.
GameObject* HitInTree(GameObject& object, Vec2 screen) {
    if (!object.ActiveSelf()) {
        return nullptr;
    }
    // Children are tried before this object's own rectangle is tested, so a child that sticks out
    // of its parent can still be hit there.
    for (int i = object.ChildCount() - 1; i >= 0; --i) {
        if (GameObject* hit = HitInTree(*object.Child(i), screen)) {
            return hit;
        }
    }
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr && TakesTouches(object) && rect->ContainsScreenPoint(screen)) {
        return &object;
    }
    return nullptr;
}

}  // namespace

void WidgetEvents::Layout() {
    for (Canvas* canvas : Canvas::InDrawOrder(scene_)) {
        canvas->Refresh();
    }
    // Widgets that a layout creates come last in the list and wait for the next frame.
    const std::vector<Selectable*>& selectables = Selectable::AllIn(scene_);
    // The list is live: a Layout that creates or destroys widgets changes this same vector.
    // Indexing survives a reallocation, and the second bound in the loop stops it when the list
    // has shrunk below count.
    const std::size_t count = selectables.size();
    for (std::size_t i = 0; i < count && i < selectables.size(); ++i) {
        Selectable* selectable = selectables[i];
        if (selectable->Object().ActiveInHierarchy()) {
            selectable->Layout();
        }
    }
}

GameObject* WidgetEvents::HitTest(Vec2 screen) const {
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(scene_);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (GameObject* hit = HitInTree((*it)->Object(), screen)) {
            return hit;
        }
    }
    return nullptr;
}

Selectable* WidgetEvents::SelectableAt(Vec2 screen) const {
    // Climbs from the object hit, so a touch on a picture inside a button finds the button.
    for (GameObject* object = HitTest(screen); object != nullptr; object = object->Parent()) {
        for (Selectable* selectable : object->GetComponents<Selectable>()) {
            if (selectable->Enabled()) {
                // The first enabled Selectable settles the search even when it is not
                // interactable; otherwise a press on a greyed-out button would go to a widget
                // further up.
                return selectable->IsInteractable() ? selectable : nullptr;
            }
        }
        // Checked after the canvas object's own widgets, so those still count, but a nested canvas
        // does not pass touches to widgets around it.
        if (object->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

void WidgetEvents::SetFocus(InputField* field) {
    InputField* previous = focused_.Get();
    if (previous == field) {
        return;
    }
    // The focus moves before the old field's EndEdit, so code run from there sees the new focus,
    // and a repeated SetFocus with the same field returns early instead of ending the old edit
    // twice.
    focused_.Reset(field);
    if (field != nullptr) {
        field->Layout();
    }
    if (previous != nullptr) {
        previous->EndEdit();
    }
}

void WidgetEvents::Dispatch() {
    Layout();
    if (InputField* field = focused_.Get(); field != nullptr && !field->IsInteractable()) {
        SetFocus(nullptr);
    }
    // A widget hidden or switched off while held lets go of its finger.
    for (auto it = captures_.begin(); it != captures_.end();) {
        Selectable* widget = it->second.widget.Get();
        if (widget != nullptr && widget->IsInteractable()) {
            ++it;
            continue;
        }
        // Copied out because the erase destroys the capture.
        const Vec2 last = it->second.lastPosition;
        it = captures_.erase(it);
        if (widget != nullptr) {
            widget->EndPress(last, false);
        }
    }

    Input* input = scene_.Service<Input>();
    if (input == nullptr) {
        widgetFingers_.clear();
        return;
    }
    // Something over the game holds the input (a full-screen advert): a widget held until now
    // lets go without a click, since it will not see its finger lift.
    if (input->Withheld()) {
        std::map<std::int64_t, Capture> released;
        // Emptying captures_ first means later withheld frames find nothing to release again, and
        // the loop walks a map that handlers cannot reach.
        released.swap(captures_);
        for (auto& [finger, capture] : released) {
            if (Selectable* widget = capture.widget.Get()) {
                widget->EndPress(capture.lastPosition, false);
            }
        }
        // widgetFingers_ is left alone here; the first frame that is not withheld drops the
        // fingers no longer listed.
        return;
    }
    // A finger is the interface's from its first frame to its last; one gone from the list has
    // been lifted and seen lifted.
    std::erase_if(widgetFingers_, [&](std::int64_t finger) {
        const auto& touches = input->Touches();
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& touch) { return touch.fingerId == finger; });
    });
    for (const Touch& touch : input->Touches()) {
        // Done for all new touches before any press is handled, since a handler may hide what a
        // finger landed on. HitTest rather than SelectableAt, so a plain picture or a disabled
        // button claims the finger too.
        if (touch.phase == TouchPhase::Began && HitTest(touch.position) != nullptr) {
            widgetFingers_.insert(touch.fingerId);
        }
    }
    for (const Touch& touch : input->Touches()) {
        auto captured = captures_.find(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began: {
                Selectable* target = SelectableAt(touch.position);
                InputField* field = focused_.Get();
                // Editing ends before the new press begins, so onEndEdit runs ahead of the pressed
                // widget's handlers. A touch on the field itself keeps it focused.
                if (field != nullptr && field != target) {
                    SetFocus(nullptr);
                }
                if (target != nullptr) {
                    // Storing the position now gives a forced release a point to report even if
                    // the finger never moves.
                    captures_[touch.fingerId] = {Handle<Selectable>(target), touch.position};
                    target->BeginPress(touch.position);
                }
                break;
            }
            case TouchPhase::Moved:
                if (captured != captures_.end()) {
                    captured->second.lastPosition = touch.position;
                    if (Selectable* widget = captured->second.widget.Get()) {
                        widget->PointerDrag(touch.position);
                    }
                }
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                if (captured != captures_.end()) {
                    Selectable* widget = captured->second.widget.Get();
                    captures_.erase(captured);
                    if (widget != nullptr) {
                        // Inside holds only if this widget is still the topmost interactable one
                        // under the finger, so sliding off it, or something now covering it, makes
                        // the release no click. It is decided before EndPress runs any handler.
                        widget->EndPress(touch.position, SelectableAt(touch.position) == widget);
                    }
                }
                break;
        }
    }
    // Read again, because the touches above may have moved the focus or disabled the field.
    if (InputField* field = focused_.Get(); field != nullptr && field->IsInteractable()) {
        field->HandleKeyboard(*input);
    }
    // After the field: the Enter that opens a field for editing must not also submit it.
    scene_.System<KeyNavigation>().ApplyKeys(*input);
}

}  // namespace engine
