// The run's event queue: when what the actors post is read, relative to the frame's updates.
// Posts made between frames stand for the physics steps' contact callbacks, which run before the
// updates.
#include "game/run/RunEvents.h"

#include "engine/core/Engine.h"
#include "engine/platform/Headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game::RunEvent;
using game::RunEventKind;
using game::RunEvents;
using Journal = std::vector<std::string>;

// Journals its updates; onUpdate (when set) runs inside every Update.
class Updater : public engine::Behaviour {
public:
    Journal* journal = nullptr;
    int order = 0;
    std::function<void()> onUpdate;

    int ExecutionOrder() const override { return order; }
    void Update() override {
        journal->push_back(Object().name + ".update");
        if (onUpdate) {
            onUpdate();
        }
    }
};

std::string Read(const std::string& reader, const RunEvent& event) {
    return reader + " read " + std::to_string(event.count);
}

class RunEventsTest : public ::testing::Test {
protected:
    Journal journal;
    engine::Headless host;
    engine::Scene& scene = host.GetScene();
    RunEvents* events = nullptr;

    Updater& AddUpdater(const std::string& name, int order) {
        auto& updater = scene.CreateObject(name).AddComponent<Updater>();
        updater.journal = &journal;
        updater.order = order;
        return updater;
    }

    void SetUp() override {
        scene.Logger().SetEcho(false);
        // Created before the queue, and one ordered before every default behaviour: neither may
        // update before the hand-out.
        AddUpdater("early", -20);
        AddUpdater("plain", 0);
        engine::GameObject& interface = scene.CreateObject("Interface");
        events = &interface.AddComponent<RunEvents>();
        interface.AddComponent<game::RunEventsAfterUpdates>();
        events->AddReader([this](const RunEvent& e) { journal.push_back(Read("first", e)); });
        events->AddReader([this](const RunEvent& e) { journal.push_back(Read("second", e)); });
        host.Step();  // every behaviour started
        journal.clear();
    }
};

TEST_F(RunEventsTest, WhatWasPostedBeforeTheUpdatesIsReadFirstInPostingOrderByEveryReader) {
    // What a physics step's contact callbacks post is waiting when the updates begin.
    events->Post({RunEventKind::HeartLost, 2});
    events->Post({RunEventKind::HeartLost, 1});
    host.Step();
    const Journal expected = {"first read 2",  "second read 2", "first read 1",
                              "second read 1", "early.update",  "plain.update"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(events->Pending().empty());
    journal.clear();
    host.Step();
    EXPECT_EQ(journal, (Journal{"early.update", "plain.update"})) << "each event is read once";
}

TEST_F(RunEventsTest, WhatAnUpdateOrAReaderPostsIsReadAtTheEndOfTheSameFramesUpdates) {
    // The goal arrow's order: the last of the game's behaviours still updates before it.
    AddUpdater("last", 50);
    host.Step();
    struct Case {
        const char* poster;
        Journal frame;
    };
    const Case cases[] = {
        {"update",
         {"early.update", "plain.update", "last.update", "first read 0", "second read 0"}},
        {"reader",
         {"first read 3", "second read 3", "early.update", "plain.update", "last.update",
          "first read 0", "second read 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poster);
        RunEvents* queue = events;
        bool posted = false;
        const auto postOnce = [queue, &posted] {
            if (!posted) {
                posted = true;
                queue->Post({RunEventKind::HeartLost, 0});
            }
        };
        Updater& plain = *scene.Find("plain")->GetComponent<Updater>();
        if (std::string(c.poster) == "update") {
            plain.onUpdate = postOnce;
        } else {
            events->AddReader([postOnce](const RunEvent& e) {
                if (e.count == 3) {
                    postOnce();
                }
            });
            events->Post({RunEventKind::HeartLost, 3});
        }
        journal.clear();
        host.Step();
        EXPECT_EQ(journal, c.frame);
        journal.clear();
        host.Step();
        EXPECT_EQ(journal, (Journal{"early.update", "plain.update", "last.update"}))
            << "each event is read once";
        plain.onUpdate = nullptr;
    }
}

}  // namespace
