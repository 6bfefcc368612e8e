#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// The scene's components grouped by their exact type, so that a search for a type visits only
/// the components that can be one instead of every component of every object with a dynamic_cast
/// each (a busy level holds over a thousand objects, and the game searches it every frame).
///
/// Each group is kept in scene order: by the owning object's creation, then by the component's
/// own, which is the order a walk over the objects and their component lists gives. Whether an
/// exact type is a T is asked once, of the first member the group has, and remembered: every
/// member of a group answers alike.
class ComponentIndex {
public:
    /// Every group whose members are Ts, in no particular order. isT answers for one component.
    const std::vector<const std::vector<Component*>*>& GroupsOf(std::type_index query,
                                                                bool (*isT)(Component&));

    /// Files a component that was just attached; ownerOrder is its object's creation order.
    void Add(Component& component, std::uint64_t ownerOrder);
    /// True when a comes before b in scene order.
    static bool InSceneOrder(const Component& a, const Component& b);

    /// Takes a component out (before it is destroyed); the groups shrink at the next Compact.
    void Remove(Component& component);
    /// Drops the components taken out since the last call from their groups.
    void Compact();

private:
    struct Group {
        std::vector<Component*> members;  // scene order
        bool shrinking = false;           // holds members taken out, until Compact
    };
    // What one query type has learned about the groups.
    struct Query {
        std::size_t groupsSeen = 0;
        std::vector<std::size_t> undecided;  // groups empty when last asked
        std::vector<const std::vector<Component*>*> matching;
    };

    std::unordered_map<std::type_index, std::size_t> groupOf_;
    std::deque<Group> groups_;  // only grows, so the queries' pointers to groups stay valid
    std::unordered_map<std::type_index, Query> queries_;
    std::vector<std::size_t> shrinking_;
};

}  // namespace engine
