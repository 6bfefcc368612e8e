#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Scene;
class SpriteRenderer;

/// Makes the sprites of an object and its descendants draw as one piece, so that the sprites of
/// two pieces never interleave. Among the world's other sprites the piece stands at the lowest
/// sorting order of its drawn sprites; a lone sprite of that same order draws behind it, and of
/// two pieces at one order the one whose object stands lower in the world (smaller y, nearer the
/// viewer of a top-down scene) draws in front. Inside the piece the sprites draw by their own
/// sorting orders. A sprite belongs to the nearest group on its object or an ancestor that is
/// active and enabled; a group inside another is a piece of its own.
class SortingGroup : public Component {
public:
    /// Rearranges sprites (drawn sprites of scene, in any order) back to front: by sorting order
    /// (equal orders: creation order), every group's sprites kept together as above.
    static void SortForDrawing(Scene& scene, std::vector<SpriteRenderer*>& sprites);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
