#include "game/actors/Spit.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/Player.h"
#include "game/run/RunEvents.h"

namespace game {
namespace {

void PlayState(engine::GameObject* object, const char* state) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return;
    }
    if (auto* animator = object->GetComponent<engine::Animator>()) {
        animator->Play(state);
    }
}

}  // namespace

void Spit::OnCreate() {
    // A shooting enemy copies its spit in late in a frame, after every update, and that frame
    // draws it: sorted only from the next update on, it would show once at the template's order,
    // behind the whole level.
    spriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
    ProbeAndSort();
}

void Spit::OnStart() {
    engine::Scene& scene = GetScene();
    // The hero may be hidden (between a loss and a revive); a search by type would skip it.
    playerScript = scene.FindObjectOfType<Player>(true);
    player = playerScript != nullptr ? &playerScript->Object() : nullptr;
    const engine::Vec2 here = Object().transform.Position().XY();
    playerPos = player != nullptr ? player->transform.Position().XY() : here;
    rb = Object().GetComponent<engine::RigidBody2D>();
    audioSource = Object().GetComponent<engine::AudioSource>();
    events = scene.FindObjectOfType<RunEvents>(true);

    const engine::Vec2 towards = playerPos - here;
    const float length = towards.Length();
    if (rb != nullptr && length > 0.0f) {
        rb->AddForce(towards * (shotStrength / length));
    }
    scene.Destroy(Object(), life);
    PlayOnce(spitSound);
}

void Spit::Update() {
    ProbeAndSort();
}

void Spit::ProbeAndSort() {
    if (FieldInfo* field = FieldProbe::FieldAt(GetScene(), Object().transform.Position())) {
        currField = field;
    }
    SetOrderInLayerOfSpit();
}

void Spit::SetOrderInLayerOfSpit() {
    if (currField == nullptr || spriteRenderer == nullptr) {
        return;
    }
    spriteRenderer->sortingOrder =
        DrawOrder::SpitOrder(*currField, Object().transform.Position().y);
}

void Spit::OnTriggerEnter(engine::Collider2D& other) {
    const std::string& tag = other.Object().tag;
    if (tag == "Player") {
        HitHero();
        GetScene().Destroy(Object());
    } else if (tag == "Obstacle") {
        GetScene().Destroy(Object());
    }
}

void Spit::HitHero() {
    if (playerScript == nullptr) {
        return;
    }
    playerScript->Run().Life -= 1;
    PlayOnce(hitSound);
    PlayState(&playerScript->Object(), "PellikHit");
    const int hearts = playerScript->Run().Life;
    // The hero goes now rather than when the interface reads the event: this runs inside a
    // physics step, and a hero still there could take a second spit in a later step of this
    // frame. Everything else of the loss is the interface's, read before this frame's updates.
    if (hearts <= 0) {
        playerScript->Object().SetActive(false);
    }
    if (events != nullptr) {
        events->Post({RunEventKind::HeartLost, hearts, 0, nullptr});
    }
}

void Spit::PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip) {
    // With sound off the effects bus starts nothing.
    if (audioSource != nullptr && clip) {
        audioSource->PlayOneShotDetached(clip);
    }
}

}  // namespace game
