#pragma once

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Time.h"
#include "engine/core/Vector.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;

namespace detail {

// One address per type in the whole program, the key of a scene's services and systems. Not const,
// so that no linker folds two of them into one.
template <class T>
inline char typeKey = 0;

}  // namespace detail

/// A function that fills in a freshly created root object: components, children, values.
using Template = std::function<void(GameObject& root)>;
/// A function that builds a whole scene into an emptied scene.
using SceneBuilder = std::function<void(Scene& scene)>;

/// The one scene: owns every object, runs the frame, loads scenes by number and hands out the
/// engine's services and systems. Single-threaded; not copyable.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- Objects -------------------------------------------------------------------------------

    /// Creates an empty active object at the origin of parent (a root when parent is null).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Creates an object from a template at world position, with no rotation, as the last child of
    /// parent; OnCreate runs on the new tree before this returns (during a scene build: with the
    /// rest of the scene).
    GameObject& Spawn(const Template& objectTemplate, Vec3 position, GameObject* parent = nullptr,
                      std::string name = {});
    /// Removes object and its children: inactive and unfindable at once, destroyed at the end of
    /// the frame, or seconds of scaled time later when seconds > 0.
    void Destroy(GameObject& object, float seconds = 0.0f);
    /// Keeps the root of object and its whole tree across scene loads.
    void KeepAcrossLoads(GameObject& object);
    /// Number of live objects (including those being removed this frame).
    int ObjectCount() const { return static_cast<int>(objects_.size()); }

    // --- Finding (active objects only unless told; never objects being removed) ----------------

    /// The first component of type T on an active object, in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const Component* first = nullptr;
        for (const std::vector<Component*>* members : GroupsOf<T>()) {
            for (const Component* component : *members) {
                if (first != nullptr && !ComponentIndex::InSceneOrder(*component, *first)) {
                    break;
                }
                if (Findable(*component, includeInactive)) {
                    first = component;
                    break;
                }
            }
        }
        return static_cast<T*>(const_cast<Component*>(first));
    }
    /// Every component of type T on active objects, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        const auto& groups = GroupsOf<T>();
        for (const std::vector<Component*>* members : groups) {
            for (Component* component : *members) {
                if (Findable(*component, includeInactive)) {
                    found.push_back(static_cast<T*>(component));
                }
            }
        }
        if (groups.size() > 1) {
            std::sort(found.begin(), found.end(),
                      [](const T* a, const T* b) { return ComponentIndex::InSceneOrder(*a, *b); });
        }
        return found;
    }
    /// The first active object with this tag, in creation order, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every active object with this tag, in creation order.
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    /// The first object with this name (active, or any when includeInactive), or null.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;

    // --- Scenes --------------------------------------------------------------------------------

    /// Registers the builder of scene number.
    void RegisterSceneBuilder(int number, SceneBuilder builder);
    /// Asks for scene number to be loaded at the end of the current frame: every object that is
    /// not kept across loads is destroyed, then the builder runs. Returns false for an unknown
    /// number.
    bool LoadScene(int number);
    /// Loads scene number at once; only outside a frame (start-up, tests).
    bool LoadSceneNow(int number);
    /// The number of the scene last built, or -1 before the first load.
    int CurrentSceneNumber() const { return currentScene_; }
    /// How many times a scene has been built.
    int LoadCount() const { return loadCount_; }

    // --- Frame ---------------------------------------------------------------------------------

    /// Runs one frame of unscaledSeconds of real time. The frame, in this order (other comments
    /// refer to these numbers as "frame step N"):
    ///  1. input and widget events: the host samples input (Input::BeginFrame) and dispatches the
    ///     widget events (WidgetEvents::Dispatch) before it calls Frame;
    ///  2. start hooks: behaviours created in an earlier frame join the update order; the
    ///     systems' event point delivers what host services queued (advert events); then those
    ///     not started yet get OnStart, in creation order (objects created during this frame
    ///     start next frame);
    ///  3. physics: zero or more fixed steps, each followed by its contact callbacks (trigger
    ///     enter/stay/exit, collision enter);
    ///  4. updates: Update of every enabled behaviour on an active object, lower ExecutionOrder
    ///     first, then creation order;
    ///  5. sequences: timed sequences and delayed calls whose wait has elapsed resume;
    ///  6. animators: transitions are evaluated and the state behaviours' hooks run;
    ///  7. late updates: LateUpdate, in the order of step 4;
    ///  8. drawing: draw, when given, then the systems' end-of-frame work (audio);
    ///  9. removals: delayed removals that fell due are marked, then every marked object is
    ///     destroyed (OnDestroy; OnDisable ran when it was marked, as it went inactive);
    /// 10. scene load: a scene requested during the frame is built (the systems' SceneLoadPhase
    ///     runs between the removals and the builder).
    /// A hook that throws is logged and the frame goes on with the next one.
    void Frame(float unscaledSeconds, const std::function<void()>& draw = {});
    /// True while Frame runs.
    bool InFrame() const { return inFrame_; }

    // --- Services ------------------------------------------------------------------------------

    /// The clock.
    Time& Clock() { return time_; }
    const Time& Clock() const { return time_; }
    /// The uniform random source.
    Random& Rng() { return random_; }
    /// The console.
    Log& Logger() { return log_; }
    /// Timed sequences and delayed calls.
    SequenceRunner& Sequences() { return sequences_; }

    /// Hands the scene a host-owned service (preferences, input, adverts, ...); the host keeps it
    /// alive as long as the scene. Null removes it.
    template <class T>
    void SetService(T* service) {
        if (void** held = Keyed(services_, KeyOf<T>())) {
            *held = service;
        } else {
            services_.emplace_back(KeyOf<T>(), service);
        }
    }
    /// The service of type T, or null when the host gave none.
    template <class T>
    T* Service() const {
        void* const* held = Keyed(services_, KeyOf<T>());
        return held != nullptr ? static_cast<T*>(*held) : nullptr;
    }

    /// The scene-owned system of type T, created on first use with T(Scene&).
    template <class T>
    T& System() {
        if (T* existing = FindSystem<T>()) {
            return *existing;
        }
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        systemIndex_.emplace_back(KeyOf<T>(), &ref);
        systems_.push_back(std::move(system));
        return ref;
    }
    /// The system of type T if it exists yet, else null.
    template <class T>
    T* FindSystem() const {
        SceneSystem* const* held = Keyed(systemIndex_, KeyOf<T>());
        return held != nullptr ? static_cast<T*>(*held) : nullptr;
    }

    /// Looks up a live object by id; null once it was destroyed.
    GameObject* LiveObject(ObjectId id) const;

private:
    friend class GameObject;
    friend class Component;

    struct DelayedRemoval {
        ObjectId id;
        double dueAt;
    };

    std::vector<GameObject*> Roots(bool exceptPersistent) const;
    // The key of T among the services and systems.
    template <class T>
    static const void* KeyOf() {
        return &detail::typeKey<std::remove_cv_t<T>>;
    }
    // The value kept under key in a list of services or systems (const or not), or null.
    template <class List>
    static auto Keyed(List& list, const void* key) -> decltype(&list.front().second) {
        for (auto& entry : list) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    // The index's groups of components that are Ts.
    template <class T>
    const std::vector<const std::vector<Component*>*>& GroupsOf() const {
        static_assert(std::is_base_of_v<Component, T>, "only components are found by type");
        return componentIndex_.GroupsOf(typeid(T), [](Component& component) {
            return dynamic_cast<T*>(&component) != nullptr;
        });
    }
    static bool Findable(const Component& component, bool includeInactive) {
        const GameObject& object = component.Object();
        return includeInactive ? !object.IsBeingRemoved() : object.ActiveInHierarchy();
    }
    void RegisterComponent(Component& component);
    void NotifyActivity(GameObject& object, bool active);
    void NotifyComponent(Component& component, bool active);
    void RunOnCreate(const std::vector<Component*>& created);
    void MarkForRemoval(GameObject& object);
    void FlushRemovals();
    void BuildScene(int number);
    void MergeNewBehaviours();
    void StartPhase();
    void UpdatePhase(bool late);
    // Runs action; whatever it throws is logged, naming what ran and, when given, the component
    // whose hook it was or the system, and goes no further.
    template <class F>
    void Guard(const char* what, F&& action, const Component* owner = nullptr,
               const SceneSystem* system = nullptr);
    void ReportFailure(const char* what, const Component* owner, const SceneSystem* system,
                       const std::string& reason);

    Time time_;
    Random random_;
    Log log_;
    SequenceRunner sequences_{time_, log_};

    std::vector<std::unique_ptr<SceneSystem>> systems_;
    // Looked up many times a frame (a camera asks for the screen at every projection): a short
    // list compared by address beats a map ordered by type names.
    std::vector<std::pair<const void*, SceneSystem*>> systemIndex_;
    std::vector<std::pair<const void*, void*>> services_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> slots_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> freeSlots_;
    // Filled as components attach, emptied as they are destroyed; finding asks it, so it is
    // mutable (finding only learns which of its groups answer for a type).
    mutable ComponentIndex componentIndex_;

    std::vector<Behaviour*> updaters_;       // with an Update, in update order
    std::vector<Behaviour*> lateUpdaters_;   // with a LateUpdate, in update order
    std::vector<Behaviour*> newBehaviours_;  // join the update lists at the next frame
    std::vector<Behaviour*> unstarted_;      // creation order
    std::vector<std::vector<Component*>*> buildStack_;
    std::vector<GameObject*> removals_;
    std::vector<DelayedRemoval> delayedRemovals_;
    std::uint64_t nextCreationIndex_ = 1;

    std::map<int, SceneBuilder> builders_;
    int requestedScene_ = -1;
    int currentScene_ = -1;
    int loadCount_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
