/*
 * Keeps one music player for the whole program through a static pointer to itself. The first
 * instance claims the pointer on creation, later ones are destroyed, and only the holder ever
 * starts its source.
 */
#include "game/ui/BackgroundTrack.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

BackgroundTrack* BackgroundTrack::backgroundTrackPlayer = nullptr;

engine::AudioSource* BackgroundTrack::PlayerSource(engine::GameObject* fallback) {
    // A survivor without an audio source gives null; fallback is not tried then.
    if (backgroundTrackPlayer != nullptr) {
        return backgroundTrackPlayer->Object().GetComponent<engine::AudioSource>();
    }
    return fallback != nullptr ? fallback->GetComponent<engine::AudioSource>() : nullptr;
}

void BackgroundTrack::OnCreate() {
    engine::Scene& scene = GetScene();
    if (backgroundTrackPlayer == nullptr) {
        backgroundTrackPlayer = this;
    } else if (backgroundTrackPlayer != this) {
        // Inactive at once, so its source can never start, and gone at the end of the frame.
        scene.Destroy(Object());
    }
    scene.KeepAcrossLoads(Object());
}

void BackgroundTrack::OnDestroy() {
    // A later copy being destroyed must leave the survivor's claim in place.
    if (backgroundTrackPlayer == this) {
        backgroundTrackPlayer = nullptr;
    }
}

void BackgroundTrack::Update() {
    if (started_ || backgroundTrackPlayer != this) {
        return;
    }
    started_ = true;
    if (auto* source = Object().GetComponent<engine::AudioSource>()) {
        source->Play();
    }
}

}  // namespace game
