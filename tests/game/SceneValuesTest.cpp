/*
 * Checks how the game's tunable scene values are loaded and how bad input is refused. The tests
 * start from the shipped file and damage it at one of two levels: as a parsed JSON tree handed to
 * FromJson, for wrong keys, types and ranges, or as raw text written to a temporary file and
 * handed to Load, for input that no JSON tree can hold. A refusal arrives as a SceneValuesError,
 * and the tests look for fragments of its message, so rewording a message or changing a range in
 * the loader means changing the tables here too. The shipped file is itself part of the fixture:
 * several cases rely on values it holds.
 */
#include "game/scene/SceneValues.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using game::SceneValues;
using game::SceneValuesError;
using nlohmann::json;

// Reads the file again on every call, so a caller may change the result freely. If the file cannot
// be opened, the parser throws its own exception type, which ErrorOf does not catch, and the test
// fails there.
json Shipped() {
    std::ifstream in(SceneValues::DefaultPath());
    return json::parse(in);
}

// Gives an empty string when the values are accepted. A search for a non-empty fragment then finds
// nothing, so a wrongly accepted value fails the caller's check without a separate test for it.
std::string ErrorOf(const json& root) {
    try {
        SceneValues::FromJson(root);
    } catch (const SceneValuesError& error) {
        return error.what();
    }
    return {};
}

TEST(SceneValues, ShippedFileLoads) {
    const SceneValues values = SceneValues::Load(SceneValues::DefaultPath());
    EXPECT_EQ(values.terrain.width, 5);
    // The hostile-file test searches the shipped text for this same height, so a new height has to
    // be changed there as well.
    EXPECT_EQ(values.terrain.height, 3);
    EXPECT_GT(values.terrain.fieldDiameter, 0.0f);
    EXPECT_GE(values.levelSystem.prestigeLevel, 1);
    EXPECT_GT(values.gameManager.fleeingPathSize, 0);
}

TEST(SceneValues, EveryProblemNamesItsKeyAndRange) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* expected;
    };
    // The wording tells the causes apart: an absent key "is missing", a wrong type "must be"
    // something, and a right type beyond its limits is "outside" them. 1e12 counts as a wrong type
    // because the literal is a double, like 2.5. The last case compares two values: a fleeing
    // speed of 3 is refused for not being below the hero's shipped speed, so it depends on that
    // speed too. Some fragments stop early and leave the rest of the message unchecked.
    const Case cases[] = {
        {"missing", [](json& j) { j["terrain"].erase("width"); },
         "\"terrain.width\" is missing; expected an integer from 1 to 40"},
        {"too large", [](json& j) { j["levelSystem"]["prestigeLevel"] = 18; },
         "\"levelSystem.prestigeLevel\" is 18, outside an integer from 1 to 17"},
        {"not an integer", [](json& j) { j["gameManager"]["fleeingPathSize"] = 2.5; },
         "\"gameManager.fleeingPathSize\" must be an integer from 1 to 10000, not 2.5"},
        {"text for a number", [](json& j) { j["terrain"]["fieldDiameter"] = "wide"; },
         "\"terrain.fieldDiameter\" must be a number from 0.01 to 100, not \"wide\""},
        {"zero diameter", [](json& j) { j["terrain"]["fieldDiameter"] = 0; },
         "\"terrain.fieldDiameter\" is 0, outside a number from 0.01 to 100"},
        {"short point",
         [](json& j) {
             // The braces make a JSON array of two numbers, one short of a point.
             j["terrain"]["originPosition"] = {1, 2};
         },
         "\"terrain.originPosition\" must be [x, y, z]"},
        {"huge integer", [](json& j) { j["terrain"]["height"] = 1e12; },
         "\"terrain.height\" must be an integer from 1 to 40"},
        {"whole group missing", [](json& j) { j.erase("gameManager"); },
         "\"gameManager.fleeingPathFromMoreThanOneEnemySize\" is missing"},
        {"misspelt key", [](json& j) { j["terrain"]["distanceFromPlayr"] = 3; },
         "unknown scene value \"terrain.distanceFromPlayr\""},
        {"unknown group", [](json& j) { j["terain"] = json::object(); },
         "unknown group \"terain\""},
        {"camera size missing", [](json& j) { j["camera"].erase("orthographicSize"); },
         "\"camera.orthographicSize\" is missing; expected a number from 1 to 50"},
        {"knob radius too large", [](json& j) { j["fixedJoystick"]["distanceCost"] = 1; },
         "\"fixedJoystick.distanceCost\" is 1, outside a number from 2 to 100"},
        {"music volume above full", [](json& j) { j["userInterface"]["musicOn"] = 2; },
         "\"userInterface.musicOn\" is 2, outside an integer from 0 to 1"},
        {"standing hero", [](json& j) { j["joystick"]["speed"] = 0; },
         "\"joystick.speed\" is 0, outside a number from 0.1 to 100"},
        {"empty ad unit", [](json& j) { j["ads"]["bannerAdUnitId"] = ""; },
         "\"ads.bannerAdUnitId\" is \"\", outside a text of 1 to 100 letters"},
        {"ad unit with a space", [](json& j) { j["ads"]["rewardedAdUnitId"] = "a b"; },
         "\"ads.rewardedAdUnitId\" is \"a b\", outside"},
        {"ad unit as a number", [](json& j) { j["ads"]["interstitialAdUnitId"] = 7; },
         "\"ads.interstitialAdUnitId\" must be a text"},
        {"adverts too close", [](json& j) { j["ads"]["intAdInterval"] = 30; },
         "\"ads.intAdInterval\" is 30, outside a number from 60 to 86400"},
        {"joystick that could vanish", [](json& j) { j["settings"]["joystickOpacityMin"] = 0; },
         "\"settings.joystickOpacityMin\" is 0, outside a number from 0.05 to 1"},
        {"endless strike pose", [](json& j) { j["strikeArea"]["cooldown"] = 9; },
         "\"strikeArea.cooldown\" is 9, outside a number from 0.05 to 5"},
        {"frozen blow", [](json& j) { j["strikeArea"]["hitStop"] = -0.1; },
         "\"strikeArea.hitStop\" is -0.1, outside a number from 0 to 0.3"},
        {"dog standing still", [](json& j) { j["dog"]["movingSpeed"] = 0; },
         "\"dog.movingSpeed\" is 0, outside a number from 0.1 to 100"},
        {"pointer switch", [](json& j) { j["goalPointer"]["shown"] = true; },
         "\"goalPointer.shown\" must be an integer from 0 to 1"},
        {"enemy speed missing", [](json& j) { j["enemy"].erase("chasingSpeed"); },
         "\"enemy.chasingSpeed\" is missing; expected a number from 0.1 to 20"},
        {"spit without push", [](json& j) { j["enemy"]["shotStrength"] = 0; },
         "\"enemy.shotStrength\" is 0, outside a number from 1 to 10000"},
        {"spit lasting forever", [](json& j) { j["enemy"]["spitLife"] = 60; },
         "\"enemy.spitLife\" is 60, outside a number from 0.05 to 10"},
        {"uncatchable enemy", [](json& j) { j["enemy"]["fleeingSpeed"] = 3.0; },
         "\"enemy.fleeingSpeed\" is 3; it must stay below the hero's speed (3"},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case keeps one case's damage out of the next one's message.
        json root = Shipped();
        c.change(root);
        const std::string error = ErrorOf(root);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// Two faults in one group, a missing width and a height of 0 below its minimum of 1, must both
// appear in the message of a single exception.
TEST(SceneValues, ReportsAllProblemsAtOnce) {
    json root = Shipped();
    root["terrain"].erase("width");
    root["terrain"]["height"] = 0;
    const std::string error = ErrorOf(root);
    EXPECT_NE(error.find("terrain.width"), std::string::npos);
    EXPECT_NE(error.find("terrain.height"), std::string::npos);
}

TEST(SceneValues, RefusesFilesThatAreNotAnObjectOrNotJson) {
    EXPECT_NE(ErrorOf(json::array()).find("one JSON object"), std::string::npos);
    const std::string path = ::testing::TempDir() + "broken-scene-values.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load opens the file.
    std::ofstream(path) << "{ \"terrain\": ";
    try {
        SceneValues::Load(path);
        // Reached when Load returns without throwing; without it an accepted file would pass the
        // test unnoticed.
        ADD_FAILURE() << "loaded a broken file";
    } catch (const SceneValuesError& error) {
        EXPECT_NE(std::string(error.what()).find("not valid JSON"), std::string::npos);
    }
    EXPECT_THROW(SceneValues::Load(path + ".absent"), SceneValuesError);
}

// Files a level designer (or a fuzzer) may hand in: each is refused with a message naming the file
// and the cause, never a crash or a silent half-read.
TEST(SceneValues, HostileFilesAreRefusedWithTheirCause) {
    // Kept as text, since trailing braces, a NUL byte or an oversized number would not survive in
    // a parsed tree.
    std::ifstream in(SceneValues::DefaultPath());
    const std::string shipped((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::string huge = shipped;
    // 11 is the length of the searched text, from the opening quote to the 3. 1e400 is beyond the
    // largest double, about 1.8e308. If the text were not found, replace would throw
    // std::out_of_range.
    huge.replace(huge.find("\"height\": 3"), 11, "\"height\": 1e400");
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // The unclosed brackets must be reported as too deep, not as bad syntax, so depth has to be
    // noticed first. The closed ones are well-formed JSON, which leaves depth as the fault.
    // Likewise the two megabytes of newlines are legal whitespace, so size alone can refuse them.
    const Case cases[] = {
        {"number too large for a double", huge, "not valid JSON"},
        {"nested 100,000 deep", std::string(100'000, '['), "deeper than 16 levels"},
        {"nested 100,000 deep inside a value",
         "{\"terrain\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
         "deeper than 16 levels"},
        {"stray brace after the object", shipped + " }", "not valid JSON"},
        {"two objects", shipped + shipped, "not valid JSON"},
        // The JSON reader stops at a NUL byte: what follows it must not pass unseen.
        {"text after a NUL byte", shipped + std::string(1, '\0') + "}", "NUL byte"},
        {"a file of megabytes", shipped + std::string(2 * 1024 * 1024, '\n'), "larger than"},
    };
    const std::string path = ::testing::TempDir() + "hostile-scene-values.json";
    for (const Case& c : cases) {
        // Binary mode writes the bytes unchanged, the NUL included, and truncation removes the
        // previous case's text from the shared path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        try {
            SceneValues::Load(path);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneValuesError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(path), std::string::npos) << c.what << ": " << message;
        }
    }
    // What is no regular file is never read: a folder, and a device that never ends.
    for (const std::string& other : {::testing::TempDir(), std::string("/dev/zero")}) {
        // A loader that tried to read the device to its end would hang here rather than fail.
        try {
            SceneValues::Load(other);
            ADD_FAILURE() << other << ": loaded";
        } catch (const SceneValuesError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(other), std::string::npos) << message;
            EXPECT_TRUE(message.find("folder") != std::string::npos ||
                        message.find("not a regular file") != std::string::npos)
                << message;
        }
    }
    // Brackets inside strings are text, not nesting.
    std::string quoted = shipped;
    // The comma joins the new key to the members that follow. Its 1000 brackets far exceed the
    // limit of 16, so getting as far as the unknown-group message shows that they were not counted
    // as nesting.
    quoted.insert(quoted.find('{') + 1, "\"x\": \"" + std::string(1000, '[') + "\",");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << quoted;
    try {
        SceneValues::Load(path);
        ADD_FAILURE() << "loaded an unknown group";
    } catch (const SceneValuesError& error) {
        EXPECT_NE(std::string(error.what()).find("unknown group \"x\""), std::string::npos)
            << error.what();
    }
}

}  // namespace
