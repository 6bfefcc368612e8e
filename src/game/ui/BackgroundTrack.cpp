/*
 * Keeps one music player alive across scene loads. The run state's handle names the survivor:
 * OnCreate claims it or destroys the copy, Update starts the survivor's source once, and
 * PlayerSource lets other code reach that source.
 */
#include "game/ui/BackgroundTrack.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/RunState.h"

namespace game {

engine::AudioSource* BackgroundTrack::PlayerSource(engine::Scene& scene,
                                                   engine::GameObject* fallback) {
    if (const BackgroundTrack* player = RunState::Of(scene).backgroundTrackPlayer.Get()) {
        return player->Object().GetComponent<engine::AudioSource>();
    }
    return fallback != nullptr ? fallback->GetComponent<engine::AudioSource>() : nullptr;
}

void BackgroundTrack::OnCreate() {
    engine::Scene& scene = GetScene();
    engine::Handle<BackgroundTrack>& survivor = RunState::Of(scene).backgroundTrackPlayer;
    // Empty for the first player, and again after the survivor is destroyed, so the next one
    // created takes over.
    if (survivor == nullptr) {
        survivor = this;
    } else if (survivor.Get() != this) {
        // Inactive at once, so its source can never start, and gone at the end of the frame.
        scene.Destroy(Object());
    }
    scene.KeepAcrossLoads(Object());
}

void BackgroundTrack::Update() {
    // A copy awaiting destruction fails the second test.
    if (started_ || RunState::Of(GetScene()).backgroundTrackPlayer.Get() != this) {
        return;
    }
    started_ = true;
    if (auto* source = Object().GetComponent<engine::AudioSource>()) {
        source->Play();
    }
}

}  // namespace game
