#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// The music player. It sits on a root object of its own next to the AudioSource that plays the
/// music track (looping, on the music bus, not playing on its own). The first player of the
/// program's life survives every scene load and is the only one that ever plays: each later
/// scene's copy removes itself on creation, so the music is neither doubled nor restarted by a
/// load. The track starts in the survivor's first frame, after every start of that frame has set
/// its volume (the stored music switch and slider), so not one sample plays at a wrong volume.
class BackgroundTrack : public engine::Behaviour {
public:
    // The surviving player is `backgroundTrackPlayer` of the run state; null before the first one
    // is created and after it is destroyed.

    /// The audio source of the scene's surviving player; when there is none, the one on fallback
    /// (this scene's music object, which may be null). Null when neither has one.
    static engine::AudioSource* PlayerSource(engine::Scene& scene, engine::GameObject* fallback);

protected:
    /// Becomes the surviving player, or removes this copy at the end of the frame; either way the
    /// object is kept across loads.
    void OnCreate() override;
    /// Starts the track once, in the first frame.
    void Update() override;

private:
    bool started_ = false;
};

}  // namespace game
