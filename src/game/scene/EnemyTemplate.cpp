/*
 * Builds the enemy and its spit as templates, functions that furnish a bare root object when a
 * copy is spawned. The spit template is made first, because the controller hands it to the
 * shooting state; the controller is then captured by the enemy template, so all copies share one.
 * Animation clips find their targets by child name and game code finds children by index, so both
 * the names in the parts table and the order in which children are created are part of the
 * contract. The root is scaled by the field diameter, which lets the offsets and radii below it be
 * written in fields.
 */
#include "game/scene/EnemyTemplate.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/ChaseBehaviour.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemyZone.h"
#include "game/actors/FleeBehaviour.h"
#include "game/actors/IdleBehaviour.h"
#include "game/actors/PatrolBehaviour.h"
#include "game/actors/ShootingBehaviour.h"
#include "game/actors/Spit.h"
#include "game/scene/EffectTemplates.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"
#include "game/scene/Layers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::AnimationKey;
using engine::FloatKey;
using engine::Vec3;

// One drawn piece of the enemy. The offset is in the root's local units, the order ranks the piece
// against its siblings, and mirrored flips the picture so that one foot or arm drawing serves both
// sides.
struct Part {
    const char* name;
    const char* sprite;
    engine::Vec2 offset;
    int order;
    bool mirrored;
};

// Children 0 to 6 in index order; the catalogue's offsets from the foot and template orders.
constexpr Part kParts[] = {
    {"Mouth", "enemy/mouth_closed", {0.0f, 0.242f}, 5, false},
    {"Body", "enemy/body", {0.0f, 0.312f}, 2, false},
    {"Eyes", "enemy/eyes_calm", {0.0f, 0.406f}, 4, false},
    {"FootLeft", "enemy/foot", {-0.125f, 0.035f}, 1, false},
    {"FootRight", "enemy/foot", {0.125f, 0.035f}, 1, true},
    {"ArmLeft", "enemy/arm", {-0.258f, 0.305f}, 3, false},
    {"ArmRight", "enemy/arm", {0.258f, 0.305f}, 3, true},
};

// A loop of keys on one number; times in seconds.
std::vector<FloatKey> Swing(float period, float amplitude) {
    // The first and last keys are equal, so a looping clip shows no jump as long as period is the
    // clip's length. A negative amplitude gives the opposite phase: Swing(2, -6) runs -6, 6, -6.
    return {{0.0f, amplitude}, {0.5f * period, -amplitude}, {period, amplitude}};
}

// A bob: rest, up by lift at each half period, rest.
std::vector<AnimationKey> Bob(float period, float lift, float sideways = 0.0f) {
    // Two lifts fit in one period, one for each step, and the sideways shift changes sign between
    // them. Bob(0.8, 0.02, 0.01) is at (0.01, 0.02) after 0.2 s, at rest after 0.4 s and at
    // (-0.01, 0.02) after 0.6 s.
    return {{0.0f, {0.0f, 0.0f, 0.0f}},
            {0.25f * period, {sideways, lift, 0.0f}},
            {0.5f * period, {0.0f, 0.0f, 0.0f}},
            {0.75f * period, {-sideways, lift, 0.0f}},
            {period, {0.0f, 0.0f, 0.0f}}};
}

// The upper parts (body, eyes, mouth, arms) move together so the enemy keeps its shape.
void MoveUpperBody(engine::AnimationClip& clip, const std::vector<AnimationKey>& keys) {
    // These names must match the parts table. The feet are left out because a walking clip gives
    // them steps of their own.
    for (const char* part : {"Body", "Eyes", "Mouth", "ArmLeft", "ArmRight"}) {
        clip.AddPositionOffset(part, keys);
    }
}

// Idle: slow breathing, calm half-closed eyes, mouth shut.
std::shared_ptr<engine::AnimationClip> IdleClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Idle", 2.0f, true);
    // The body widens by 3% while it flattens by 3%, so it seems to keep its volume as it
    // breathes.
    clip->AddScale(
        "Body",
        {{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {1.03f, 0.97f, 1.0f}}, {2.0f, {1.0f, 1.0f, 1.0f}}});
    clip->AddPositionOffset(
        "Eyes",
        {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, -0.01f, 0.0f}}, {2.0f, {0.0f, 0.0f, 0.0f}}});
    // The arms get opposite signs because they are mirror images: both move outward together and
    // inward together.
    clip->AddRotationZ("ArmLeft", Swing(2.0f, 6.0f));
    clip->AddRotationZ("ArmRight", Swing(2.0f, -6.0f));
    clip->AddSpriteFrames("Eyes", {{0.0f, "enemy/eyes_calm"}});
    clip->AddSpriteFrames("Mouth", {{0.0f, "enemy/mouth_closed"}});
    return clip;
}

// Patrol: an unhurried waddle, eyes open and looking ahead.
std::shared_ptr<engine::AnimationClip> PatrolClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Patrol", 0.8f, true);
    // Bob and swing use the clip's own length of 0.8 s as their period. The body is highest at 0.2
    // and 0.6 s, between the foot lifts at 0, 0.4 and 0.8 s.
    MoveUpperBody(*clip, Bob(0.8f, 0.02f, 0.01f));
    clip->AddRotationZ("Body", Swing(0.8f, 4.0f));
    // The feet take turns: the left is up at 0 and 0.8 s, the right at 0.4 s. The left foot's
    // equal end keys keep the loop seamless although it starts raised.
    clip->AddPositionOffset(
        "FootLeft",
        {{0.0f, {0.0f, 0.03f, 0.0f}}, {0.4f, {0.0f, 0.0f, 0.0f}}, {0.8f, {0.0f, 0.03f, 0.0f}}});
    clip->AddPositionOffset(
        "FootRight",
        {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.4f, {0.0f, 0.03f, 0.0f}}, {0.8f, {0.0f, 0.0f, 0.0f}}});
    clip->AddSpriteFrames("Eyes", {{0.0f, "enemy/eyes_look"}});
    clip->AddSpriteFrames("Mouth", {{0.0f, "enemy/mouth_closed"}});
    return clip;
}

// Chase: a fast, low stomp leaning forward, angry brows, mouth open, arms raised.
std::shared_ptr<engine::AnimationClip> ChaseClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Chase", 0.4f, true);
    MoveUpperBody(*clip, Bob(0.4f, 0.03f));
    // The body is squashed at the ends of the loop and stretched in the middle, 0.2 s, which is
    // also when the bob passes through its rest height.
    clip->AddScale(
        "Body",
        {{0.0f, {1.05f, 0.95f, 1.0f}}, {0.2f, {0.98f, 1.03f, 1.0f}}, {0.4f, {1.05f, 0.95f, 1.0f}}});
    clip->AddRotationZ("ArmLeft", {{0.0f, -40.0f}, {0.2f, -55.0f}, {0.4f, -40.0f}});
    clip->AddRotationZ("ArmRight", {{0.0f, 40.0f}, {0.2f, 55.0f}, {0.4f, 40.0f}});
    clip->AddPositionOffset(
        "FootLeft",
        {{0.0f, {0.0f, 0.04f, 0.0f}}, {0.2f, {0.0f, 0.0f, 0.0f}}, {0.4f, {0.0f, 0.04f, 0.0f}}});
    clip->AddPositionOffset(
        "FootRight",
        {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.2f, {0.0f, 0.04f, 0.0f}}, {0.4f, {0.0f, 0.0f, 0.0f}}});
    clip->AddSpriteFrames("Eyes", {{0.0f, "enemy/eyes"}});
    clip->AddSpriteFrames("Mouth", {{0.0f, "enemy/mouth"}});
    return clip;
}

// Flight: a quick hop with the arms thrown up, wide scared eyes and a wobbling mouth.
std::shared_ptr<engine::AnimationClip> FleeClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Flee", 0.3f, true);
    // Written out rather than taken from Bob, which would rise twice in a period; here there is a
    // single hop for each loop, peaking at 0.15 s.
    MoveUpperBody(
        *clip,
        {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.15f, {0.0f, 0.06f, 0.0f}}, {0.3f, {0.0f, 0.0f, 0.0f}}});
    clip->AddScale(
        "Body",
        {{0.0f, {0.94f, 1.06f, 1.0f}}, {0.15f, {1.0f, 1.0f, 1.0f}}, {0.3f, {0.94f, 1.06f, 1.0f}}});
    clip->AddRotationZ("ArmLeft", {{0.0f, -110.0f}, {0.15f, -130.0f}, {0.3f, -110.0f}});
    clip->AddRotationZ("ArmRight", {{0.0f, 110.0f}, {0.15f, 130.0f}, {0.3f, 110.0f}});
    clip->AddSpriteFrames("Eyes", {{0.0f, "enemy/eyes_scared"}});
    clip->AddSpriteFrames("Mouth", {{0.0f, "enemy/mouth_wobble"}});
    return clip;
}

// Shooting: one cycle a second, timed so that the body puffs up and leans back in the wind-up and
// snaps forward at the moment the spit leaves (startTime after entering, then every second).
std::shared_ptr<engine::AnimationClip> ShootClip(float startTime) {
    // The clip is as long as the interval between shots, so once the first release lines up, each
    // later loop stays in step with the spits.
    auto clip =
        std::make_shared<engine::AnimationClip>("Shoot", ShootingBehaviour::kInterval, true);
    // The clip's time runs from entering the state: the release lands at startTime mod 1.
    const float release = startTime - static_cast<float>(static_cast<int>(startTime));
    // The wind-up takes 0.35 s, or less when the release comes sooner than that, since a key
    // cannot lie before the clip's start. A startTime of 1.5 gives release 0.5, windUp 0.15 and
    // after 0.65.
    const float windUp = std::max(release - 0.35f, 0.0f);
    const float after = release + 0.15f;
    auto cycle = [&](Vec3 rest, Vec3 loaded, Vec3 fired) {
        // Keys must stay within the clip; a release late in the cycle wraps its follow-through.
        std::vector<AnimationKey> keys{{0.0f, rest}, {windUp, rest}, {release, loaded}};
        // The recoil fits before the loop ends, so the pose goes on to fired and is back at rest
        // on the last key, matching the first.
        if (after <= ShootingBehaviour::kInterval) {
            keys.push_back({after, fired});
            keys.push_back({ShootingBehaviour::kInterval, rest});
        } else {
            // The recoil would fall past the end, so it moves to the start of the next loop. With
            // release 0.95, after is 1.10: the keys become fired at 0, rest at 0.6 and loaded at
            // 0.95, and the wrap from loaded to fired makes the snap. The first loop after
            // entering the state therefore also begins in the fired pose.
            keys.front().value = fired;
        }
        return keys;
    };
    // The body's scale and the upper parts' offsets go through the same helper, so their keys
    // share the same times and the puff and the lean cannot drift apart.
    clip->AddScale("Body", cycle({1.0f, 1.0f, 1.0f}, {1.12f, 1.1f, 1.0f}, {0.92f, 0.96f, 1.0f}));
    MoveUpperBody(*clip, cycle({0.0f, 0.0f, 0.0f}, {0.0f, 0.04f, 0.0f}, {0.0f, -0.02f, 0.0f}));
    clip->AddRotationZ("ArmLeft",
                       {{0.0f, -20.0f}, {release, -70.0f}, {ShootingBehaviour::kInterval, -20.0f}});
    clip->AddRotationZ("ArmRight",
                       {{0.0f, 20.0f}, {release, 70.0f}, {ShootingBehaviour::kInterval, 20.0f}});
    clip->AddSpriteFrames("Eyes", {{0.0f, "enemy/eyes_aim"}});
    // The mouth opens 0.2 s into the wind-up but no later than the release, and shuts with the
    // recoil, at the latest 0.01 s before the loop ends so that the key stays inside the clip.
    // With release 0.5 it opens at 0.35 and shuts at 0.65; with release 0.95 it opens at 0.8 and
    // shuts at 0.99.
    clip->AddSpriteFrames(
        "Mouth", {{0.0f, "enemy/mouth_closed"},
                  {std::min(windUp + 0.2f, release), "enemy/mouth"},
                  {std::min(after, ShootingBehaviour::kInterval - 0.01f), "enemy/mouth_closed"}});
    return clip;
}

// The reviving break: dazed, swaying on the spot.
std::shared_ptr<engine::AnimationClip> BreakClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Break", 1.2f, true);
    // Body and eyes sway with the same period and phase, the eyes 2 degrees further.
    clip->AddRotationZ("Body", Swing(1.2f, 8.0f));
    clip->AddRotationZ("Eyes", Swing(1.2f, 10.0f));
    clip->AddSpriteFrames("Eyes", {{0.0f, "enemy/eyes_dazed"}});
    clip->AddSpriteFrames("Mouth", {{0.0f, "enemy/mouth_wobble"}});
    return clip;
}

// The enemy's state machine. "Waiting" holds until the run starts. Once it has, the any-state
// transitions pick one behaviour by rank: the reviving break, then flight, shooting and the chase;
// each of these falls back to idle when its parameter clears, and idle and patrol swap on
// "isOnPatrol".
std::shared_ptr<const engine::AnimatorController> Controller(const SceneValues& values,
                                                             const engine::Template& spit) {
    const SceneValues::EnemyValues& e = values.enemy;
    auto controller = std::make_shared<engine::AnimatorController>("Enemy");
    // Everything starts false. The transition out of "Waiting" and all the any-state ones ask for
    // "gameHasStarted", so no other parameter can move the enemy before the run begins.
    for (const char* parameter : {"gameHasStarted", "playerRevived", "isOnPatrol", "isChasing",
                                  "isFleeing", "isShooting"}) {
        controller->AddBool(parameter, false);
    }
    // Looks like idle but carries no behaviour, so the enemy breathes without acting. No
    // transition leads back here once the run has started.
    controller->AddState("Waiting", IdleClip());
    controller->AddState("Idle", IdleClip()).AddBehaviour<IdleBehaviour>();
    // The speed is captured by value, here and in the states below, so the controller keeps no
    // reference to the scene values.
    controller->AddState("Patrol", PatrolClip())
        .AddBehaviour<PatrolBehaviour>(
            [speed = e.patrollingSpeed](PatrolBehaviour& b) { b.patrollingSpeed = speed; });
    controller->AddState("Chase", ChaseClip())
        .AddBehaviour<ChaseBehaviour>(
            [speed = e.chasingSpeed](ChaseBehaviour& b) { b.chasingSpeed = speed; });
    controller->AddState("Flee", FleeClip())
        .AddBehaviour<FleeBehaviour>(
            [speed = e.fleeingSpeed](FleeBehaviour& b) { b.fleeingSpeed = speed; });
    controller->AddState("Shoot", ShootClip(e.startTime))
        .AddBehaviour<ShootingBehaviour>([e, spit](ShootingBehaviour& b) {
            b.spit = spit;
            b.startTime = e.startTime;
            b.spitDistanceFromSpawnPoint = e.spitDistanceFromSpawnPoint;
        });
    controller->AddState("Break", BreakClip());

    controller->AddTransition("Waiting", "Idle").When("gameHasStarted", true);
    // Each any-state transition rules out the parameters of those ranked above it, so at most one
    // is open at a time and the rank does not hang on the order of testing. With "isFleeing" and
    // "isChasing" both set, only "Flee" matches. A new behaviour must be excluded in each one
    // ranked below it.
    controller->AddAnyStateTransition("Break")
        .When("gameHasStarted", true)
        .When("playerRevived", true);
    controller->AddAnyStateTransition("Flee")
        .When("gameHasStarted", true)
        .When("playerRevived", false)
        .When("isFleeing", true);
    controller->AddAnyStateTransition("Shoot")
        .When("gameHasStarted", true)
        .When("playerRevived", false)
        .When("isFleeing", false)
        .When("isShooting", true);
    controller->AddAnyStateTransition("Chase")
        .When("gameHasStarted", true)
        .When("playerRevived", false)
        .When("isFleeing", false)
        .When("isShooting", false)
        .When("isChasing", true);
    // A state falls back when its own parameter clears, whatever the others say; if another one is
    // set, the any-state transitions above take the enemy on from there.
    controller->AddTransition("Break", "Idle").When("playerRevived", false);
    controller->AddTransition("Flee", "Idle").When("isFleeing", false);
    controller->AddTransition("Shoot", "Idle").When("isShooting", false);
    controller->AddTransition("Chase", "Idle").When("isChasing", false);
    controller->AddTransition("Idle", "Patrol").When("isOnPatrol", true);
    controller->AddTransition("Patrol", "Idle").When("isOnPatrol", false);
    return controller;
}

// Adds a round trigger as the root's next child, with Zone as the component that reacts to it. The
// name doubles as the tag, so renaming a zone also changes what tag lookups find. The object is
// switched on or off last, when it is complete.
template <class Zone>
void AddZone(engine::GameObject& root, const char* name, float radius, bool active) {
    engine::GameObject& object = root.GetScene().CreateObject(name, &root);
    object.tag = name;
    object.layer = Layers::kEnemyZone;
    engine::CircleCollider2D& zone = object.AddComponent<engine::CircleCollider2D>();
    zone.isTrigger = true;
    zone.radius = radius;
    object.AddComponent<Zone>();
    object.SetActive(active);
}

}  // namespace

// The returned function captures copies, not references to values or sounds, and the controller is
// built once here rather than for each enemy.
engine::Template EnemyTemplate::Enemy(const SceneValues& values, const SceneSounds& sounds) {
    const float fieldDiameter = values.terrain.fieldDiameter;
    const engine::Template spit = Spit(values, sounds);
    auto controller = Controller(values, spit);
    const SceneValues::EnemyValues e = values.enemy;
    auto moving = sounds.enemyMove;
    auto patrolling = sounds.enemyPatrol;
    return [fieldDiameter, controller, e, moving, patrolling](engine::GameObject& root) {
        engine::Scene& scene = root.GetScene();
        root.name = "Enemy";
        root.tag = "Enemy";
        root.layer = Layers::kEnemy;
        // Makes one local unit one field: with a field diameter of 2, a body radius of 0.12 comes
        // to 0.24 in the world.
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        engine::RigidBody2D& body = root.AddComponent<engine::RigidBody2D>();
        body.bodyType = engine::BodyType::Dynamic;
        // Pushes from the hero or another enemy die out at once; the states move the body.
        body.linearDrag = 20.0f;
        // Lighter than the hero, so that walking into it barely shoves it.
        body.mass = 0.25f;
        engine::CircleCollider2D& feet = root.AddComponent<engine::CircleCollider2D>();
        feet.radius = kBodyRadius;
        // One piece in the drawing, so that it never interleaves with the hero or another enemy.
        root.AddComponent<engine::SortingGroup>();
        engine::AudioSource& steps = root.AddComponent<engine::AudioSource>();
        steps.clip = moving;
        steps.loop = true;

        // The parts must be created before any other child, since their place in the table is
        // their index; the mouth has to stay 0 for kMouth.
        for (const Part& part : kParts) {
            engine::GameObject& object = scene.CreateObject(part.name, &root);
            object.transform.localPosition = {part.offset.x, part.offset.y, 0.0f};
            auto& sprite = object.AddComponent<engine::SpriteRenderer>(part.sprite, part.order);
            sprite.flipX = part.mirrored;
        }
        // These calls take indices 7, 8 and 9, and the objects after them 10, 11 and 12. A child
        // inserted in between shifts the constants in the header without any error.
        AddZone<ChasingArea>(root, "ChasingArea", e.chasingRadius, true);
        AddZone<ShootingArea>(root, "ShootingArea", e.shootingRadius, true);
        AddZone<FleeingArea>(root, "FleeingArea", e.fleeingRadius, false);
        scene.CreateObject("FieldDetector", &root);
        engine::GameObject& shadow = scene.CreateObject("Shadow", &root);
        // Order 0 is below the lowest part order, 1, so the shadow lies under the whole enemy
        // although it is created after the parts.
        auto& shade = shadow.AddComponent<engine::SpriteRenderer>("world/shadow", 0);
        shade.size = {0.7f, 0.35f};
        // Ties the header's index to the one the patrol state uses, so changing just one fails to
        // compile. It does not check the order of creation here.
        static_assert(kPatrolSteps == PatrolBehaviour::kStepsChild);
        engine::GameObject& patrolSteps = scene.CreateObject("PatrolSteps", &root);
        engine::AudioSource& pats = patrolSteps.AddComponent<engine::AudioSource>();
        pats.clip = patrolling;
        pats.loop = true;

        // The animator and the enemy's own behaviour come last, when the whole child tree they
        // work on exists.
        root.AddComponent<engine::Animator>(controller);
        root.AddComponent<game::Enemy>();
    };
}

// Like the enemy, scaled to fields and filled from captured copies; the shooting state receives
// this template through the controller.
engine::Template EnemyTemplate::Spit(const SceneValues& values, const SceneSounds& sounds) {
    const float fieldDiameter = values.terrain.fieldDiameter;
    const SceneValues::EnemyValues e = values.enemy;
    auto launch = sounds.spit;
    auto hit = sounds.spitHit;
    return [fieldDiameter, e, launch, hit](engine::GameObject& root) {
        root.name = "Spit";
        root.tag = "Spit";
        root.layer = Layers::kSpit;
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        engine::RigidBody2D& body = root.AddComponent<engine::RigidBody2D>();
        body.bodyType = engine::BodyType::Dynamic;
        // Without gravity the shot is not pulled down the screen in flight.
        body.gravityScale = 0.0f;
        engine::CircleCollider2D& zone = root.AddComponent<engine::CircleCollider2D>();
        // A trigger reports what it touches without shoving it.
        zone.isTrigger = true;
        zone.radius = e.spitRadius;
        // The glob fills about 0.56 of its picture's width.
        auto& sprite = root.AddComponent<engine::SpriteRenderer>("world/spit", 0);
        // Sizes the picture so that the glob, not the transparent border, matches the collider: a
        // radius of 0.14 gives 0.28 / 0.56 = 0.5 for the side.
        const float side = 2.0f * e.spitRadius / 0.56f;
        sprite.size = {side, side};
        root.AddComponent<engine::AudioSource>();
        game::Spit& behaviour = root.AddComponent<game::Spit>();
        behaviour.shotStrength = e.shotStrength;
        behaviour.life = e.spitLife;
        behaviour.spitSound = launch;
        behaviour.hitSound = hit;
    };
}

engine::Template EnemyTemplate::DeathPuff(float fieldDiameter) {
    return EffectTemplates::Puff(fieldDiameter, "world/fx_enemy_puff");
}

}  // namespace game
