#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace scene_test {

/// A window size in pixels.
struct WindowSize {
    int width;
    int height;
};

/// The windows every screen's texts are checked at: the smallest window the game allows, two
/// phones' sizes, the default window and a tall one of odd size.
inline constexpr std::array<WindowSize, 4> kPhoneWindows{
    {{360, 640}, {414, 736}, {540, 960}, {589, 1048}}};

/// True when inner lies wholly inside outer (borders may touch), or within slack pixels of it.
inline bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.0f) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

inline std::string Describe(const engine::Rect& r) {
    std::ostringstream out;
    out << "[" << r.min.x << ", " << r.min.y << " .. " << r.max.x << ", " << r.max.y << "]";
    return out.str();
}

/// Every line of every drawn text under root that does not lie inside its text's rectangle, as
/// the renderer set it at its last Draw (call after Draw), one description each: the object's
/// name, the text, the line and both rectangles. Empty when every line is in its box. Texts
/// scaled to nothing (a panel folded away) are passed over.
inline std::vector<std::string> LinesOutsideTheirBoxes(engine::Renderer& renderer,
                                                       engine::GameObject& root) {
    std::vector<std::string> problems;
    for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
        if (!text->IsActiveAndEnabled() || text->text.empty() || text->Rect() == nullptr) {
            continue;
        }
        // A panel folded away (a task panel not yet popped in) shows nothing to check.
        if (std::fabs(text->Object().transform.Scale().y) < 1e-3f) {
            continue;
        }
        const engine::Rect box = text->Rect()->ScreenRect();
        const engine::TypesetText typeset = renderer.Typeset(*text);
        if (typeset.lines.empty()) {
            problems.push_back(text->Object().name + " '" + text->text + "': nothing drawn");
        }
        for (std::size_t i = 0; i < typeset.lines.size(); ++i) {
            // Rectangles come out of float arithmetic; a hair over is no overlap.
            if (!Inside(typeset.lines[i], box, 0.01f)) {
                problems.push_back(text->Object().name + " '" + text->text + "': line " +
                                   std::to_string(i + 1) + " " + Describe(typeset.lines[i]) +
                                   " at " + std::to_string(typeset.pixelSize) + " px outside " +
                                   Describe(box));
            }
        }
    }
    return problems;
}

}  // namespace scene_test
