/*
 * Finds the nearest ray target under a point with a Box2D tree of flat boxes. Add reads a target's
 * box from its transform, gives it a tree node and puts it into the static or the moving list. The
 * refresh calls read boxes again and shift nodes whose box changed, and Cast works on the boxes as
 * last read, so a refresh has to come before a cast that should see a move. Each target carries
 * its own node, list slot and flags, which lets it be taken out without a search through those two
 * lists.
 */
#include "engine/physics/RayTargetIndex.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RayTarget.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// The absolute value keeps a mirrored object hittable: size 2 at scale -1.5 gives 1.5. An overflow
// or NaN becomes 0, so it cannot reach the tree.
float HalfExtent(float size, float scale) {
    const float half = std::fabs(size * scale) * 0.5f;
    return std::isfinite(half) ? half : 0.0f;
}

b2AABB ToAabb(Vec2 low, Vec2 high) {
    b2AABB box;
    box.lowerBound.Set(low.x, low.y);
    box.upperBound.Set(high.x, high.y);
    return box;
}

}  // namespace

struct RayTargetIndex::Tree {
    b2DynamicTree tree;
};

RayTargetIndex::RayTargetIndex() : tree_(std::make_unique<Tree>()) {}

RayTargetIndex::~RayTargetIndex() = default;

void RayTargetIndex::Add(RayTarget& target) {
    assert(target.proxy_ < 0 && "ray target indexed twice");
    Read(target);
    target.proxy_ = tree_->tree.CreateProxy(ToAabb(target.low_, target.high_), &target);
    List(target);
    target.fresh_ = true;
    fresh_.push_back(&target);
}

void RayTargetIndex::Restack(RayTarget& target) {
    if (target.proxy_ < 0 || target.indexedStatic_ == target.isStatic_) {
        return;
    }
    // Unlist finds the old list through indexedStatic_, which List then overwrites, so the order
    // matters.
    Unlist(target);
    Read(target);
    List(target);
}

void RayTargetIndex::List(RayTarget& target) {
    target.indexedStatic_ = target.isStatic_;
    std::vector<RayTarget*>& list = target.indexedStatic_ ? static_ : targets_;
    target.slot_ = static_cast<int>(list.size());
    list.push_back(&target);
}

// Fills the gap with the last entry instead of shifting the rest: taking slot 1 out of four moves
// slot 3 there. When the target is itself the last, the final -1 must come after the slot is
// copied.
void RayTargetIndex::Unlist(RayTarget& target) {
    std::vector<RayTarget*>& list = target.indexedStatic_ ? static_ : targets_;
    RayTarget* last = list.back();
    list[static_cast<std::size_t>(target.slot_)] = last;
    last->slot_ = target.slot_;
    list.pop_back();
    target.slot_ = -1;
}

void RayTargetIndex::Remove(RayTarget& target) {
    if (target.proxy_ < 0) {
        return;
    }
    tree_->tree.DestroyProxy(target.proxy_);
    target.proxy_ = -1;
    Unlist(target);
    if (target.fresh_) {
        std::erase(fresh_, &target);
        target.fresh_ = false;
    }
}

void RayTargetIndex::Read(RayTarget& target) {
    const Transform& transform = target.Object().transform;
    // Most targets are fields that never move: checking that nothing changed is much cheaper
    // than composing the box again.
    const std::uint64_t version = transform.Version();
    if (target.proxy_ >= 0 && version == target.readVersion_ && target.size == target.readSize_ &&
        target.offset == target.readOffset_) {
        return;
    }
    target.readVersion_ = version;
    target.readSize_ = target.size;
    target.readOffset_ = target.offset;
    const Vec3 centre = transform.TransformPoint({target.offset.x, target.offset.y, 0.0f});
    const Vec3 scale = transform.Scale();
    assert(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z));
    const Vec2 half{HalfExtent(target.size.x, scale.x), HalfExtent(target.size.y, scale.y)};
    const Vec2 low = centre.XY() - half;
    const Vec2 high = centre.XY() + half;
    // A target being added has no node yet, so its first read only fills in the box. A change of
    // depth alone needs no tree update, because the tree holds x and y only.
    const bool moved = target.proxy_ >= 0 && (low != target.low_ || high != target.high_);
    const Vec2 shift = low - target.low_;
    target.low_ = low;
    target.high_ = high;
    target.depth_ = centre.z;
    if (moved) {
        // Box2D stretches the stored box along the shift, so further moves the same way often
        // leave the tree as it is.
        tree_->tree.MoveProxy(target.proxy_, ToAabb(low, high), b2Vec2(shift.x, shift.y));
    }
}

void RayTargetIndex::RefreshFresh() {
    for (RayTarget* target : fresh_) {
        Read(*target);
    }
}

void RayTargetIndex::RefreshAll(bool includeStatic) {
    for (RayTarget* target : targets_) {
        Read(*target);
    }
    if (includeStatic) {
        for (RayTarget* target : static_) {
            Read(*target);
        }
    }
#ifndef NDEBUG
    // The static targets' promise, checked where checking is affordable.
    for (const RayTarget* target : static_) {
        assert(Unchanged(*target) &&
               "a static ray target, or an ancestor, moved or changed its box");
    }
#endif
    // From here on these targets are read with their list, or left alone if static.
    for (RayTarget* target : fresh_) {
        target->fresh_ = false;
    }
    fresh_.clear();
}

bool RayTargetIndex::Unchanged(const RayTarget& target) const {
    return target.Object().transform.Version() == target.readVersion_ &&
           target.size == target.readSize_ && target.offset == target.readOffset_;
}

std::optional<RayHit> RayTargetIndex::Cast(Vec3 origin) const {
    // The tree narrows the search to the targets whose enlarged boxes hold the point; their exact
    // boxes decide.
    struct Query {
        Vec2 point;
        float fromDepth;
        const b2DynamicTree* tree;
        RayTarget* best = nullptr;

        bool QueryCallback(int proxy) {
            auto* target = static_cast<RayTarget*>(tree->GetUserData(proxy));
            // Edges count as hits, and so does a target exactly at the ray's starting depth.
            if (point.x < target->low_.x || point.x > target->high_.x || point.y < target->low_.y ||
                point.y > target->high_.y || target->depth_ < fromDepth) {
                return true;
            }
            // Depth 2 beats depth 5; of two at depth 2 the higher creation index wins, so the
            // result does not hang on the order in which the tree visits them.
            if (best == nullptr || target->depth_ < best->depth_ ||
                (target->depth_ == best->depth_ &&
                 target->CreationIndex() > best->CreationIndex())) {
                best = target;
            }
            // True tells Box2D to go on; stopping at the first hit could miss a nearer one.
            return true;
        }
    };
    Query query{origin.XY(), origin.z, &tree_->tree};
    tree_->tree.Query(&query, ToAabb(origin.XY(), origin.XY()));
    if (query.best == nullptr) {
        return std::nullopt;
    }
    RayTarget& hit = *query.best;
    return RayHit{&hit.Object(),
                  &hit,
                  hit.Object().tag,
                  {origin.x, origin.y, hit.depth_},
                  hit.depth_ - origin.z};
}

}  // namespace engine
