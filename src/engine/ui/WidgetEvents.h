#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <map>
#include <set>

namespace engine {

class GameObject;
class InputField;
class Scene;
class Selectable;

/// Routes the frame's touches and keys to the widgets of every canvas. The host calls Dispatch
/// once per frame right after Input::BeginFrame, before the scene's frame, so widget handlers run
/// at the start of the frame; it needs no window and works headless.
///
/// A finger that goes down is given to the topmost widget under it (the last drawn); a graphic
/// that takes touches but belongs to no interactable widget swallows it. The widget keeps that
/// finger until it lifts.
class WidgetEvents : public SceneSystem {
public:
    explicit WidgetEvents(Scene& scene) : scene_(scene) {}

    /// Frame step 1, after Input::BeginFrame: lays the widgets out, then hands the touches and keys
    /// of the scene's Input (if any) to them.
    void Dispatch();
    /// Fits every canvas to the screen and brings widget looks up to date (pressed tints, toggle
    /// ticks, slider fills, input field texts). Dispatch and the renderer call it.
    void Layout();

    /// The topmost object under a screen point that takes touches, or null.
    GameObject* HitTest(Vec2 screen) const;
    /// The interactable widget a finger going down at screen would press, or null.
    Selectable* SelectableAt(Vec2 screen) const;
    /// True when a screen point lies on a widget that takes touches (so game code can ignore a
    /// touch meant for the interface).
    bool IsOverWidget(Vec2 screen) const { return HitTest(screen) != nullptr; }

    /// True when finger began on a widget that takes touches (a button, a dialog's backdrop): the
    /// touch is the interface's for as long as it lasts, the frame it is lifted included, and game
    /// code must not steer with it.
    bool BelongsToWidgets(std::int64_t finger) const { return widgetFingers_.contains(finger); }

    /// The field that receives the keyboard, or null.
    InputField* Focused() const { return focused_.Get(); }
    /// Moves keyboard entry to field (null: nowhere); ends the editing of the previous field.
    void SetFocus(InputField* field);

private:
    struct Capture {
        Handle<Selectable> widget;
        Vec2 lastPosition;
    };
    Scene& scene_;
    std::map<std::int64_t, Capture> captures_;
    std::set<std::int64_t> widgetFingers_;
    Handle<InputField> focused_;
};

}  // namespace engine
