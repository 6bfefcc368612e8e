// Sprite groups in the drawing: a group's sprites draw together, placed among the other sprites
// by their lowest order, and groups of one order by their height in the world.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using engine::GameObject;
using engine::Renderer;
using engine::Scene;
using engine::SortingGroup;
using engine::SpriteRenderer;

// A scene of named sprites, read back as the names in drawing order.
struct Drawing {
    Scene scene;

    // A root object named name at height y, with a group when grouped, and a child sprite per
    // order, named name followed by the order.
    GameObject& Piece(const std::string& name, float y, bool grouped,
                      std::initializer_list<int> orders) {
        GameObject& root = scene.CreateObject(name);
        root.transform.localPosition = {0.0f, y, 0.0f};
        if (grouped) {
            root.AddComponent<SortingGroup>();
        }
        for (int order : orders) {
            Sprite(name + std::to_string(order), order, &root);
        }
        return root;
    }
    GameObject& Sprite(const std::string& name, int order, GameObject* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        object.AddComponent<SpriteRenderer>("sprite", order);
        return object;
    }
    // The names of the drawn sprites, back to front, joined by spaces.
    std::string Drawn() {
        std::string names;
        for (const SpriteRenderer* sprite : Renderer::WorldSpritesInDrawOrder(scene)) {
            names += (names.empty() ? "" : " ") + sprite->Object().name;
        }
        return names;
    }
};

TEST(SortingGroupTest, WithoutGroupsSpritesDrawByOrderThenCreation) {
    Drawing d;
    d.Sprite("c", 5);
    d.Sprite("a", 1);
    d.Sprite("b", 5);
    d.Piece("p", 0.0f, false, {3, 7});
    EXPECT_EQ(d.Drawn(), "a p3 c b p7");
}

TEST(SortingGroupTest, TwoGroupsOfInterleavedOrdersDrawOneAfterTheOther) {
    struct Case {
        const char* what;
        float yOfP;
        float yOfQ;
        int lowestOfQ;
        const char* drawn;
    };
    for (const Case& c : {
             Case{"one lowest order, q lower in the world", 0.0f, -0.5f, 10,
                  "p10 p15 p19 q10 q13 q17"},
             Case{"one lowest order, p lower in the world", -0.5f, 0.0f, 10,
                  "q10 q13 q17 p10 p15 p19"},
             Case{"one lowest order and one height: creation", 0.0f, 0.0f, 10,
                  "p10 p15 p19 q10 q13 q17"},
             Case{"q's lowest order is lower, whatever the heights", -0.5f, 0.0f, 9,
                  "q9 q13 q17 p10 p15 p19"},
         }) {
        SCOPED_TRACE(c.what);
        Drawing d;
        d.Piece("p", c.yOfP, true, {15, 10, 19});
        d.Piece("q", c.yOfQ, true, {c.lowestOfQ, 17, 13});
        EXPECT_EQ(d.Drawn(), c.drawn);
    }
}

TEST(SortingGroupTest, LoneSpritesGoBehindOrInFrontOfTheWholeGroup) {
    Drawing d;
    d.Sprite("before", 9);
    d.Sprite("tie", 10);
    d.Sprite("inside", 12);
    d.Sprite("after", 20);
    d.Piece("p", 0.0f, true, {15, 10, 19});
    EXPECT_EQ(d.Drawn(), "before tie p10 p15 p19 inside after")
        << "a lone sprite at the group's lowest order draws behind it; one between its orders "
           "draws after it";
}

TEST(SortingGroupTest, AGroupTakesItsWholeTreeUntilAGroupInsideIt) {
    Drawing d;
    GameObject& p = d.Piece("p", 0.0f, true, {10, 30});
    // A grandchild belongs to p; a child with a group of its own is a piece of its own.
    d.Sprite("p20", 20, p.Child(0));
    GameObject& inner = d.Sprite("inner25", 25, &p);
    inner.AddComponent<SortingGroup>();
    d.Sprite("q12", 12);
    EXPECT_EQ(d.Drawn(), "p10 p20 p30 q12 inner25");
}

TEST(SortingGroupTest, ADisabledGroupOrAHiddenSpriteTakesNoPart) {
    Drawing d;
    GameObject& p = d.Piece("p", 0.0f, true, {5, 15});
    d.Sprite("lone", 10);
    p.GetComponent<SortingGroup>()->SetEnabled(false);
    EXPECT_EQ(d.Drawn(), "p5 lone p15");
    p.GetComponent<SortingGroup>()->SetEnabled(true);
    EXPECT_EQ(d.Drawn(), "p5 p15 lone");
    // A hidden sprite does not hold the group back.
    p.Child(0)->SetActive(false);
    EXPECT_EQ(d.Drawn(), "lone p15");
}

}  // namespace
