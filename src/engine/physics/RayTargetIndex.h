#pragma once

#include "engine/core/Vector.h"
#include "engine/physics/RayHit.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class RayTarget;

/// A spatial index of ray targets over their boxes in the plane (a Box2D dynamic AABB tree), so a
/// cast visits only the targets whose boxes lie near the ray instead of every target. Owned by
/// PhysicsWorld; targets add and remove themselves as they are enabled and disabled.
class RayTargetIndex {
public:
    /// An empty index.
    RayTargetIndex();
    ~RayTargetIndex();
    RayTargetIndex(const RayTargetIndex&) = delete;
    RayTargetIndex& operator=(const RayTargetIndex&) = delete;

    /// Indexes target at its present box; it must not be indexed yet.
    void Add(RayTarget& target);
    /// Moves an indexed target to the list its static flag asks for, reading its box once more.
    void Restack(RayTarget& target);
    /// Drops target from the index; nothing happens when it is not indexed.
    void Remove(RayTarget& target);
    /// Re-reads the boxes of the targets added since the last RefreshAll.
    void RefreshFresh();
    /// Re-reads the box of every target that is not static (one pass over them); moves what
    /// moved. With includeStatic, the static targets' too.
    void RefreshAll(bool includeStatic = false);
    /// The nearest target hit by a ray from origin along +z (unlimited length): the smallest depth
    /// not behind origin whose box contains origin's x and y (edges included); equal depths go to
    /// the target created last. Boxes are as last read.
    std::optional<RayHit> Cast(Vec3 origin) const;
    /// Number of indexed targets.
    int Count() const { return static_cast<int>(targets_.size() + static_.size()); }

private:
    struct Tree;
    void Read(RayTarget& target);
    // Puts an indexed target into the list its static flag asks for, and takes it out.
    void List(RayTarget& target);
    void Unlist(RayTarget& target);
    // True when the box as indexed is the one the target would read now.
    bool Unchanged(const RayTarget& target) const;

    std::unique_ptr<Tree> tree_;
    std::vector<RayTarget*> targets_;
    std::vector<RayTarget*> static_;  // read only when added or asked for
    std::vector<RayTarget*> fresh_;
};

}  // namespace engine
