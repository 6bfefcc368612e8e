/*
 * Owns the game objects, runs their components' hooks and drives the phases of a frame. New
 * components get OnCreate at once or, inside a build or spawn, in one pass after it; behaviours
 * then wait for the next merge and start phase. Removal has two steps: MarkForRemoval switches an
 * object off and queues it, and FlushRemovals destroys it later, so pointers stay valid while a
 * frame's phases run. Scene changes are likewise only noted during a frame and built at its end.
 * Slots with generations let an ObjectId outlive its object without finding a later one.
 */
#include "engine/core/Scene.h"

#include "engine/core/Behaviour.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <unordered_set>

namespace engine {
namespace {

// Removal hooks may remove further objects; this many rounds per frame is far beyond any real
// chain, and what is left waits for the next frame instead of looping for ever.
constexpr int kMaxRemovalRounds = 64;

// Lower execution order runs first, and the older behaviour wins a tie. Order −5 with index 12
// comes before order 0 with index 7, which comes before order 0 with index 9.
bool RunsBefore(const Behaviour* a, const Behaviour* b) {
    const int orderA = a->ExecutionOrder();
    const int orderB = b->ExecutionOrder();
    if (orderA != orderB) {
        return orderA < orderB;
    }
    return a->CreationIndex() < b->CreationIndex();
}

// The readable name of an object's dynamic type, e.g. "engine::PhysicsWorld".
template <class T>
std::string TypeName(const T& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The mangled name stands in when demangling fails. The demangled buffer is allocated with
    // malloc, hence the free below, which also accepts null.
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

}  // namespace

template <class F>
void Scene::Guard(const char* what, F&& action, const Component* owner, const SceneSystem* system) {
    // No exception may cross the frame loop: a failing hook is logged and the frame goes on.
    // Throwing something that is no std::exception is just as much a failure.
    try {
        action();
    } catch (const std::exception& e) {
        ReportFailure(what, owner, system, e.what());
    } catch (...) {
        ReportFailure(what, owner, system, "it threw something that is not a std::exception");
    }
}

// Builds one error line from whichever of owner and system is given, such as "OnStart of Mover on
// 'Door' failed: bad index".
void Scene::ReportFailure(const char* what, const Component* owner, const SceneSystem* system,
                          const std::string& reason) {
    std::string line = what;
    if (owner != nullptr) {
        line += " of " + TypeName(*owner) + " on '" + owner->Object().name + "'";
    }
    if (system != nullptr) {
        line += " (" + TypeName(*system) + ")";
    }
    log_.Error(line + " failed: " + reason);
}

Scene::Scene() = default;

Scene::~Scene() {
    // Sequences go first, so that none is left to resume while the objects are being torn down.
    // Kept objects are removed here too, since Roots is asked for all of them.
    sequences_.Clear();
    for (GameObject* root : Roots(false)) {
        MarkForRemoval(*root);
    }
    FlushRemovals();
    // Drops whatever removal hooks still left queued after the last allowed round.
    objects_.clear();
}

// --- Objects ------------------------------------------------------------------------------------

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(nullptr);
        generations_.push_back(1);
    }
    // A reused slot already had its generation raised when it was freed. If slot 3 held generation
    // 1, the new object gets {3, 2}, and an old id {3, 1} no longer matches in LiveObject.
    auto object = std::unique_ptr<GameObject>(
        new GameObject(*this, ObjectId{index, generations_[index]}, std::move(name)));
    GameObject& ref = *object;
    ref.creationOrder_ = nextCreationIndex_++;
    slots_[index] = &ref;
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    return ref;
}

GameObject& Scene::Spawn(const Template& objectTemplate, Vec3 position, GameObject* parent,
                         std::string name) {
    // A spawn inside a scene build or another spawn joins that build's creation pass.
    const bool outermost = buildStack_.empty();
    std::vector<Component*> created;
    if (outermost) {
        buildStack_.push_back(&created);
    }
    // A template that throws is logged, and the object stays with whatever was added before the
    // failure; the caller gets a valid reference either way.
    GameObject& root = CreateObject(std::move(name), parent);
    Guard("an object template", [&] {
        if (objectTemplate) {
            objectTemplate(root);
        }
    });
    // Set after the template, so these values override its own, and before the creation pass, so
    // OnCreate already sees the object in place.
    root.transform.SetPosition(position);
    root.transform.SetRotationY(0.0f);
    if (outermost) {
        // Popped before the hooks run: a component that a hook adds then gets its own OnCreate at
        // once instead of joining a list that is already being walked.
        buildStack_.pop_back();
        RunOnCreate(created);
    }
    return root;
}

void Scene::Destroy(GameObject& object, float seconds) {
    if (seconds > 0.0f) {
        // The id is stored rather than a pointer, because the object may be destroyed by other
        // means before the time is up.
        delayedRemovals_.push_back({object.Id(), time_.Now() + seconds});
        return;
    }
    MarkForRemoval(object);
}

// The mark goes on the root because a scene change removes whole trees from their roots; keeping
// one object therefore keeps everything in its tree.
void Scene::KeepAcrossLoads(GameObject& object) {
    object.Root().persistent_ = true;
}

// Returns a separate list, so callers can run hooks that create objects while they walk it.
std::vector<GameObject*> Scene::Roots(bool exceptPersistent) const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr && !(exceptPersistent && object->persistent_)) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

// Null for an id whose object has been destroyed. An object that is only marked is still found
// until FlushRemovals frees its slot.
GameObject* Scene::LiveObject(ObjectId id) const {
    if (id.index >= slots_.size() || generations_[id.index] != id.generation) {
        return nullptr;
    }
    return slots_[id.index];
}

void Scene::RegisterComponent(Component& component) {
    component.creationIndex_ = nextCreationIndex_++;
    componentIndex_.Add(component, component.Object().creationOrder_);
    // A behaviour waits in two lists: one for its place in the update lists, the other for its
    // OnStart, which may come many frames later if it is inactive.
    if (auto* behaviour = component.AsBehaviour()) {
        newBehaviours_.push_back(behaviour);
        unstarted_.push_back(behaviour);
    }
    if (!buildStack_.empty()) {
        buildStack_.back()->push_back(&component);
    } else {
        RunOnCreate({&component});
    }
}

void Scene::RunOnCreate(const std::vector<Component*>& created) {
    for (Component* component : created) {
        // An object removed by an earlier hook of the same pass gets no OnCreate here, and
        // FlushRemovals skips OnDestroy for components that were never created.
        if (component->created_ || component->Object().IsBeingRemoved()) {
            continue;
        }
        // Set before the hook, so NotifyComponent does not ignore activity changes that OnCreate
        // itself causes. OnEnable follows even if OnCreate threw, provided the component is still
        // active.
        component->created_ = true;
        Guard(
            "OnCreate", [&] { component->OnCreate(); }, component);
        if (component->IsActiveAndEnabled()) {
            Guard(
                "OnEnable", [&] { component->OnEnable(); }, component);
        }
    }
}

// Before OnCreate has begun a component hears nothing; RunOnCreate sends the first OnEnable
// itself.
void Scene::NotifyComponent(Component& component, bool active) {
    if (!component.created_) {
        return;
    }
    if (active) {
        Guard(
            "OnEnable", [&] { component.OnEnable(); }, &component);
    } else {
        Guard(
            "OnDisable", [&] { component.OnDisable(); }, &component);
    }
}

void Scene::NotifyActivity(GameObject& object, bool active) {
    // Indexed, so that a component added by a hook cannot invalidate the loop.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!active) {
            if (auto* behaviour = component.AsBehaviour()) {
                // Sequences stop even for a disabled behaviour, which gets no OnDisable below.
                sequences_.StopAll(*behaviour);
            }
        }
        if (component.enabled_) {
            NotifyComponent(component, active);
        }
    }
    const std::vector<GameObject*> children = object.children_;  // hooks may reparent
    for (GameObject* child : children) {
        // The copy may be out of date by now. A child that is itself switched off sees no change,
        // one being removed was already told, and one moved elsewhere no longer depends on this
        // object.
        if (child->activeSelf_ && !child->removing_ && child->parent_ == &object) {
            NotifyActivity(*child, active);
        }
    }
}

void Scene::MarkForRemoval(GameObject& object) {
    if (object.IsBeingRemoved()) {
        return;
    }
    // Read before the flag is set: an object that was already inactive must not get a second
    // OnDisable.
    const bool wasActive = object.ActiveInHierarchy();
    object.removing_ = true;
    // A removed object is gone for game code at once: its delayed calls must not fire later on.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& component : o->components_) {
            if (auto* behaviour = component->AsBehaviour()) {
                sequences_.CancelInvokes(*behaviour);
            }
        }
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
    if (wasActive) {
        NotifyActivity(object, false);
    }
    removals_.push_back(&object);
}

void Scene::FlushRemovals() {
    for (int round = 0; round < kMaxRemovalRounds && !removals_.empty(); ++round) {
        std::vector<GameObject*> roots;
        // Objects marked by the hooks below land in the emptied list and are handled in the next
        // round.
        roots.swap(removals_);
        // Gather every doomed object first so that removal hooks still see a whole scene.
        std::vector<GameObject*> doomed;
        for (GameObject* root : roots) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                doomed.push_back(o);
                for (GameObject* child : o->children_) {
                    stack.push_back(child);
                }
            }
        }
        for (GameObject* o : doomed) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& component = *o->components_[i];
                if (auto* behaviour = component.AsBehaviour()) {
                    sequences_.StopAll(*behaviour);
                    sequences_.CancelInvokes(*behaviour);
                }
                if (component.created_) {
                    Guard(
                        "OnDestroy", [&] { component.OnDestroy(); }, &component);
                }
            }
        }
        // The lists below hold plain pointers and must lose these behaviours before they are
        // destroyed. The test reads each behaviour's object, so both must still exist here.
        const std::unordered_set<GameObject*> doomedSet(doomed.begin(), doomed.end());
        auto ownedByDoomed = [&](const Behaviour* b) { return doomedSet.contains(&b->Object()); };
        std::erase_if(updaters_, ownedByDoomed);
        std::erase_if(lateUpdaters_, ownedByDoomed);
        std::erase_if(newBehaviours_, ownedByDoomed);
        std::erase_if(unstarted_, ownedByDoomed);
        for (GameObject* root : roots) {
            // Only a parent that survives the round has to forget the child; a doomed one takes
            // its child list with it.
            if (root->parent_ != nullptr && !doomedSet.contains(root->parent_)) {
                root->parent_->DetachChild(root);
            }
        }
        for (GameObject* o : doomed) {
            slots_[o->id_.index] = nullptr;
            ++generations_[o->id_.index];
            freeSlots_.push_back(o->id_.index);
        }
        // Out of the index before they are destroyed, so that no search can hand them out.
        for (GameObject* o : doomed) {
            for (const auto& component : o->components_) {
                componentIndex_.Remove(*component);
            }
        }
        componentIndex_.Compact();
        // Components go before their objects so that their destructors may still reach them.
        for (GameObject* o : doomed) {
            // The last component added is destroyed first, so a component can still reach those
            // added before it.
            while (!o->components_.empty()) {
                o->components_.pop_back();
            }
        }
        // The remaining objects keep their order, so objects_ stays oldest first and the searches
        // below return the oldest match.
        std::erase_if(objects_,
                      [&](const auto& object) { return doomedSet.contains(object.get()); });
    }
}

// --- Finding ------------------------------------------------------------------------------------

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->tag == tag && object->ActiveInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (object->tag == tag && object->ActiveInHierarchy()) {
            found.push_back(object.get());
        }
    }
    return found;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->name == name && !object->IsBeingRemoved() &&
            (includeInactive || object->ActiveInHierarchy())) {
            return object.get();
        }
    }
    return nullptr;
}

// --- Scenes -------------------------------------------------------------------------------------

void Scene::RegisterSceneBuilder(int number, SceneBuilder builder) {
    builders_[number] = std::move(builder);
}

// Only records the number; Frame builds the scene after its removals. The last valid request in a
// frame wins, and an unknown number leaves an earlier request standing.
bool Scene::LoadScene(int number) {
    if (!builders_.contains(number)) {
        log_.Error("scene " + std::to_string(number) + " does not exist");
        return false;
    }
    requestedScene_ = number;
    return true;
}

bool Scene::LoadSceneNow(int number) {
    // Building at once destroys the old scene's objects, which the loops of a running frame may
    // still be visiting.
    assert(!inFrame_ && "LoadSceneNow is for start-up; use LoadScene during a frame");
    if (!builders_.contains(number)) {
        log_.Error("scene " + std::to_string(number) + " does not exist");
        return false;
    }
    BuildScene(number);
    return true;
}

void Scene::BuildScene(int number) {
    // Cleared first, so that a LoadScene call made by a hook or the builder during this build
    // survives and is served at the end of the next frame.
    requestedScene_ = -1;
    for (GameObject* root : Roots(true)) {
        MarkForRemoval(*root);
    }
    delayedRemovals_.clear();
    // The old objects are destroyed before the systems are told of the load and before the builder
    // adds new ones.
    FlushRemovals();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->SceneLoadPhase();
    }

    std::vector<Component*> created;
    buildStack_.push_back(&created);
    Guard("building a scene", [&] { builders_.at(number)(*this); });
    buildStack_.pop_back();
    // Set before the creation pass, so OnCreate hooks already see the new scene number and load
    // count.
    currentScene_ = number;
    ++loadCount_;
    RunOnCreate(created);
}

// --- Frame --------------------------------------------------------------------------------------

void Scene::MergeNewBehaviours() {
    // A behaviour without an Update (or a LateUpdate) is left out of that phase's list: most
    // objects of a level only react to contacts or touches, and visiting them costs a frame.
    auto insert = [](std::vector<Behaviour*>& list, Behaviour* behaviour) {
        // Binary search keeps the list sorted by RunsBefore and relies on ExecutionOrder staying
        // the same for listed behaviours. With orders −10, 0, 0 in the list, a newer behaviour of
        // order 0 goes in last.
        list.insert(std::upper_bound(list.begin(), list.end(), behaviour, RunsBefore), behaviour);
    };
    for (Behaviour* behaviour : newBehaviours_) {
        if ((behaviour->frameHooks_ & Component::kUpdateHook) != 0) {
            insert(updaters_, behaviour);
        }
        if ((behaviour->frameHooks_ & Component::kLateUpdateHook) != 0) {
            insert(lateUpdaters_, behaviour);
        }
    }
    newBehaviours_.clear();
}

void Scene::StartPhase() {
    // The count is fixed up front: a behaviour added by an OnStart waits for the next frame.
    // Starts follow creation order, not execution order.
    const std::size_t count = unstarted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = unstarted_[i];
        if (behaviour->started_ || !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        // Set before the call, so an OnStart that throws is not tried again. Inactive behaviours
        // stay in the list and are looked at every frame until they can start.
        behaviour->started_ = true;
        Guard(
            "OnStart", [&] { behaviour->OnStart(); }, behaviour);
    }
    std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
}

void Scene::UpdatePhase(bool late) {
    const std::vector<Behaviour*>& list = late ? lateUpdaters_ : updaters_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* behaviour = list[i];
        // A behaviour activated after this frame's start phase has had no OnStart yet, so its
        // updates wait too.
        if (!behaviour->started_ || !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        if (late) {
            Guard(
                "LateUpdate", [&] { behaviour->LateUpdate(); }, behaviour);
        } else {
            Guard(
                "Update", [&] { behaviour->Update(); }, behaviour);
        }
    }
}

void Scene::Frame(float unscaledSeconds, const std::function<void()>& draw) {
    assert(!inFrame_ && "Frame must not be called from inside a frame");
    inFrame_ = true;
    time_.BeginFrame(unscaledSeconds);
    // Merging happens only here, so the update lists do not grow while they are walked. A
    // behaviour added by a service event can still start in this frame but is first updated in the
    // next.
    MergeNewBehaviours();
    // Service events come before OnStart, so that no removal is pending while they arrive: an
    // object removed last frame is gone, and its adverts with it.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        Guard(
            "delivering events", [&] { systems_[i]->EventPhase(); }, nullptr, systems_[i].get());
    }
    StartPhase();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        Guard(
            "a physics step", [&] { systems_[i]->FixedPhase(); }, nullptr, systems_[i].get());
    }
    UpdatePhase(false);
    sequences_.Tick();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        Guard(
            "an animator", [&] { systems_[i]->AnimationPhase(); }, nullptr, systems_[i].get());
    }
    UpdatePhase(true);
    if (draw) {
        Guard("drawing", draw);
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        Guard(
            "the end of a frame", [&] { systems_[i]->EndOfFramePhase(); }, nullptr,
            systems_[i].get());
    }
    // Due ids are collected first and marked afterwards, because marking runs hooks that may call
    // Destroy with a delay and so add to the list being filtered.
    std::vector<ObjectId> due;
    std::erase_if(delayedRemovals_, [&](const DelayedRemoval& removal) {
        // The small tolerance absorbs rounding: a removal due at 2.0 is taken at 1.9999995 instead
        // of a frame later.
        if (time_.Now() + 1e-6 < removal.dueAt) {
            return false;
        }
        due.push_back(removal.id);
        return true;
    });
    for (ObjectId id : due) {
        // Objects already destroyed some other way are skipped.
        if (GameObject* object = LiveObject(id)) {
            MarkForRemoval(*object);
        }
    }
    FlushRemovals();
    if (requestedScene_ >= 0) {
        BuildScene(requestedScene_);
    }
    // Cleared last, so hooks run by the removals and the scene build above still count as inside
    // the frame.
    inFrame_ = false;
}

}  // namespace engine
