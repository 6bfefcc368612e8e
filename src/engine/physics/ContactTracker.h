#pragma once

#include "engine/core/Handle.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class Collider2D;
class GameObject;
class Log;

/// Keeps the set of touching collider pairs and turns the physics engine's begin and end reports
/// into the behaviours' contact callbacks. Owned by PhysicsWorld; knows nothing of Box2D.
///
/// Reports are only stored when they arrive (during a step, or when a fixture is rebuilt); after
/// the step they are applied in order, so an end followed by a begin of the same pair (a fixture
/// rebuilt while touching) changes nothing. Each collider is known under an id that is never used
/// again once the collider stops taking part, so a re-enabled collider starts afresh.
///
/// Callbacks go to both sides of a pair, lower id first (stays come in no particular order): to the
/// enabled behaviours of each collider's object and, when it differs, of its body's object; never
/// to objects being removed. Stays go only to behaviours whose type overrides OnTriggerStay, so a
/// trigger pair where no side has one costs a glance at each side's components per step. They are
/// queued and delivered one at a time, each checked just before delivery (an enter or stay whose
/// pair has ended meanwhile is dropped), so callbacks may remove objects, change what is active or
/// enable colliders at will. An exception from a callback is logged and delivery goes on.
class ContactTracker {
public:
    /// Identity of a collider while it takes part; 0 is never used.
    using Id = std::uint64_t;

    /// Reports failing callbacks to log, which must outlive the tracker.
    explicit ContactTracker(Log& log) : log_(log) {}

    /// Makes collider known under a fresh id (never 0) and returns it.
    Id Register(Collider2D& collider);
    /// The collider stops taking part: every pair it is in ends now and both sides of each get
    /// OnTriggerExit (trigger pairs) at the next Flush; later reports about id are ignored.
    void Unregister(Id id);
    /// Stores a report that colliders a and b began (touching) or stopped touching; trigger when
    /// either is a trigger. Allowed at any time, also from inside a physics step.
    void Record(Id a, Id b, bool touching, bool trigger);
    /// After a physics step: applies the stored reports, queues enter and exit callbacks for the
    /// pairs that changed, then a stay callback for every touching trigger pair, and delivers.
    void FinishStep();
    /// Delivers every queued callback. A call made from inside a callback returns at once: the
    /// outer call delivers what was queued meanwhile.
    void Flush();

    /// True while the colliders known as a and b touch (as of the last step).
    bool Touching(Id a, Id b) const { return pairs_.contains(MakeKey(a, b)); }
    /// Number of touching pairs.
    int PairCount() const { return static_cast<int>(pairs_.size()); }

private:
    struct Key {
        Id low = 0;
        Id high = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<Id>()(key.low * 0x9E3779B97F4A7C15ull ^ key.high);
        }
    };
    struct Report {
        Key key;
        bool touching;
        bool trigger;
    };
    struct Pair {
        Collider2D* low = nullptr;  // live while the pair is: leaving ends a collider's pairs
        Collider2D* high = nullptr;
        bool trigger = false;
        bool lowEntered = false;  // the enter callback reached the lower id's side
        bool highEntered = false;
    };
    // The last report of one pair in a step, and where its first report stood.
    struct Change {
        std::size_t first;
        Report last;
    };
    enum class Kind { Enter, Stay, Exit };
    // One side's callback: self's object (and self's body's object, when another) hears of other.
    struct Callback {
        Kind kind;
        bool trigger;
        Key key;
        bool lowSide;
        Handle<Collider2D> self;
        Handle<Collider2D> other;
        Handle<GameObject> bodyObject;
    };

    static Key MakeKey(Id a, Id b) { return a < b ? Key{a, b} : Key{b, a}; }
    static bool HearsStays(const GameObject& object);
    static bool SideHearsStays(const Collider2D& collider);
    void SortReports();
    void Queue(Kind kind, bool trigger, Key key, bool lowSide);
    void Deliver(const Callback& callback);
    void Notify(GameObject& object, Kind kind, bool trigger, Collider2D& other);

    Log& log_;
    Id nextId_ = 1;
    std::unordered_map<Id, Collider2D*> live_;
    std::unordered_map<Key, Pair, KeyHash> pairs_;  // touching pairs
    std::vector<Report> reports_;
    // Scratch of FinishStep, kept to spare the allocations of every step.
    std::vector<std::size_t> reportOrder_;
    std::vector<Change> changes_;
    std::vector<Key> stayKeys_;
    std::vector<Behaviour*> listeners_;  // scratch for Notify, which never nests
    // Callbacks not yet delivered: those from queueHead_ on.
    std::vector<Callback> queue_;
    std::size_t queueHead_ = 0;
    bool flushing_ = false;
};

}  // namespace engine
