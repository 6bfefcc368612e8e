#pragma once

#include "engine/core/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>

namespace game {

/// A scene-values file that cannot be used: its message names every faulty key and its range.
class SceneValuesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The tunable values of the game scene, grouped by the behaviour that receives them, as read
/// from `assets/scene-values.json`. Every value must be present and inside its range; a file with
/// an unknown key is refused too, so a misspelt key cannot pass unnoticed. New values join their
/// group here and get one checked read in SceneValues.cpp.
struct SceneValues {
    /// The terrain's values (JSON object "terrain").
    struct TerrainValues {
        /// Grid width and height in areas of 5 × 5 fields.
        int width = 0;
        int height = 0;
        /// Side of one field in world units.
        float fieldDiameter = 0.0f;
        /// World position of field [0, 0].
        engine::Vec3 originPosition;
        /// Draw-order base of field [0, 0]; also the shift of an actor standing above its field.
        int startOrderInLayer = 0;
        /// Radius, in distance-cost units, of the zone around the hero's start kept free.
        int distanceFromPlayer = 0;
        /// Least distance cost between the hero's start and an enemy's start.
        int distanceFromPlayerOfEnemy = 0;
        /// Counts used where the level table writes nothing.
        int countOfObstaclesToSpawnPerArea = 0;
        int countOfEnemysToSpawn = 0;
        int countOfObjsToSpawnPerArea = 0;
        int countOfRainbowGlassesToSpawn = 0;
        /// Time limit in seconds where the level table writes none.
        float StartTime = 0.0f;
    };
    /// The game manager's values (JSON object "gameManager").
    struct GameManagerValues {
        /// One-threat flight: distance cost from the threat at which it stops.
        int fleeingPathSize = 0;
        /// Several-threat flight: distance cost from the start at which it stops.
        int fleeingPathFromMoreThanOneEnemySize = 0;
    };
    /// The level system's values (JSON object "levelSystem").
    struct LevelSystemValues {
        /// Level used while none is stored.
        int level = 0;
        /// Prestige tier shown while the level is below 1; one of the 17 tiers.
        int prestigeLevel = 0;
    };

    /// The main camera's values (JSON object "camera").
    struct CameraValues {
        /// Half the visible height in world units (fields).
        float orthographicSize = 0.0f;
        /// Delayed camera: gliding speed in world units per second.
        float followSpeed = 0.0f;
    };
    /// The floating joystick's values (JSON object "joystick").
    struct JoystickValues {
        /// Hero speed in world units per second.
        float speed = 0.0f;
    };
    /// The fixed joystick's values (JSON object "fixedJoystick").
    struct FixedJoystickValues {
        /// Hero speed in world units per second at full push.
        float speed = 0.0f;
        /// Divisor of the screen width giving the largest knob offset in pixels.
        float distanceCost = 0.0f;
        /// Pixels per frame by which a released knob glides back.
        float goBackSpeed = 0.0f;
    };
    /// The interface's values (JSON object "userInterface").
    struct UserInterfaceValues {
        /// Countdown length in seconds shown at start; a revive after a countdown loss halves it.
        float startTime = 0.0f;
        /// Music volume (0 or 1) while music is switched on and while it is switched off.
        int musicOn = 0;
        int musicOff = 0;
    };

    /// The game-over screen's values (JSON object "gameOver").
    struct GameOverValues {
        /// Seconds the player has to choose the revive.
        float startTime = 0.0f;
    };

    /// The advertising values (JSON object "ads").
    struct AdValues {
        /// Ad-unit identifiers of the banner, the interstitial and the rewarded video.
        std::string bannerAdUnitId;
        std::string interstitialAdUnitId;
        std::string rewardedAdUnitId;
        /// The interstitial timer's interval in seconds of scaled time (`startTime`); it is also
        /// the wait before the first interstitial of a launch.
        float intAdInterval = 0.0f;
    };

    /// The settings screen's values (JSON object "settings").
    struct SettingsValues {
        /// Range of the joystick size slider, as a scale of the joysticks' pictures and reach.
        float joystickSizeMin = 1.0f;
        float joystickSizeMax = 1.0f;
        /// Lowest joystick opacity the slider allows, so the stick never vanishes.
        float joystickOpacityMin = 1.0f;
    };

    /// The strike zones' values (JSON object "strikeArea").
    struct StrikeAreaValues {
        /// Seconds from a strike until the strike pose is reset.
        float cooldown = 0.0f;
        /// Real seconds for which a blow all but stops the game; 0 for none.
        float hitStop = 0.0f;
    };
    /// The dog's values (JSON object "dog").
    struct DogValues {
        /// Walking speed in world units per second.
        float movingSpeed = 0.0f;
        /// Seconds of walking on one field after which the dog gives its route up.
        float startTime = 0.0f;
        /// Radius of the flee zone around the dog, in fields.
        float fleeZoneRadius = 0.0f;
    };
    /// The off-screen goal pointer's values (JSON object "goalPointer").
    struct GoalPointerValues {
        /// 1 shows the pointer at the screen's edge while the next goal is off screen, 0 never.
        int shown = 0;
    };
    /// The enemies' and their spit's values (JSON object "enemy"). Lengths are in fields.
    struct EnemyValues {
        /// Walking speeds in world units per second on patrol, in a chase and in flight. The
        /// flight stays below both joysticks' hero speed, so the hero can catch a fleeing enemy.
        float patrollingSpeed = 0.0f;
        float chasingSpeed = 0.0f;
        float fleeingSpeed = 0.0f;
        /// Radii of the chasing, shooting and fleeing zones around the enemy's foot.
        float chasingRadius = 0.0f;
        float shootingRadius = 0.0f;
        float fleeingRadius = 0.0f;
        /// Seconds from entering the shooting state to the first spit.
        float startTime = 0.0f;
        /// How far in front of the mouth, towards the hero, a spit appears.
        float spitDistanceFromSpawnPoint = 0.0f;
        /// Launch force of a spit in newtons (over one physics step, on a spit of 1 kg).
        float shotStrength = 0.0f;
        /// Seconds a spit flies before it is gone.
        float spitLife = 0.0f;
        /// Radius of a spit's hit zone; its picture is drawn to match.
        float spitRadius = 0.0f;
    };

    TerrainValues terrain;
    GameManagerValues gameManager;
    LevelSystemValues levelSystem;
    CameraValues camera;
    JoystickValues joystick;
    FixedJoystickValues fixedJoystick;
    UserInterfaceValues userInterface;
    GameOverValues gameOver;
    AdValues ads;
    SettingsValues settings;
    StrikeAreaValues strikeArea;
    DogValues dog;
    GoalPointerValues goalPointer;
    EnemyValues enemy;

    /// Reads and checks the file at path; throws SceneValuesError naming the file and every
    /// problem. Only a regular text file of at most 1 MB is read (engine::InputFile::ReadText):
    /// a folder, a pipe, a device or a NUL byte is refused. Call at start-up, never inside a
    /// frame.
    static SceneValues Load(const std::string& path);
    /// Checks already parsed JSON; throws SceneValuesError listing every problem.
    static SceneValues FromJson(const nlohmann::json& root);
    /// The file shipped with the build.
    static std::string DefaultPath();
};

}  // namespace game
