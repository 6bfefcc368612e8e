#pragma once

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class FieldInfo;
class TheTerrain;

// What rooms below ask of rooms above them, declared here and implemented above: each is reached
// through the run state or the scene's list of services, so the lower room includes no higher one.

/// What the actors ask of the run's manager: its grid searches and the weight of a blow. Declared
/// here, below the actors, and implemented by the manager above them, so an actor reaches the
/// manager without including it. Reached through `RunState::instance`.
class RunManager {
public:
    /// A shortest route from start to target into finalPath (first step first, ending with target);
    /// false, with finalPath as it was, when there is none.
    virtual bool FindPath(FieldInfo* start, FieldInfo* target,
                          std::vector<FieldInfo*>& finalPath) = 0;
    /// A route away from one threat.
    virtual std::vector<FieldInfo*> FindFleeingPath(FieldInfo* a_startFieldOfFleeingObject,
                                                    FieldInfo* b_currFieldOfObjectToBeFledFrom) = 0;
    /// A route away from every threat field.
    virtual std::vector<FieldInfo*> FindFleeingPath(
        FieldInfo* a_startFieldOfFleeingObject,
        const std::vector<FieldInfo*>& listWithCurrFieldsOfEnemysToFleeFrom) = 0;
    /// The game all but stops for realSeconds of real time.
    virtual void HitStop(float realSeconds) = 0;
    /// The terrain whose grid the searches use; null before one is found.
    virtual TheTerrain* Terrain() const = 0;

protected:
    ~RunManager() = default;
};

/// What the actors write on the run's interface: the dog's counter and the level-up menu it
/// opens. Implemented by the interface, which registers itself as the scene's service of this type
/// while it lives.
class RunHud {
public:
    /// The dog task's counter text; null when the scene has none.
    virtual engine::Text* DogFeedCounter() const = 0;
    /// The level-up menu; null when the scene has none.
    virtual engine::GameObject* LevelUpMenuObject() const = 0;

protected:
    ~RunHud() = default;
};

/// The screens of a run as the manager and the level system switch them, at their own times:
/// implemented by the interface (ui/), which owns the widgets, and found on the manager's object.
/// Each step does nothing for a widget the scene lacks.
class RunScreens {
public:
    /// Start menu: the stored level's number.
    virtual void ShowLevelNumber(int level) = 0;
    /// Start menu: the box of prestigeLevel (1-based) with level written on its first label; none
    /// for a tier outside the boxes.
    virtual void ShowPrestigeBox(int prestigeLevel, int level) = 0;
    /// The sound buttons for the stored switch.
    virtual void ShowSoundSwitch(bool on) = 0;
    /// The music buttons for the stored switch, and the surviving music player's volume.
    virtual void ShowMusicSwitch(bool on) = 0;

    /// Shows the game-over menu; false when the scene has none.
    virtual bool ShowGameOverMenu() = 0;
    /// Hides the game-over menu.
    virtual void HideGameOverMenu() = 0;
    /// Hides the continue menu.
    virtual void HideContinueMenu() = 0;
    /// Shows the three hearts again.
    virtual void ShowHearts() = 0;
    /// Seconds shown on start (`startTime`).
    virtual float LevelStartTime() const = 0;
    /// Writes the run's countdown into its display.
    virtual void ShowCountdown() = 0;

    /// Glass task done: its panel starts to go.
    virtual void GlassTaskGoes() = 0;
    /// The glass panel is gone and the enemy panel comes, with killed / placed when known.
    virtual void EnemyTaskComes(std::optional<int> killed, int placed) = 0;
    /// The countdown's display appears.
    virtual void CountdownComes() = 0;
    /// The countdown's display breathes as it stops.
    virtual void CountdownStops() = 0;
    /// Enemy task done: its panel starts to go.
    virtual void EnemyTaskGoes() = 0;
    /// The enemy panel is gone.
    virtual void HideEnemyTask() = 0;
    /// The countdown's display goes and the dog panel comes.
    virtual void DogTaskComes() = 0;

protected:
    ~RunScreens() = default;
};

/// Which joystick the settings chose, for the revive: implemented by the settings screen.
class RunSettings {
public:
    /// True for the fixed joystick; none when the screen has no such toggle.
    virtual std::optional<bool> FixedJoystickChosen() const = 0;

protected:
    ~RunSettings() = default;
};

/// The interstitial between runs, as the way back to the start menu asks for it. Implemented by
/// the advert controller, which registers itself as the scene's service of this type while it
/// lives.
class RunInterstitial {
public:
    /// Shows the interstitial, or loads the start scene at once when none can be shown.
    virtual void ShowIntAd() = 0;

protected:
    ~RunInterstitial() = default;
};

}  // namespace game
