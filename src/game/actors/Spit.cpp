#include "game/actors/Spit.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/Player.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/ui/UserInterface.h"

namespace game {
namespace {

void Hide(engine::GameObject* object) {
    if (object != nullptr) {
        object->SetActive(false);
    }
}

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
    UI = scene.FindObjectOfType<UserInterface>(true);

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
    playerScript->Life -= 1;
    PlayOnce(hitSound);
    PlayState(UI != nullptr ? UI->LifeBar : nullptr, "LifeBarBreathe");
    PlayState(&playerScript->Object(), "PellikHit");
    const int hearts = playerScript->Life;
    if (hearts <= 0) {
        engine::Scene& scene = GetScene();
        if (puff) {
            engine::GameObject& smoke =
                scene.Spawn(puff, playerScript->Object().transform.Position());
            scene.Destroy(smoke, kPuffLife);
        }
        playerScript->Object().SetActive(false);
        if (const engine::Camera* camera = engine::Camera::Main(scene)) {
            if (const Joystick* joystick = camera->Object().GetComponent<Joystick>()) {
                Hide(joystick->outerCircle);
                Hide(joystick->innerCircle);
            }
        }
        if (GameManager* manager = GameManager::Of(GetScene())) {
            manager->gameLost = true;
        }
        Hide(UI != nullptr ? UI->Herzen_1 : nullptr);
    } else if (hearts == 1) {
        Hide(UI != nullptr ? UI->Herzen_2 : nullptr);
    } else if (hearts == 2) {
        Hide(UI != nullptr ? UI->Herzen_3 : nullptr);
    }
}

void Spit::PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip) {
    // With sound off the effects bus starts nothing.
    if (audioSource != nullptr && clip) {
        audioSource->PlayOneShotDetached(clip);
    }
}

}  // namespace game
