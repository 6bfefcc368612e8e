#include "game/actors/Dog.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/Player.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunEvents.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"

namespace game {
namespace {

constexpr const char* kFlee = "flee";
// The state the dog's controller may have for a fed dog's joy; played when there is one.
constexpr const char* kHappy = "Happy";
// Index of the hand under each of the hero's first two children; the bone is that hand's child 1.
constexpr int kHandChild = 5;
constexpr float kHeartSeconds = 1.5f;
// World units. The test compares a position the body has reached, so it only has to absorb
// rounding.
constexpr float kArrivalTolerance = 0.00001f;

}  // namespace

void Dog::OnStart() {
    engine::Scene& scene = GetScene();
    terrain = scene.FindObjectOfType<TheTerrain>();
    rb = Object().GetComponent<engine::RigidBody2D>();
    anim = Object().GetComponent<engine::Animator>();
    player = scene.FindObjectOfType<Player>();
    UI = scene.Service<RunHud>();
    events = scene.FindObjectOfType<RunEvents>(true);
    for (const engine::SpriteRenderer* part : allPartsOfDog) {
        defaultDepthIndexOfDog.push_back(part != nullptr ? part->sortingOrder : 0);
    }
    timer = startTime;
}

void Dog::Update() {
    engine::Scene& scene = GetScene();
    if (FieldInfo* field = FieldProbe::FieldAt(scene, Object().transform.Position())) {
        // Onto another field: the dog is getting somewhere, whatever route it walks. A flee zone
        // with an enemy inside replaces the route every physics step, so no route is ever walked
        // to its end; only a dog that stays on one field is stuck.
        if (field != currFieldOfDog) {
            timer = startTime;
        }
        currFieldOfDog = field;
    }
    if (fieldDetector != nullptr) {
        if (FieldInfo* field = FieldProbe::FieldAt(scene, fieldDetector->transform.Position())) {
            fromDetectorDetectedField = field;
        }
    }
    const RunState* run = RunState::WithManager(GetScene());
    if (!movingPath.empty() && run != nullptr && run->gameStarted) {
        Walk();
    } else if (movingPath.empty() || timer <= 0.0f) {
        if (anim != nullptr && anim->GetBool(kFlee)) {
            anim->SetBool(kFlee, false);
        }
        timer = startTime;
    }
    SetUpLineOfSight();
    SetUpOrderInLayer(fromDetectorDetectedField);
}

void Dog::Walk() {
    const float dt = GetScene().Clock().DeltaTime();
    // front() needs a non-empty route, which Update checks before calling.
    const engine::Vec2 target = movingPath.front()->fieldWorldPos;
    const engine::Vec3 present = Object().transform.Position();
    // A frame without a physics step leaves the last move pending: go on from there, so that the
    // dog keeps its speed whatever the frame rate.
    engine::Vec2 from = present.XY();
    if (rb != nullptr && rb->PendingMove()) {
        from = *rb->PendingMove();
    }
    const engine::Vec2 toTarget = target - from;
    const float distance = toTarget.Length();
    const float reach = movingSpeed * dt;
    // With speed 2 and dt 0.1 the reach is 0.2: a target 0.5 away gives a step of 0.4 of the way,
    // one 0.15 away is hit exactly instead of overshot. The first case also covers distance 0,
    // which would otherwise divide by zero.
    const engine::Vec2 next = distance <= reach ? target : from + toTarget * (reach / distance);
    if (rb != nullptr) {
        rb->MovePosition(next);
    } else {
        // Without a body the transform moves at once; z is carried over because the route is flat.
        Object().transform.SetPosition({next.x, next.y, present.z});
    }
    // The position read before this frame's move: the route advances in the frame after arrival.
    if ((present.XY() - target).Length() < kArrivalTolerance) {
        movingPath.erase(movingPath.begin());
    }
    timer -= dt;
    // Still on one field when the timer runs out: something blocks the way. Stand instead of
    // pressing against it for ever; the next frame puts "flee" off.
    if (timer <= 0.0f) {
        movingPath.clear();
    }
}

// Compares screen x, not world x, so the dog faces the way it appears to move through the camera.
// Walk may just have erased the last field, hence the test for an empty route before front().
void Dog::SetUpLineOfSight() {
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (movingPath.empty() || camera == nullptr) {
        return;
    }
    const float a = camera->WorldToScreen(Object().transform.Position()).x;
    const float b = camera->WorldToScreen(engine::Vec3(movingPath.front()->fieldWorldPos, 0.0f)).x;
    // Straight up or down keeps the facing it had.
    if (b - a > 0.0f) {
        Object().transform.SetRotationY(0.0f);
    } else if (b - a < 0.0f) {
        Object().transform.SetRotationY(180.0f);
    }
}

void Dog::SetUpOrderInLayer(const FieldInfo* detectedField) {
    // Apply indexes both lists together, so lists of different length leave the sorting orders as
    // they are.
    if (terrain == nullptr || allPartsOfDog.size() != defaultDepthIndexOfDog.size()) {
        return;
    }
    // The base follows the detected field, the shift the field the dog stands on.
    DrawOrder::Apply(allPartsOfDog, defaultDepthIndexOfDog, detectedField, currFieldOfDog,
                     Object().transform.Position().y, terrain->startOrderInLayer);
}

void Dog::OnCollisionEnter(engine::Collider2D& other) {
    engine::GameObject& hero = other.Object();
    const Player* carrier = hero.GetComponent<Player>();
    if (done || hero.tag != "Player" || carrier == nullptr || !carrier->boneCollected) {
        return;
    }
    engine::Scene& scene = GetScene();
    // Reported first, as the panel's breath came first; read before this frame's updates.
    if (!dogFeedTaskAnimPlayed) {
        dogFeedTaskAnimPlayed = true;
        if (events != nullptr) {
            events->Post({RunEventKind::DogFed, 1, 1, nullptr});
        }
    }
    for (int body = 0; body < 2; ++body) {
        const engine::GameObject* side = hero.Child(body);
        const engine::GameObject* hand = side != nullptr ? side->Child(kHandChild) : nullptr;
        if (engine::GameObject* bone = hand != nullptr ? hand->Child(1) : nullptr) {
            bone->SetActive(false);
        }
    }
    BoneAchieved = true;
    if (const engine::GameObject* point = Object().Child(kHeartPoint); point != nullptr && heart) {
        scene.Destroy(scene.Spawn(heart, point->transform.Position()), kHeartSeconds);
    }
    if (anim != nullptr && anim->Controller() != nullptr &&
        anim->Controller()->StateIndex(kHappy) >= 0) {
        anim->Play(kHappy);
    }
    if (!UIUpdated) {
        UIUpdated = true;
        StartSequence(UpdateUI());
    }
    done = true;
}

// The counter and the level-up menu stay direct writes: the menu comes from a resumed sequence
// (frame step 5), after the frame's last hand-out of run events, so a report would open it a frame
// late.
engine::Sequence Dog::UpdateUI() {
    if (UI != nullptr && UI->DogFeedCounter() != nullptr) {
        UI->DogFeedCounter()->text = "1 / 1";
    }
    co_await engine::Wait(0.5f);
    if (RunState* run = RunState::WithManager(GetScene())) {
        run->gameWon = true;
    }
    if (UI != nullptr && UI->LevelUpMenuObject() != nullptr) {
        UI->LevelUpMenuObject()->SetActive(true);
    }
}

}  // namespace game
