#pragma once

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
