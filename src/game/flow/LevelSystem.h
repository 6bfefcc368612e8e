#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class TheTerrain;
class RunScreens;

/// Takes the run's stored level once per scene load, works out its prestige tier and writes the
/// level's parameters into the terrain; `levelInitialized` then lets the terrain build start.
class LevelSystem : public engine::Behaviour {
public:
    /// The level number: the scene's value, replaced by the stored "currLevel" when there is one.
    int level = 0;
    /// The prestige tier, 1 to 17: the scene's value, replaced by the level's tier when level ≥ 1.
    int prestigeLevel = 0;
    /// True once the terrain has this level's parameters; never goes back.
    bool levelInitialized = false;
    /// The terrain whose parameters are written (scene reference).
    TheTerrain* terrain = nullptr;

    /// The level this scene life plays, before this behaviour's start as after it: the run's
    /// stored level ("currLevel", read once per run by the run state), else the scene's `level`.
    int PlayedLevel() const;
    /// The countdown's time for the level played: the level table's time limit when it sets one,
    /// else sceneTime (the terrain's own StartTime).
    float LevelTime(float sceneTime) const;

protected:
    /// The start routine: stored level and its text, tier and its box, the stored sound and music
    /// switches, the level table, then levelInitialized.
    void OnStart() override;

private:
    void ShowPrestigeBox() const;
    void ApplySoundSwitches() const;

    /// The interface on this object, taken at start; the start-menu steps need it.
    RunScreens* UI = nullptr;
};

}  // namespace game
