/*
 * Reads the scene values from a JSON file and accepts them only as a whole. Load reads the file
 * with a size limit, checks its nesting, parses it and hands the result to FromJson, which has a
 * Reader fetch each value by group and key and check its type and range. The Reader notes a
 * problem and carries on, so one SceneValuesError names them all together. It also remembers which
 * names were asked for, which lets Finish report the leftovers; Finish therefore has to come after
 * the last read.
 */
#include "game/scene/SceneValues.h"

#include "engine/core/InputFile.h"
#include "engine/assets/Assets.h"
#include "game/scene/GameData.h"
#include "engine/core/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace game {
namespace {

using nlohmann::json;

// Deepest nesting a scene-values file may have.
constexpr int kMaxNesting = 16;
// The shipped file is under 2 KB; a file of a megabyte is no set of scene values.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// Shortens a value's JSON text for a message: anything over 40 characters becomes its first 37
// plus three dots, 40 again. A string of 100 letters dumps to 102 characters with its quotes and
// is cut this way.
std::string Describe(const json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// A stream writes up to six significant digits and drops trailing zeros, so 0.05 stays "0.05"
// where std::to_string would give "0.050000". A million comes out as "1e+06".
std::string FormatNumber(double number) {
    std::ostringstream out;
    out << number;
    return out.str();
}

// Reads one value after another, collecting every problem instead of stopping at the first, and
// remembers what it read so that unknown keys can be named at the end.
class Reader {
public:
    // Keeps only a reference, so root must outlive the Reader. A root that is no object is noted
    // here and reading still goes on; Find then returns null each time, so the values are listed
    // as missing too.
    explicit Reader(const json& root) : root_(root) {
        if (!root_.is_object()) {
            problems_.push_back("the file must hold one JSON object, not " + Describe(root_));
        }
    }

    // Int, Float, Point and Identifier share one pattern: null from Find is Missing, the wrong
    // JSON type is Wrong, a value beyond the limits is Outside. Writing out is the last step, so
    // after a problem it keeps what it held before the call.
    void Int(const char* group, const char* key, int min, int max, int& out) {
        const json* value = Find(group, key);
        const std::string range =
            "an integer from " + std::to_string(min) + " to " + std::to_string(max);
        if (value == nullptr) {
            Missing(group, key, range);
            return;
        }
        // Goes by how the number is written: 5 passes, while 5.0 is parsed as a floating-point
        // number and refused.
        if (!value->is_number_integer()) {
            Wrong(group, key, range, *value);
            return;
        }
        // Compared as long long before the cast: 3000000000 does not fit a 32-bit int and must be
        // reported as outside the range, not narrowed to some other number first.
        const auto number = value->get<long long>();
        if (number < min || number > max) {
            Outside(group, key, range, *value);
            return;
        }
        out = static_cast<int>(number);
    }

    void Float(const char* group, const char* key, double min, double max, float& out) {
        const json* value = Find(group, key);
        const std::string range = "a number from " + FormatNumber(min) + " to " + FormatNumber(max);
        if (value == nullptr) {
            Missing(group, key, range);
            return;
        }
        if (!value->is_number()) {
            Wrong(group, key, range, *value);
            return;
        }
        const double number = value->get<double>();
        // Compared in double, before narrowing to float. With a maximum of 0.3, a 0.3 in the file
        // passes; as a float it would be about 0.30000001 and fail. The negated form also refuses
        // NaN, for which both comparisons are false.
        if (!(number >= min && number <= max)) {
            Outside(group, key, range, *value);
            return;
        }
        out = static_cast<float>(number);
    }

    void Point(const char* group, const char* key, double limit, engine::Vec3& out) {
        const json* value = Find(group, key);
        const std::string range = "[x, y, z] with each number from " + FormatNumber(-limit) +
                                  " to " + FormatNumber(limit);
        if (value == nullptr) {
            Missing(group, key, range);
            return;
        }
        if (!value->is_array() || value->size() != 3) {
            Wrong(group, key, range, *value);
            return;
        }
        // Collected here first, so that a bad third number cannot leave out with two new
        // coordinates and an old one. With a limit of 1e6, [0, 5, 2000000] is reported as a whole
        // and out stays as it was.
        float parts[3];
        for (int i = 0; i < 3; ++i) {
            const json& part = (*value)[static_cast<std::size_t>(i)];
            if (!part.is_number()) {
                Wrong(group, key, range, *value);
                return;
            }
            const double number = part.get<double>();
            if (!(std::fabs(number) <= limit)) {
                Outside(group, key, range, *value);
                return;
            }
            parts[i] = static_cast<float>(number);
        }
        out = {parts[0], parts[1], parts[2]};
    }

    /// An identifier: 1 to 100 characters of letters, digits and "-_./:~".
    void Identifier(const char* group, const char* key, std::string& out) {
        const json* value = Find(group, key);
        const std::string range = "a text of 1 to 100 letters, digits or -_./:~";
        if (value == nullptr) {
            Missing(group, key, range);
            return;
        }
        if (!value->is_string()) {
            Wrong(group, key, range, *value);
            return;
        }
        // An empty text is reported as outside the range, not as a wrong type. The length counts
        // bytes. The cast to unsigned char is needed because isalnum is undefined for negative
        // values, which the bytes of non-ASCII letters can be where char is signed.
        const std::string text = value->get<std::string>();
        const bool fits = !text.empty() && text.size() <= 100 &&
                          std::all_of(text.begin(), text.end(), [](char c) {
                              return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                                     std::string_view("-_./:~").find(c) != std::string_view::npos;
                          });
        if (!fits) {
            Outside(group, key, range, *value);
            return;
        }
        out = text;
    }

    /// Adds a problem that involves more than one value.
    void Problem(std::string text) { problems_.push_back(std::move(text)); }
    // Speaks only for the reads made so far; unknown names are added later, by Finish.
    bool Ok() const { return problems_.empty(); }

    /// Names every group and key of the file that nothing read; returns all problems.
    std::vector<std::string> Finish() {
        // Checks both levels of the file against read_. A misspelt "dog.startTme" is named by
        // itself, since "dog" was read; an unknown group is named once and its members are
        // skipped.
        if (root_.is_object()) {
            for (const auto& [group, members] : root_.items()) {
                if (read_.count(group) == 0) {
                    problems_.push_back("unknown group \"" + group + "\"");
                    continue;
                }
                if (!members.is_object()) {
                    continue;  // already reported as missing values
                }
                for (const auto& [key, unused] : members.items()) {
                    if (read_.count(group + "." + key) == 0) {
                        problems_.push_back("unknown scene value \"" + group + "." + key + "\"");
                    }
                }
            }
        }
        return problems_;
    }

private:
    // The names are noted before the lookup, so a group that turns out not to be an object still
    // counts as known and is reported through its missing values, not as unknown as well. The
    // returned pointer points into root_.
    const json* Find(const char* group, const char* key) {
        read_.insert(group);
        read_.insert(std::string(group) + "." + key);
        if (!root_.is_object()) {
            return nullptr;
        }
        const auto groupIt = root_.find(group);
        if (groupIt == root_.end() || !groupIt->is_object()) {
            return nullptr;
        }
        const auto it = groupIt->find(key);
        return it == groupIt->end() ? nullptr : &*it;
    }
    void Missing(const char* group, const char* key, const std::string& range) {
        problems_.push_back("scene value \"" + std::string(group) + "." + key +
                            "\" is missing; expected " + range);
    }
    void Wrong(const char* group, const char* key, const std::string& range, const json& value) {
        problems_.push_back("scene value \"" + std::string(group) + "." + key + "\" must be " +
                            range + ", not " + Describe(value));
    }
    void Outside(const char* group, const char* key, const std::string& range, const json& value) {
        problems_.push_back("scene value \"" + std::string(group) + "." + key + "\" is " +
                            Describe(value) + ", outside " + range);
    }

    const json& root_;
    std::vector<std::string> problems_;
    // Groups and values share this set: "dog" stands for the group, "dog.startTime" for the value
    // in it.
    std::set<std::string> read_;
};

// Each problem starts with its own line break, so the result can directly follow the heading
// "scene values:".
std::string Join(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        text += "\n  " + problem;
    }
    return text;
}

}  // namespace

// Each value read here must be in the file: an absent one is a problem, so a result that is
// returned has no gaps filled from initial values. A new key needs its read here as well, or
// Finish will refuse files that contain it.
SceneValues SceneValues::FromJson(const nlohmann::json& root) {
    SceneValues values;
    Reader reader(root);

    TerrainValues& t = values.terrain;
    reader.Int("terrain", "width", 1, 40, t.width);
    reader.Int("terrain", "height", 1, 40, t.height);
    reader.Float("terrain", "fieldDiameter", 0.01, 100.0, t.fieldDiameter);
    reader.Point("terrain", "originPosition", 1.0e6, t.originPosition);
    reader.Int("terrain", "startOrderInLayer", 0, 1000000, t.startOrderInLayer);
    reader.Int("terrain", "distanceFromPlayer", 0, 10000, t.distanceFromPlayer);
    reader.Int("terrain", "distanceFromPlayerOfEnemy", 0, 10000, t.distanceFromPlayerOfEnemy);
    reader.Int("terrain", "countOfObstaclesToSpawnPerArea", 0, 25,
               t.countOfObstaclesToSpawnPerArea);
    reader.Int("terrain", "countOfEnemysToSpawn", 0, 1000, t.countOfEnemysToSpawn);
    reader.Int("terrain", "countOfObjsToSpawnPerArea", 0, 100, t.countOfObjsToSpawnPerArea);
    reader.Int("terrain", "countOfRainbowGlassesToSpawn", 0, 1000, t.countOfRainbowGlassesToSpawn);
    reader.Float("terrain", "StartTime", 1.0, 3600.0, t.StartTime);

    GameManagerValues& g = values.gameManager;
    reader.Int("gameManager", "fleeingPathSize", 1, 10000, g.fleeingPathSize);
    reader.Int("gameManager", "fleeingPathFromMoreThanOneEnemySize", 1, 10000,
               g.fleeingPathFromMoreThanOneEnemySize);

    LevelSystemValues& l = values.levelSystem;
    reader.Int("levelSystem", "level", 0, 1000000000, l.level);
    reader.Int("levelSystem", "prestigeLevel", 1, 17, l.prestigeLevel);

    CameraValues& c = values.camera;
    reader.Float("camera", "orthographicSize", 1.0, 50.0, c.orthographicSize);
    reader.Float("camera", "followSpeed", 0.1, 1000.0, c.followSpeed);

    reader.Float("joystick", "speed", 0.1, 100.0, values.joystick.speed);

    FixedJoystickValues& f = values.fixedJoystick;
    reader.Float("fixedJoystick", "speed", 0.1, 100.0, f.speed);
    reader.Float("fixedJoystick", "distanceCost", 2.0, 100.0, f.distanceCost);
    reader.Float("fixedJoystick", "goBackSpeed", 0.1, 10000.0, f.goBackSpeed);

    UserInterfaceValues& u = values.userInterface;
    reader.Float("userInterface", "startTime", 1.0, 3600.0, u.startTime);
    // The switches are the integers 0 and 1; a JSON true or false is not an integer number and is
    // refused.
    reader.Int("userInterface", "musicOn", 0, 1, u.musicOn);
    reader.Int("userInterface", "musicOff", 0, 1, u.musicOff);

    reader.Float("gameOver", "startTime", 1.0, 600.0, values.gameOver.startTime);

    SettingsValues& s = values.settings;
    // The ranges of the two sizes meet at 1.0, so the minimum cannot exceed the maximum and the
    // pair needs no check against each other.
    reader.Float("settings", "joystickSizeMin", 0.3, 1.0, s.joystickSizeMin);
    reader.Float("settings", "joystickSizeMax", 1.0, 3.0, s.joystickSizeMax);
    reader.Float("settings", "joystickOpacityMin", 0.05, 1.0, s.joystickOpacityMin);

    reader.Float("strikeArea", "cooldown", 0.05, 5.0, values.strikeArea.cooldown);
    reader.Float("strikeArea", "hitStop", 0.0, 0.3, values.strikeArea.hitStop);

    DogValues& d = values.dog;
    reader.Float("dog", "movingSpeed", 0.1, 100.0, d.movingSpeed);
    reader.Float("dog", "startTime", 0.1, 60.0, d.startTime);
    reader.Float("dog", "fleeZoneRadius", 0.1, 20.0, d.fleeZoneRadius);

    reader.Int("goalPointer", "shown", 0, 1, values.goalPointer.shown);
    EnemyValues& e = values.enemy;
    reader.Float("enemy", "patrollingSpeed", 0.1, 20.0, e.patrollingSpeed);
    reader.Float("enemy", "chasingSpeed", 0.1, 20.0, e.chasingSpeed);
    reader.Float("enemy", "fleeingSpeed", 0.1, 20.0, e.fleeingSpeed);
    reader.Float("enemy", "chasingRadius", 0.1, 50.0, e.chasingRadius);
    reader.Float("enemy", "shootingRadius", 0.1, 50.0, e.shootingRadius);
    reader.Float("enemy", "fleeingRadius", 0.1, 50.0, e.fleeingRadius);
    reader.Float("enemy", "startTime", 0.0, 60.0, e.startTime);
    reader.Float("enemy", "spitDistanceFromSpawnPoint", 0.0, 5.0, e.spitDistanceFromSpawnPoint);
    reader.Float("enemy", "shotStrength", 1.0, 10000.0, e.shotStrength);
    reader.Float("enemy", "spitLife", 0.05, 10.0, e.spitLife);
    reader.Float("enemy", "spitRadius", 0.02, 0.5, e.spitRadius);
    // Compares the speeds only if everything read so far was good. A speed that failed its read
    // still holds its initial value, and comparing that would add a misleading second problem. The
    // adverts are read afterwards, so a bad identifier does not hold this check back.
    if (reader.Ok()) {
        // The hero must be able to catch a fleeing enemy in open ground with either joystick.
        const float heroSpeed = std::min(values.joystick.speed, values.fixedJoystick.speed);
        // Equal speeds are refused too: with joystick speeds of 5 and 4 the hero counts as 4, so a
        // fleeing speed of 3.9 passes and 4 does not.
        if (!(e.fleeingSpeed < heroSpeed)) {
            reader.Problem("scene value \"enemy.fleeingSpeed\" is " + FormatNumber(e.fleeingSpeed) +
                           "; it must stay below the hero's speed (" + FormatNumber(heroSpeed) +
                           ", the slower of \"joystick.speed\" and \"fixedJoystick.speed\")");
        }
    }

    AdValues& a = values.ads;
    reader.Identifier("ads", "bannerAdUnitId", a.bannerAdUnitId);
    reader.Identifier("ads", "interstitialAdUnitId", a.interstitialAdUnitId);
    reader.Identifier("ads", "rewardedAdUnitId", a.rewardedAdUnitId);
    // Stores and players ask for room between adverts: no less than a minute.
    reader.Float("ads", "intAdInterval", 60.0, 86400.0, a.intAdInterval);

    std::vector<std::string> problems = reader.Finish();
    if (!problems.empty()) {
        throw SceneValuesError("scene values:" + Join(problems));
    }
    return values;
}

// Failures in reading, nesting, syntax and values all leave as SceneValuesError, so a caller has
// one type to catch for them.
SceneValues SceneValues::Load(const std::string& path) {
    const engine::InputFile::Contents file = engine::Assets::ReadText(path, kMaxFileBytes);
    if (!file.ok) {
        throw SceneValuesError("scene values: " + file.error);
    }
    const std::string& bytes = file.bytes;
    // The file is two levels deep; a far deeper one is a mistake (or an attack on the stack).
    if (engine::JsonNestingDepth(bytes, kMaxNesting) > kMaxNesting) {
        // A depth of exactly 16 still passes here; FromJson then judges what the nested values
        // are.
        throw SceneValuesError("scene values: \"" + path +
                               "\" nests arrays or objects deeper than " +
                               std::to_string(kMaxNesting) + " levels");
    }
    nlohmann::json root;
    try {
        // Strict: text after the one object (a second object, a stray brace) is refused too.
        root = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& error) {
        // Parse errors and the library's other errors alike, such as a number too large for a
        // double.
        throw SceneValuesError("scene values: \"" + path + "\" is not valid JSON: " + error.what());
    }
    // FromJson does not know where its JSON came from, so its errors are thrown again with the
    // path in front, keeping the full list of problems.
    try {
        return FromJson(root);
    } catch (const SceneValuesError& error) {
        throw SceneValuesError("\"" + path + "\": " + error.what());
    } catch (const nlohmann::json::exception& error) {
        throw SceneValuesError("scene values: \"" + path + "\": " + error.what());
    }
}

std::string SceneValues::DefaultPath() {
    return GameData::Path("scene-values.json").string();
}

}  // namespace game
