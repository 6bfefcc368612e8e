#include "game/scene/DogTemplate.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/Dog.h"
#include "game/actors/DogFleeingArea.h"
#include "game/scene/Layers.h"

#include <memory>
#include <vector>

namespace game {
namespace {

// One sprite part of the dog as drawn facing right: its file, its offset from the parent (the
// root's foot point or the parent part's joint) and its order within the dog.
struct Part {
    const char* name;
    const char* sprite;
    engine::Vec2 offset;
    int order;
};

// Offsets count in fields, because the root is scaled by fieldDiameter: on fields of side 2, the
// 0.250 here puts the body 0.5 above the root.
constexpr Part kBody = {"Body", "dog/body", {-0.023f, 0.250f}, 3};
constexpr Part kHead = {"Head", "dog/head", {0.156f, 0.344f}, 5};
// Measured from the head's joint, not from the root: with the head at rest the ear sits at 0.156 +
// 0.039 = 0.195 across and 0.344 + 0.188 = 0.532 up.
constexpr Part kEar = {"Ear", "dog/ear", {0.039f, 0.188f}, 6};
constexpr Part kTail = {"Tail", "dog/tail", {-0.234f, 0.297f}, 2};
// The near legs have order 4, in front of the body's 3; the far legs have 1, behind both the tail
// and the body. The array order also sets the root's child indices 4 to 7.
constexpr Part kLegs[] = {
    {"LegFront", "dog/leg_front", {0.141f, 0.180f}, 4},
    {"LegBack", "dog/leg_back", {-0.156f, 0.180f}, 4},
    {"LegFrontFar", "dog/leg_front_far", {0.102f, 0.188f}, 1},
    {"LegBackFar", "dog/leg_back_far", {-0.203f, 0.188f}, 1},
};
constexpr engine::Vec2 kHeartPointOffset = {0.200f, 0.680f};
constexpr engine::Vec2 kFieldDetectorOffset = {0.0f, 0.1f};

// Each call adds the new object as a child of parent, so the order of the calls decides the child
// indices.
engine::GameObject& AddPart(engine::GameObject& parent, const Part& part) {
    engine::GameObject& object = parent.GetScene().CreateObject(part.name, &parent);
    object.transform.localPosition = {part.offset.x, part.offset.y, 0.0f};
    object.AddComponent<engine::SpriteRenderer>(part.sprite, part.order);
    return object;
}

engine::GameObject& AddPoint(engine::GameObject& parent, const char* name, engine::Vec2 offset) {
    engine::GameObject& object = parent.GetScene().CreateObject(name, &parent);
    object.transform.localPosition = {offset.x, offset.y, 0.0f};
    return object;
}

// A swing of angle degrees and back over length seconds, starting at rest.
std::vector<engine::FloatKey> Swing(float length, float angle, float phase = 1.0f) {
    // A phase of -1 mirrors the swing: Swing(0.36f, 30.0f, -1.0f) is at -30 degrees at 0.09 s, 0
    // at 0.18 s, 30 at 0.27 s and back at 0 at 0.36 s.
    return {{0.0f, 0.0f},
            {0.25f * length, phase * angle},
            {0.5f * length, 0.0f},
            {0.75f * length, -phase * angle},
            {length, 0.0f}};
}

// The same vertical offsets for every part that stands on the ground: the dog leaves it as one.
void AddHop(engine::AnimationClip& clip, const std::vector<engine::AnimationKey>& keys) {
    // The ear is left out because it is a child of the head and rises with it; an offset of its
    // own would lift it twice.
    for (const char* part :
         {"Body", "Head", "Tail", "LegFront", "LegBack", "LegFrontFar", "LegBackFar"}) {
        clip.AddPositionOffset(part, keys);
    }
}

// Idle wags the tail and lets the head nod a little; "flee" switches to a quick run with the
// ears laid back; "Happy" (played when the dog is fed) is two hops with a wild wag.
std::shared_ptr<const engine::AnimatorController> DogController() {
    auto controller = std::make_shared<engine::AnimatorController>("Dog");
    controller->AddBool("flee", false);

    auto idle = std::make_shared<engine::AnimationClip>("DogIdle", 1.2f, true);
    // Two wags fill the first 0.6 s and the tail rests for the other 0.6 s. The first and last
    // keys are equal, so the clip can repeat without a jump.
    idle->AddRotationZ(
        "Tail",
        {{0.0f, 0.0f}, {0.15f, 22.0f}, {0.3f, 0.0f}, {0.45f, 22.0f}, {0.6f, 0.0f}, {1.2f, 0.0f}});
    idle->AddRotationZ("Head", {{0.0f, 0.0f}, {0.6f, -4.0f}, {1.2f, 0.0f}});
    idle->AddRotationZ("Head/Ear", {{0.0f, 0.0f}, {0.6f, 8.0f}, {1.2f, 0.0f}});
    controller->AddState("Idle", idle);

    auto run = std::make_shared<engine::AnimationClip>("DogFlee", 0.36f, true);
    // The legs swing in diagonal pairs: near front with far hind, and near hind with far front
    // half a cycle apart from them.
    run->AddRotationZ("LegFront", Swing(0.36f, 30.0f));
    run->AddRotationZ("LegBackFar", Swing(0.36f, 30.0f));
    run->AddRotationZ("LegBack", Swing(0.36f, 30.0f, -1.0f));
    run->AddRotationZ("LegFrontFar", Swing(0.36f, 30.0f, -1.0f));
    run->AddRotationZ("Tail", {{0.0f, 30.0f}, {0.18f, 40.0f}, {0.36f, 30.0f}});
    // The body rises twice per cycle, at 0.09 s and 0.27 s, just when the legs are at their
    // widest.
    run->AddPositionOffset("Body", {{0.0f, {0.0f, 0.0f, 0.0f}},
                                    {0.09f, {0.0f, 0.025f, 0.0f}},
                                    {0.18f, {0.0f, 0.0f, 0.0f}},
                                    {0.27f, {0.0f, 0.025f, 0.0f}},
                                    {0.36f, {0.0f, 0.0f, 0.0f}}});
    run->AddPositionOffset("Head", {{0.0f, {0.0f, 0.0f, 0.0f}},
                                    {0.09f, {0.0f, 0.03f, 0.0f}},
                                    {0.18f, {0.0f, 0.0f, 0.0f}},
                                    {0.27f, {0.0f, 0.03f, 0.0f}},
                                    {0.36f, {0.0f, 0.0f, 0.0f}}});
    run->AddRotationZ("Head/Ear", {{0.0f, -35.0f}, {0.18f, -28.0f}, {0.36f, -35.0f}});
    controller->AddState("Flee", run);

    // The hops end at 0.6 s and the tail and head settle at 0.7 s, which leaves a short still pose
    // before the clip ends at 1.0 s.
    auto happy = std::make_shared<engine::AnimationClip>("DogHappy", 1.0f, false);
    AddHop(*happy, {{0.0f, {0.0f, 0.0f, 0.0f}},
                    {0.15f, {0.0f, 0.22f, 0.0f}},
                    {0.3f, {0.0f, 0.0f, 0.0f}},
                    {0.45f, {0.0f, 0.16f, 0.0f}},
                    {0.6f, {0.0f, 0.0f, 0.0f}}});
    happy->AddRotationZ("Tail", {{0.0f, 0.0f},
                                 {0.1f, 35.0f},
                                 {0.2f, -10.0f},
                                 {0.3f, 35.0f},
                                 {0.4f, -10.0f},
                                 {0.5f, 35.0f},
                                 {0.7f, 0.0f}});
    happy->AddRotationZ("Head", {{0.0f, 0.0f}, {0.15f, 12.0f}, {0.45f, 8.0f}, {0.7f, 0.0f}});
    controller->AddState("Happy", happy);

    // No transition leads into "Happy", so that state has to be started directly. From there
    // "flee" can cut it short; otherwise it returns to "Idle" at the end of the clip.
    controller->AddTransition("Idle", "Flee").When("flee", true);
    controller->AddTransition("Flee", "Idle").When("flee", false);
    controller->AddTransition("Happy", "Flee").When("flee", true);
    controller->AddTransition("Happy", "Idle").WithExitTime(1.0f);
    return controller;
}

}  // namespace

engine::Template DogTemplate::Dog(float fieldDiameter, float fleeZoneRadius) {
    auto controller = DogController();
    return [fieldDiameter, fleeZoneRadius, controller](engine::GameObject& root) {
        root.name = "Dog";
        root.layer = Layers::kDog;
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        // Heavy and damped: a hero that bumps into the dog barely nudges it off its field.
        engine::RigidBody2D& body = root.AddComponent<engine::RigidBody2D>();
        body.bodyType = engine::BodyType::Dynamic;
        body.mass = 20.0f;
        body.linearDrag = 20.0f;
        engine::CircleCollider2D& feet = root.AddComponent<engine::CircleCollider2D>();
        // Centred on the foot point, which the routes lead through field centres and the probe
        // reads: set off from it, the body would catch the corners of a diagonal gap and stand
        // off the fence a field's middle away from the hero's reach.
        feet.radius = kFeetRadius;
        engine::SpriteRenderer& shadow =
            root.AddComponent<engine::SpriteRenderer>("world/shadow", 0);
        shadow.size = {0.7f, 0.3f};
        root.AddComponent<engine::Animator>(controller);
        // One piece in the drawing, like every actor.
        root.AddComponent<engine::SortingGroup>();

        std::vector<engine::SpriteRenderer*> parts{&shadow};
        auto sprite = [&parts](engine::GameObject& part) -> engine::GameObject& {
            parts.push_back(part.GetComponent<engine::SpriteRenderer>());
            return part;
        };
        sprite(AddPart(root, kBody));
        sprite(AddPart(sprite(AddPart(root, kHead)), kEar));
        sprite(AddPart(root, kTail));
        AddPoint(root, "HeartPoint", kHeartPointOffset);
        for (const Part& leg : kLegs) {
            sprite(AddPart(root, leg));
        }
        engine::GameObject& detector = AddPoint(root, "FieldDetector", kFieldDetectorOffset);

        // The flee zone around the dog, also where the dog yips at the hero coming near.
        engine::GameObject& zone = AddPoint(root, "FleeZone", {0.0f, 0.14f});
        zone.layer = Layers::kDogZone;
        engine::CircleCollider2D& area = zone.AddComponent<engine::CircleCollider2D>();
        area.isTrigger = true;
        area.radius = fleeZoneRadius;
        zone.AddComponent<engine::AudioSource>();
        zone.AddComponent<DogFleeingArea>();

        game::Dog& dog = root.AddComponent<game::Dog>();
        dog.allPartsOfDog = std::move(parts);
        dog.fieldDetector = &detector;
    };
}

}  // namespace game
