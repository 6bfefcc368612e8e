#include "game/run/RunEvents.h"

#include "engine/core/GameObject.h"

#include <utility>

namespace game {

void RunEvents::Post(const RunEvent& event) {
    pending_.push_back(event);
}

void RunEvents::AddReader(Reader reader) {
    readers_.push_back(std::move(reader));
}

void RunEvents::HandOut() {
    // Taken out first: a reader that posts queues for the next hand-out instead of growing the
    // list being read.
    std::vector<RunEvent> events;
    events.swap(pending_);
    for (const RunEvent& event : events) {
        for (const Reader& reader : readers_) {
            reader(event);
        }
    }
}

void RunEvents::Update() {
    HandOut();
}

void RunEventsAfterUpdates::Update() {
    if (RunEvents* events = Object().GetComponent<RunEvents>()) {
        events->HandOut();
    }
}

}  // namespace game
