#include "game/scene/HeroTemplate.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/Player.h"
#include "game/actors/StrikeArea.h"
#include "game/scene/Layers.h"

#include <memory>
#include <string>

namespace game {
namespace {

// One sprite part of a body, as the right body has it; the left body negates x.
struct Part {
    // Also the name the clips below use to address the part ("Hand", "Torso" and so on), so
    // renaming a part means renaming it in the clips too.
    const char* name;
    const char* sprite;
    // Measured from the parent object: the body for kBodyParts, the hand for the sword and the
    // bone, the head for the eye.
    engine::Vec2 offset;
    // Sprite order within the hero, independent of the position in the table: the hand (9) covers
    // the sword or bone (8), which covers the eye (7) and the head (6), down to the shadow (0).
    int order;
};

// Direct children of a body in index order (the hand and the head get children of their own).
constexpr Part kBodyParts[] = {
    {"LegBack", "hero/leg_back", {-0.043f, 0.156f}, 3},
    {"ArmBack", "hero/arm_back", {-0.078f, 0.359f}, 2},
    {"LegFront", "hero/leg_front", {0.043f, 0.156f}, 4},
    {"Torso", "hero/torso", {0.0f, 0.258f}, 5},
    {"Cape", "hero/cape", {-0.031f, 0.383f}, 1},
    {"Hand", "hero/hand", {0.078f, 0.359f}, 9},
    {"Head", "hero/head", {0.008f, 0.406f}, 6},
    {"Shadow", "world/shadow", {0.0f, 0.0f}, 0},
};
// Sword and bone share one offset and order because they occupy the same place in the hand.
constexpr Part kSword = {"Sword", "hero/sword", {0.035f, -0.133f}, 8};
constexpr Part kBone = {"Bone", "hero/bone", {0.035f, -0.133f}, 8};
// On the right body the eye ends up at x 0.008 + 0.125 = 0.133 and y 0.406 + 0.180 = 0.586; on the
// left body x is -0.133.
constexpr Part kEye = {"Eye", "hero/eye", {0.125f, 0.180f}, 7};

// Creates one part under parent and returns it, so that the caller can hang further parts on it.
// Nested parts need the same mirrored flag as their parent.
engine::GameObject& AddPart(engine::GameObject& parent, const Part& part, bool mirrored) {
    engine::GameObject& object = parent.GetScene().CreateObject(part.name, &parent);
    object.transform.localPosition = {mirrored ? -part.offset.x : part.offset.x, part.offset.y,
                                      0.0f};
    engine::SpriteRenderer& sprite =
        object.AddComponent<engine::SpriteRenderer>(part.sprite, part.order);
    // The flip turns only this picture and moves no children, which is why the x offset is negated
    // separately at each level of the tree.
    sprite.flipX = mirrored;
    return object;
}

// The blow: the hand winds back, slashes forward and holds the sword out for a moment at the hit
// before it comes back to rest. The pose then rests until the strike parameter is reset.
std::shared_ptr<const engine::AnimationClip> StrikeClip(bool mirrored) {
    // Mirroring reverses z rotations and x shifts but leaves y shifts alone, so only the first two
    // are multiplied by side.
    const float side = mirrored ? -1.0f : 1.0f;
    auto strike = std::make_shared<engine::AnimationClip>("Strike", 0.32f, false);
    // On the right body the hand goes to -35 degrees by 0.05 s, sweeps 135 degrees in the next
    // 0.06 s, and stays at 100 until 0.19 s. On the left body the angles are 35 and -100.
    strike->AddRotationZ("Hand", {{0.0f, 0.0f},
                                  {0.05f, -35.0f * side},
                                  {0.11f, 100.0f * side},
                                  {0.19f, 100.0f * side},
                                  {0.32f, 0.0f}});
    strike->AddRotationZ("ArmBack", {{0.0f, 0.0f}, {0.11f, -20.0f * side}, {0.32f, 0.0f}});
    // Torso and head get identical keys, so the head does not slide off the torso during the
    // lunge. A change to one belongs in the other as well.
    strike->AddPositionOffset("Torso", {{0.0f, {0.0f, 0.0f, 0.0f}},
                                        {0.11f, {0.03f * side, -0.01f, 0.0f}},
                                        {0.19f, {0.03f * side, -0.01f, 0.0f}},
                                        {0.32f, {0.0f, 0.0f, 0.0f}}});
    strike->AddPositionOffset("Head", {{0.0f, {0.0f, 0.0f, 0.0f}},
                                       {0.11f, {0.03f * side, -0.01f, 0.0f}},
                                       {0.19f, {0.03f * side, -0.01f, 0.0f}},
                                       {0.32f, {0.0f, 0.0f, 0.0f}}});
    return strike;
}

// Idle and walking, switched by the body's walking parameter, and the strike, which its strike
// parameter starts from either and which ends when the parameter is reset.
std::shared_ptr<const engine::AnimatorController> WalkingController(const std::string& parameter,
                                                                    const std::string& strike,
                                                                    bool mirrored) {
    auto controller = std::make_shared<engine::AnimatorController>("Hero " + parameter);
    // Both names come from the caller and differ between the two bodies, so each body can be
    // driven without affecting the other.
    controller->AddBool(parameter, false);
    controller->AddBool(strike, false);
    // Idle has no clip; it is the plain rest pose.
    controller->AddState("Idle");
    const float swing = mirrored ? -24.0f : 24.0f;
    auto walk = std::make_shared<engine::AnimationClip>("Walk", 0.5f, true);
    // The legs swing in opposite phase. The first and last keys of each track are equal, so the
    // looping clip has no jump at 0.5 s.
    walk->AddRotationZ("LegFront", {{0.0f, swing}, {0.25f, -swing}, {0.5f, swing}});
    walk->AddRotationZ("LegBack", {{0.0f, -swing}, {0.25f, swing}, {0.5f, -swing}});
    // Arms swing half as far as the legs and against them: at time 0 on the right body the front
    // leg is at 24 degrees, the hand at -12, the back leg at -24 and the back arm at 12.
    walk->AddRotationZ("Hand",
                       {{0.0f, -0.5f * swing}, {0.25f, 0.5f * swing}, {0.5f, -0.5f * swing}});
    walk->AddRotationZ("ArmBack",
                       {{0.0f, 0.5f * swing}, {0.25f, -0.5f * swing}, {0.5f, 0.5f * swing}});
    // Two bobs per cycle, highest at 0.125 s and 0.375 s, when the legs pass each other at angle
    // 0. The shift is vertical, so it needs no mirroring.
    walk->AddPositionOffset("Torso", {{0.0f, {0.0f, 0.0f, 0.0f}},
                                      {0.125f, {0.0f, 0.02f, 0.0f}},
                                      {0.25f, {0.0f, 0.0f, 0.0f}},
                                      {0.375f, {0.0f, 0.02f, 0.0f}},
                                      {0.5f, {0.0f, 0.0f, 0.0f}}});
    controller->AddState("Walk", walk);
    controller->AddState("Strike", StrikeClip(mirrored));
    controller->AddTransition("Idle", "Strike").When(strike, true);
    controller->AddTransition("Walk", "Strike").When(strike, true);
    // After a blow made while walking, both transitions out of Strike match; the one to Walk
    // carries the extra condition and is added first, so keep it ahead of the one to Idle.
    controller->AddTransition("Strike", "Walk").When(strike, false).When(parameter, true);
    controller->AddTransition("Strike", "Idle").When(strike, false);
    controller->AddTransition("Idle", "Walk").When(parameter, true);
    controller->AddTransition("Walk", "Idle").When(parameter, false);
    return controller;
}

// The root's controller: "PellikHit" squashes the hero briefly when spit hits it.
std::shared_ptr<const engine::AnimatorController> HitController() {
    auto controller = std::make_shared<engine::AnimatorController>("Hero");
    controller->AddState("Default");
    auto hit = std::make_shared<engine::AnimationClip>("PellikHit", 0.4f, false);
    // Wide and flat first (1.15 by 0.85), then a smaller rebound (0.9 by 1.1), ending at the
    // normal scale so that leaving the state causes no jump.
    hit->AddScale("", {{0.0f, {1.0f, 1.0f, 1.0f}},
                       {0.1f, {1.15f, 0.85f, 1.0f}},
                       {0.2f, {0.9f, 1.1f, 1.0f}},
                       {0.4f, {1.0f, 1.0f, 1.0f}}});
    controller->AddState("PellikHit", hit);
    // No transition leads into PellikHit, so it has to be started from outside by its state name.
    // It returns by itself once the clip has played through.
    controller->AddTransition("PellikHit", "Default").WithExitTime(1.0f);
    return controller;
}

engine::GameObject& AddBody(engine::GameObject& root, const char* name, bool mirrored,
                            engine::AudioSource& strikeSound) {
    engine::GameObject& body = root.GetScene().CreateObject(name, &root);
    body.AddComponent<engine::Animator>(WalkingController(mirrored ? "walkingLeft" : "walkingRight",
                                                          mirrored ? "strikeLeft" : "strikeRight",
                                                          mirrored));
    for (const Part& part : kBodyParts) {
        engine::GameObject& object = AddPart(body, part, mirrored);
        if (object.SiblingIndex() == HeroTemplate::kHand) {
            AddPart(object, kSword, mirrored).SetActive(false);
            AddPart(object, kBone, mirrored).SetActive(false);
        } else if (object.SiblingIndex() == HeroTemplate::kHead) {
            AddPart(object, kEye, mirrored);
        }
    }
    // The strike zone stays inactive until every rainbow glass is collected.
    engine::GameObject& strike = root.GetScene().CreateObject("StrikeArea", &body);
    strike.layer = Layers::kHeroStrike;
    engine::BoxCollider2D& zone = strike.AddComponent<engine::BoxCollider2D>();
    zone.isTrigger = true;
    // From behind the back to the sword's reach in front, and from under the feet to the top of
    // the head: an enemy pressed against the hero from any side is inside, as is one the hero
    // seems to stand on.
    const float side = mirrored ? -1.0f : 1.0f;
    constexpr float front = HeroTemplate::kStrikeFront;
    constexpr float back = HeroTemplate::kStrikeBack;
    constexpr float top = HeroTemplate::kStrikeTop;
    constexpr float bottom = HeroTemplate::kStrikeBottom;
    zone.size = {front + back, top + bottom};
    zone.offset = {0.5f * (front - back) * side, 0.5f * (top - bottom)};
    strike.AddComponent<StrikeArea>().audioSource = &strikeSound;
    strike.SetActive(false);
    return body;
}

}  // namespace

engine::Template HeroTemplate::Hero() {
    return [](engine::GameObject& root) {
        root.name = "Player";
        root.tag = "Player";
        root.layer = Layers::kHero;
        engine::RigidBody2D& body = root.AddComponent<engine::RigidBody2D>();
        body.bodyType = engine::BodyType::Dynamic;
        // The joysticks move the hero; a shove from a walking enemy or the dog dies out at once
        // instead of sending it drifting.
        body.linearDrag = 20.0f;
        engine::CircleCollider2D& feet = root.AddComponent<engine::CircleCollider2D>();
        // Centred on the hero's point, which the field probe reads: a body that small, set off
        // from the point, would let the hero stand on the top edge of an obstacle with its point
        // in the obstacle's field.
        feet.radius = kFeetRadius;
        engine::AudioSource& steps = root.AddComponent<engine::AudioSource>();
        steps.loop = true;
        root.AddComponent<engine::Animator>(HitController());
        // The hero draws as one piece: another actor on its field goes wholly in front or behind.
        root.AddComponent<engine::SortingGroup>();

        // The strike sounds play outside the bodies, which turning hides.
        engine::GameObject& strikeSound = root.GetScene().CreateObject("StrikeSound");
        engine::AudioSource& strikeSource = strikeSound.AddComponent<engine::AudioSource>();
        engine::GameObject& left = AddBody(root, "PlayerLeft", true, strikeSource);
        engine::GameObject& right = AddBody(root, "PlayerRight", false, strikeSource);
        engine::GameObject& detector = root.GetScene().CreateObject("FieldDetector", &root);
        strikeSound.SetParent(&root, false);

        Player& player = root.AddComponent<Player>();
        player.playerLeft = &left;
        player.playerRight = &right;
        player.playerLeftTransform = &left;
        player.playerRightTransform = &right;
        player.fieldDetector = &detector;
    };
}

}  // namespace game
