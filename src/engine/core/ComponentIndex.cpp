#include "engine/core/ComponentIndex.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

namespace engine {
namespace {

bool SceneOrder(const Component* a, const Component* b) {
    return ComponentIndex::InSceneOrder(*a, *b);
}

}  // namespace

bool ComponentIndex::InSceneOrder(const Component& a, const Component& b) {
    return a.ownerOrder_ != b.ownerOrder_ ? a.ownerOrder_ < b.ownerOrder_
                                          : a.creationIndex_ < b.creationIndex_;
}

const std::vector<const std::vector<Component*>*>& ComponentIndex::GroupsOf(
    std::type_index query, bool (*isT)(Component&)) {
    Query& known = queries_[query];
    for (; known.groupsSeen < groups_.size(); ++known.groupsSeen) {
        known.undecided.push_back(known.groupsSeen);
    }
    // A group asked about while empty is asked again once it has a member to ask.
    std::erase_if(known.undecided, [&](std::size_t number) {
        const Group& group = groups_[number];
        if (group.members.empty()) {
            return false;
        }
        if (isT(*group.members.front())) {
            known.matching.push_back(&group.members);
        }
        return true;
    });
    return known.matching;
}

void ComponentIndex::Add(Component& component, std::uint64_t ownerOrder) {
    assert(!component.indexed_ && "component indexed twice");
    const std::type_index type(typeid(component));
    auto [it, added] = groupOf_.try_emplace(type, groups_.size());
    if (added) {
        groups_.emplace_back();
    }
    component.ownerOrder_ = ownerOrder;
    component.group_ = static_cast<std::uint32_t>(it->second);
    component.indexed_ = true;
    std::vector<Component*>& members = groups_[it->second].members;
    // Nearly always the newest of its group; an older object's new component goes in its place.
    if (members.empty() || SceneOrder(members.back(), &component)) {
        members.push_back(&component);
    } else {
        members.insert(std::upper_bound(members.begin(), members.end(), &component, SceneOrder),
                       &component);
    }
}

void ComponentIndex::Remove(Component& component) {
    if (!component.indexed_) {
        return;
    }
    component.indexed_ = false;
    Group& group = groups_[component.group_];
    if (!group.shrinking) {
        group.shrinking = true;
        shrinking_.push_back(component.group_);
    }
}

void ComponentIndex::Compact() {
    // One pass per group: a scene load takes out most of a thousand objects at once.
    for (std::size_t number : shrinking_) {
        Group& group = groups_[number];
        std::erase_if(group.members, [](const Component* c) { return !c->indexed_; });
        group.shrinking = false;
    }
    shrinking_.clear();
}

}  // namespace engine
