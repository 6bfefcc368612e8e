#pragma once

// A headless host with one canvas on a 1080 × 1920 screen (one reference pixel is one screen
// pixel) and helpers that build widgets and touch them.

#include "engine/core/Engine.h"
#include "engine/platform/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widget_test {

class WidgetFixture : public ::testing::Test {
protected:
    engine::Headless host;
    engine::Scene& scene = host.GetScene();
    engine::Canvas& canvas = engine::Canvas::Create(scene);
    std::vector<std::string> journal;

    WidgetFixture() {
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
    }

    /// A widget object with an image, centred on (x, y) of the canvas's centre, under parent (the
    /// canvas when null).
    engine::RectTransform& Widget(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                                  engine::GameObject* parent = nullptr) {
        engine::RectTransform& rect = engine::RectTransform::Create(
            scene, name, parent != nullptr ? parent : &canvas.Object(), at, size);
        rect.Object().AddComponent<engine::Image>();
        return rect;
    }

    /// A button that writes "<name>.press", "<name>.release" and "<name>.click" to the journal.
    engine::Button& RecordingButton(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                                    engine::GameObject* parent = nullptr) {
        auto& button = Widget(name, at, size, parent).Object().AddComponent<engine::Button>();
        button.onPress = [this, name] { journal.push_back(name + ".press"); };
        button.onRelease = [this, name] { journal.push_back(name + ".release"); };
        button.onClick = [this, name] { journal.push_back(name + ".click"); };
        return button;
    }

    /// Screen point of a point given relative to the screen's centre.
    static engine::Vec2 Centre(engine::Vec2 offset = {}) {
        return engine::Vec2{540.0f, 960.0f} + offset;
    }

    /// Runs one frame with a finger going down at screen point p.
    void PressAt(engine::Vec2 p) {
        host.Step(1, [&] { host.Script().Press(p); });
    }
    /// Runs one frame with the finger moving to p.
    void MoveTo(engine::Vec2 p) {
        host.Step(1, [&] { host.Script().MoveTo(p); });
    }
    /// Runs one frame with the finger lifting at p.
    void ReleaseAt(engine::Vec2 p) {
        host.Step(1, [&] { host.Script().ReleaseAt(p); });
    }
    /// A press and a release at p in two frames.
    void TapAt(engine::Vec2 p) {
        PressAt(p);
        ReleaseAt(p);
    }
};

}  // namespace widget_test
