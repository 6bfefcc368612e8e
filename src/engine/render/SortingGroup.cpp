/*
 * Sorts a frame's sprites back to front while keeping the sprites of each active group next to
 * each other. Enabling or disabling a group adds it to or removes it from the set that the sort
 * reads, so a disabled group stops gathering sprites at the next sort. The sort gives each sprite
 * the index of its piece, lowers each piece's order to that of its lowest sprite, then compares
 * sprites by way of their pieces and writes the result back into the caller's vector.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {
namespace {

// One piece of the drawing: a group with what it is sorted by among the others.
struct Piece {
    const SortingGroup* group;
    int order;
    float y;
};

// A sprite with the index of its piece, or -1 for a lone sprite.
struct Entry {
    SpriteRenderer* sprite;
    int piece;
};

}  // namespace

void SortingGroup::OnEnable() {
    ActiveSet<SortingGroup>::Add(*this);
}

void SortingGroup::OnDisable() {
    ActiveSet<SortingGroup>::Remove(*this);
}

void SortingGroup::SortForDrawing(Scene& scene, std::vector<SpriteRenderer*>& sprites) {
    auto byOrder = [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->CreationIndex() < b->CreationIndex();
    };
    const std::vector<SortingGroup*>& groups = ActiveSet<SortingGroup>::In(scene);
    if (groups.empty()) {
        std::sort(sprites.begin(), sprites.end(), byOrder);
        return;
    }
    // Tens of groups (the actors) against hundreds of sprites: a sprite's ancestors are looked up
    // among the groups' objects, rather than searched for components.
    std::vector<Piece> pieces;
    pieces.reserve(groups.size());
    std::unordered_map<const GameObject*, int> pieceAt;
    pieceAt.reserve(groups.size());
    for (const SortingGroup* group : groups) {
        // emplace keeps the first entry, so when one object holds two groups its sprites go to the
        // earlier one and the other piece stays empty.
        pieceAt.emplace(&group->Object(), static_cast<int>(pieces.size()));
        pieces.push_back({group, INT_MAX, group->Object().transform.Position().y});
    }
    auto pieceOf = [&](const SpriteRenderer& sprite) {
        for (const GameObject* o = &sprite.Object(); o != nullptr; o = o->Parent()) {
            if (const auto found = pieceAt.find(o); found != pieceAt.end()) {
                return found->second;
            }
        }
        return -1;
    };
    std::vector<Entry> entries;
    entries.reserve(sprites.size());
    for (SpriteRenderer* sprite : sprites) {
        const int piece = pieceOf(*sprite);
        if (piece >= 0) {
            Piece& p = pieces[static_cast<std::size_t>(piece)];
            // The piece starts at INT_MAX and sinks to its lowest sprite: orders 5 and 2 give 2,
            // so a lone sprite of order 3 draws in front of both, even the 5.
            p.order = std::min(p.order, sprite->sortingOrder);
        }
        entries.push_back({sprite, piece});
    }
    auto orderOf = [&](const Entry& e) {
        return e.piece < 0 ? e.sprite->sortingOrder
                           : pieces[static_cast<std::size_t>(e.piece)].order;
    };
    // Must follow the loop above, as a piece's order is final only once the last sprite has been
    // seen.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int orderA = orderOf(a);
        const int orderB = orderOf(b);
        if (orderA != orderB) {
            return orderA < orderB;
        }
        if ((a.piece < 0) != (b.piece < 0)) {
            return a.piece < 0;
        }
        // Two pieces at one order are told apart as wholes before single sprites are compared, or
        // their sprites would mix.
        if (a.piece != b.piece && a.piece >= 0) {
            const Piece& pa = pieces[static_cast<std::size_t>(a.piece)];
            const Piece& pb = pieces[static_cast<std::size_t>(b.piece)];
            if (pa.y != pb.y) {
                return pa.y > pb.y;
            }
            return pa.group->CreationIndex() < pb.group->CreationIndex();
        }
        return byOrder(a.sprite, b.sprite);
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        sprites[i] = entries[i].sprite;
    }
}

}  // namespace engine
