#include "engine/physics/ContactTracker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>
#include <utility>

namespace engine {

ContactTracker::Id ContactTracker::Register(Collider2D& collider) {
    const Id id = nextId_++;
    live_[id] = &collider;
    return id;
}

void ContactTracker::Unregister(Id id) {
    if (!live_.contains(id)) {
        return;
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.low != id && it->first.high != id) {
            ++it;
            continue;
        }
        const Pair pair = it->second;
        if (pair.trigger && pair.lowEntered) {
            Queue(Kind::Exit, true, it->first, true);
        }
        if (pair.trigger && pair.highEntered) {
            Queue(Kind::Exit, true, it->first, false);
        }
        it = pairs_.erase(it);
    }
    live_.erase(id);
}

void ContactTracker::Record(Id a, Id b, bool touching, bool trigger) {
    if (a == 0 || b == 0 || a == b) {
        return;
    }
    reports_.push_back({MakeKey(a, b), touching, trigger});
}

void ContactTracker::SortReports() {
    // Groups the reports by pair (stable within a pair), then lists each pair's last report in
    // the order pairs were first reported. Sorting member scratch needs no allocation once the
    // vectors have grown, unlike a map of the pairs seen.
    reportOrder_.clear();
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        reportOrder_.push_back(i);
    }
    std::sort(reportOrder_.begin(), reportOrder_.end(), [this](std::size_t a, std::size_t b) {
        const Key& ka = reports_[a].key;
        const Key& kb = reports_[b].key;
        return ka != kb ? ka < kb : a < b;
    });
    changes_.clear();
    for (std::size_t i = 0; i < reportOrder_.size();) {
        std::size_t j = i;
        while (j + 1 < reportOrder_.size() &&
               reports_[reportOrder_[j + 1]].key == reports_[reportOrder_[i]].key) {
            ++j;
        }
        changes_.push_back({reportOrder_[i], reports_[reportOrder_[j]]});
        i = j + 1;
    }
    std::sort(changes_.begin(), changes_.end(),
              [](const Change& a, const Change& b) { return a.first < b.first; });
    reports_.clear();
}

bool ContactTracker::HearsStays(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if ((component->frameHooks_ & Component::kTriggerStayHook) != 0) {
            return true;
        }
    }
    return false;
}

bool ContactTracker::SideHearsStays(const Collider2D& collider) {
    const GameObject& object = collider.Object();
    if (HearsStays(object)) {
        return true;
    }
    const RigidBody2D* body = collider.AttachedBody();
    return body != nullptr && &body->Object() != &object && HearsStays(body->Object());
}

void ContactTracker::FinishStep() {
    assert(!flushing_ && "a physics step from inside a contact callback");
    // Only the last report of each pair counts, in the order pairs were first reported.
    SortReports();
    for (const Change& change : changes_) {
        const Report& report = change.last;
        const Key key = report.key;
        auto low = live_.find(key.low);
        auto high = live_.find(key.high);
        if (low == live_.end() || high == live_.end()) {
            continue;
        }
        auto it = pairs_.find(key);
        if (report.touching && it == pairs_.end()) {
            pairs_.emplace(key, Pair{low->second, high->second, report.trigger, false, false});
            Queue(Kind::Enter, report.trigger, key, true);
            Queue(Kind::Enter, report.trigger, key, false);
        } else if (!report.touching && it != pairs_.end()) {
            const Pair pair = it->second;
            pairs_.erase(it);
            if (pair.trigger && pair.lowEntered) {
                Queue(Kind::Exit, true, key, true);
            }
            if (pair.trigger && pair.highEntered) {
                Queue(Kind::Exit, true, key, false);
            }
        }
    }
    Flush();

    // Stays go out straight from the pair set (there are many, and each is checked as it goes);
    // exits caused meanwhile wait in the queue until every stay is done. A pair that no side
    // listens to is passed over here; which side listens is looked at again on delivery.
    stayKeys_.clear();
    for (const auto& [key, pair] : pairs_) {
        if (pair.trigger && (SideHearsStays(*pair.low) || SideHearsStays(*pair.high))) {
            stayKeys_.push_back(key);
        }
    }
    flushing_ = true;
    for (const Key& key : stayKeys_) {
        for (const bool lowSide : {true, false}) {
            auto it = pairs_.find(key);
            if (it == pairs_.end()) {
                break;
            }
            const Pair& pair = it->second;
            if (!(lowSide ? pair.lowEntered : pair.highEntered)) {
                continue;
            }
            Collider2D& self = *(lowSide ? pair.low : pair.high);
            Collider2D& other = *(lowSide ? pair.high : pair.low);
            RigidBody2D* body = self.AttachedBody();
            GameObject* bodyObject =
                body != nullptr && &body->Object() != &self.Object() ? &body->Object() : nullptr;
            Notify(self.Object(), Kind::Stay, true, other);
            if (bodyObject != nullptr) {
                Notify(*bodyObject, Kind::Stay, true, other);
            }
        }
    }
    flushing_ = false;
    Flush();
}

void ContactTracker::Queue(Kind kind, bool trigger, Key key, bool lowSide) {
    Collider2D* self = live_.at(lowSide ? key.low : key.high);
    Collider2D* other = live_.at(lowSide ? key.high : key.low);
    // The body is taken now: a collider that is leaving is detached before its exits go out.
    Handle<GameObject> bodyObject;
    if (RigidBody2D* body = self->AttachedBody();
        body != nullptr && &body->Object() != &self->Object()) {
        bodyObject.Reset(&body->Object());
    }
    queue_.push_back({kind, trigger, key, lowSide, Handle<Collider2D>(self),
                      Handle<Collider2D>(other), bodyObject});
}

void ContactTracker::Flush() {
    if (flushing_) {
        return;
    }
    flushing_ = true;
    while (queueHead_ < queue_.size()) {
        // A copy: callbacks may queue more, which can move the vector.
        const Callback callback = queue_[queueHead_++];
        Deliver(callback);
    }
    queue_.clear();
    queueHead_ = 0;
    flushing_ = false;
}

void ContactTracker::Deliver(const Callback& callback) {
    Collider2D* self = callback.self.Get();
    Collider2D* other = callback.other.Get();
    if (self == nullptr || other == nullptr) {
        return;
    }
    if (callback.kind == Kind::Enter) {
        // An enter counts only while the pair still touches; a pair ended meanwhile has already
        // queued exits for the sides it reached.
        auto it = pairs_.find(callback.key);
        if (it == pairs_.end()) {
            return;
        }
        (callback.lowSide ? it->second.lowEntered : it->second.highEntered) = true;
    }
    Notify(self->Object(), callback.kind, callback.trigger, *other);
    if (GameObject* bodyObject = callback.bodyObject.Get()) {
        Notify(*bodyObject, callback.kind, callback.trigger, *other);
    }
}

void ContactTracker::Notify(GameObject& object, Kind kind, bool trigger, Collider2D& other) {
    // A callback may add components to the object: work on a copy of the list.
    listeners_.clear();
    for (const auto& component : object.Components()) {
        if (kind == Kind::Stay && (component->frameHooks_ & Component::kTriggerStayHook) == 0) {
            continue;
        }
        if (auto* behaviour = component->AsBehaviour()) {
            listeners_.push_back(behaviour);
        }
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        Behaviour* behaviour = listeners_[i];
        if (object.IsBeingRemoved()) {
            return;
        }
        if (!behaviour->Enabled()) {
            continue;
        }
        try {
            switch (kind) {
                case Kind::Enter:
                    if (trigger) {
                        behaviour->OnTriggerEnter(other);
                    } else {
                        behaviour->OnCollisionEnter(other);
                    }
                    break;
                case Kind::Stay:
                    behaviour->OnTriggerStay(other);
                    break;
                case Kind::Exit:
                    behaviour->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& e) {
            log_.Error("a contact callback on \"" + object.name + "\" failed: " + e.what());
        } catch (...) {
            log_.Error("a contact callback on \"" + object.name +
                       "\" failed: it threw something that is not a std::exception");
        }
    }
}

}  // namespace engine
