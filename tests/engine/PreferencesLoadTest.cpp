// What opening the store makes of a file it cannot use whole: one broken entry costs that entry
// alone, a file that cannot be read right now is left exactly where it is, and a file written by a
// newer game keeps everything this one does not understand.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/FaultyFileOps.h"
#include "engine/TempFolder.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

using test::FaultyFileOps;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Call = FaultyFileOps::Call;

constexpr const char* kFileName = "preferences.json";

class PreferencesLoadTest : public ::testing::Test {
protected:
    PreferencesLoadTest() {
        log_.SetEcho(false);
        log_.SetCapture(true);
    }

    Preferences Open() { return Preferences::Open(path_, &log_); }
    Preferences OpenFaulty() { return Preferences::Open(path_, &log_, fake_); }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const LogLine& line : log_.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Warning) << line.text;
            texts.push_back(line.text);
        }
        return texts;
    }
    // Everything in the folder but the file itself: where a moved-aside copy would show up.
    std::vector<std::string> OtherNames() const {
        std::vector<std::string> names;
        for (const std::string& name : folder_.Names()) {
            if (name != kFileName && name != std::string(kFileName) + ".lock") {
                names.push_back(name);
            }
        }
        return names;
    }

    TempFolder folder_;
    std::string path_ = folder_.Path(kFileName);
    Log log_;
    std::shared_ptr<FaultyFileOps> fake_ = std::make_shared<FaultyFileOps>();
};

// --- The load-failure table -------------------------------------------------------------------

// How the store treats a file it cannot take whole. (Content that does not parse at all is moved
// aside; that table is CorruptFileTest.)
enum class Outcome {
    kKeepsTheRest,  // the broken part is left out and named; every other key loads
    kLeftInPlace,   // nothing loads; the file stays untouched and no save replaces it
};

struct LoadFailure {
    const char* name;
    std::string text;  // the file
    std::function<void(FaultyFileOps&)> arm;
    Outcome outcome;
    std::vector<std::string> kept;  // keys that must load, of those below
    const char* dropped;            // a key that must not load, or null
    const char* warning;            // part of the warning that names what was wrong
};

void PrintTo(const LoadFailure& value, std::ostream* out) {
    *out << value.name;
}

class LoadFailureTest : public PreferencesLoadTest,
                        public ::testing::WithParamInterface<LoadFailure> {};

// The values every row's good keys hold.
void ExpectKept(const Preferences& prefs, const std::string& key) {
    SCOPED_TRACE(key);
    if (key == "Music") {
        EXPECT_EQ(prefs.TypeOf(key), Preferences::ValueType::Int);
        EXPECT_EQ(prefs.GetInt(key), 0);
    } else if (key == "JoystickXPos") {
        EXPECT_EQ(prefs.TypeOf(key), Preferences::ValueType::Float);
        EXPECT_EQ(prefs.GetFloat(key), 1.5f);
    } else {
        ADD_FAILURE() << "no expected value for " << key;
    }
}

TEST_P(LoadFailureTest, CostsNoMoreThanTheBrokenPart) {
    const LoadFailure& param = GetParam();
    TempFolder::Write(path_, param.text);
    if (param.arm) {
        param.arm(*fake_);
    }

    Preferences prefs = OpenFaulty();

    EXPECT_EQ(TempFolder::Read(path_), param.text) << "opening never changes the file";
    EXPECT_THAT(OtherNames(), IsEmpty()) << "nothing is moved aside";
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + path_ + "'"));
    EXPECT_THAT(Warnings()[0], HasSubstr(param.warning));
    if (param.dropped != nullptr) {
        EXPECT_FALSE(prefs.HasKey(param.dropped));
    }

    if (param.outcome == Outcome::kKeepsTheRest) {
        EXPECT_EQ(prefs.KeyCount(), param.kept.size());
        for (const std::string& key : param.kept) {
            ExpectKept(prefs, key);
        }
        // The store is usable: a new key is saved beside the kept ones.
        prefs.SetInt("fixCamera", 0);
        const SaveResult saved = prefs.Save();
        ASSERT_TRUE(saved.ok) << saved.error;
        EXPECT_THAT(Warnings(), SizeIs(1)) << "the save does not say it again";
        const Preferences reopened = Open();
        EXPECT_EQ(reopened.GetInt("fixCamera"), 0);
        for (const std::string& key : param.kept) {
            ExpectKept(reopened, key);
        }
        return;
    }

    EXPECT_EQ(prefs.KeyCount(), 0u) << "the game runs on its defaults";
    // A save would put the defaults over the player's real settings: it is refused, quietly,
    // since the one warning already said why.
    prefs.SetInt("currLevel", 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const SaveResult refused = prefs.Save();
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.wrote);
        EXPECT_THAT(refused.error, HasSubstr("'" + path_ + "'"));
    }
    EXPECT_EQ(TempFolder::Read(path_), param.text);
    EXPECT_THAT(Warnings(), SizeIs(1)) << "said once";
    EXPECT_EQ(fake_->CreateCount(), 0) << "no save even began";

    // Once the file can be read again, every setting is still there.
    fake_->Heal();
    const Preferences later = Open();
    EXPECT_EQ(later.GetInt("currLevel"), 9);
    ExpectKept(later, "Music");
    ExpectKept(later, "JoystickXPos");
}

// A good store whose reading the fake makes fail.
const std::string kGoodStore =
    R"({"version":1,"ints":{"currLevel":9,"Music":0},"floats":{"JoystickXPos":1.5}})";

// A store with one entry spoiled in ints (at "bad") or in floats.
std::string WithInt(const std::string& badEntry) {
    return R"({"version":1,"ints":{"Music":0,)" + badEntry + R"(},"floats":{"JoystickXPos":1.5}})";
}
std::string WithFloat(const std::string& badEntry) {
    return R"({"version":1,"ints":{"Music":0},"floats":{"JoystickXPos":1.5,)" + badEntry + "}}";
}

const std::vector<std::string> kBoth = {"Music", "JoystickXPos"};

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureTest,
    ::testing::Values(
        // One wrong value: that key alone is left out, and named.
        LoadFailure{"IntWrittenAsFloat",
                    WithInt(R"("currLevel":5.0)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "currLevel",
                    "\"currLevel\" is not an int"},
        LoadFailure{"IntAsString",
                    WithInt(R"("Sound":"0")"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "Sound",
                    "\"Sound\" is not an int"},
        LoadFailure{"IntAboveRange",
                    WithInt(R"("currLevel":3000000000)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "currLevel",
                    "3000000000"},
        LoadFailure{"IntBelowRange",
                    WithInt(R"("currLevel":-2147483649)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "currLevel",
                    "-2147483649"},
        LoadFailure{"IntBeyondUnsigned64",
                    WithInt(R"("currLevel":99999999999999999999)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "currLevel",
                    "\"currLevel\" is not an int"},
        LoadFailure{"IntHoldingAFraction",
                    WithInt(R"("currLevel":1.5)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "currLevel",
                    "\"currLevel\" is not an int: 1.5"},
        LoadFailure{"IntHoldingBool",
                    WithInt(R"("fixCamera":true)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "fixCamera",
                    "\"fixCamera\" is not an int: true"},
        LoadFailure{"FloatAboveRange",
                    WithFloat(R"("JoystickYPos":1e39)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "JoystickYPos",
                    "\"JoystickYPos\" is not a float"},
        LoadFailure{"FloatJustAboveFloatMax",
                    WithFloat(R"("JoystickYPos":3.4028236e38)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "JoystickYPos",
                    "\"JoystickYPos\" is not a float"},
        LoadFailure{"FloatHoldingAWord",
                    WithFloat(R"("JoystickYPos":"fast")"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "JoystickYPos",
                    "\"fast\""},
        LoadFailure{"FloatHoldingNull",
                    WithFloat(R"("JoystickYPos":null)"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "JoystickYPos",
                    "null"},
        LoadFailure{"FloatHoldingAnObject",
                    WithFloat(R"("JoystickYPos":{})"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "JoystickYPos",
                    "{}"},
        LoadFailure{"FloatHoldingAnArray",
                    WithFloat(R"("JoystickYPos":[1])"),
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    "JoystickYPos",
                    "[1]"},
        LoadFailure{
            "KeyOfBothTypes",
            R"({"version":1,"ints":{"Music":0,"a":3},"floats":{"JoystickXPos":1.5,"a":3.5}})",
            {},
            Outcome::kKeepsTheRest,
            kBoth,
            "a",
            "\"a\" is both an int and a float"},
        // A whole section of the wrong kind costs that section.
        LoadFailure{"IntsNotAnObject",
                    R"({"version":1,"ints":[3],"floats":{"JoystickXPos":1.5}})",
                    {},
                    Outcome::kKeepsTheRest,
                    {"JoystickXPos"},
                    nullptr,
                    "\"ints\" is not an object"},
        LoadFailure{"FloatsNull",
                    R"({"version":1,"ints":{"Music":0},"floats":null})",
                    {},
                    Outcome::kKeepsTheRest,
                    {"Music"},
                    nullptr,
                    "\"floats\" is not an object"},
        // Members this game does not know, and versions it does not know, lose nothing.
        LoadFailure{
            "UnknownMember",
            R"({"version":1,"ints":{"Music":0},"floats":{"JoystickXPos":1.5},"strings":{}})",
            {},
            Outcome::kKeepsTheRest,
            kBoth,
            nullptr,
            "\"strings\""},
        LoadFailure{"NewerVersion",
                    R"({"version":2,"ints":{"Music":0},"floats":{"JoystickXPos":1.5},"skins":[1]})",
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    nullptr,
                    "version 2"},
        LoadFailure{"MissingVersion",
                    R"({"ints":{"Music":0},"floats":{"JoystickXPos":1.5}})",
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    nullptr,
                    "\"version\""},
        LoadFailure{"VersionAsString",
                    R"({"version":"1","ints":{"Music":0},"floats":{"JoystickXPos":1.5}})",
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    nullptr,
                    "\"version\""},
        LoadFailure{"VersionAsFloat",
                    R"({"version":1.0,"ints":{"Music":0},"floats":{"JoystickXPos":1.5}})",
                    {},
                    Outcome::kKeepsTheRest,
                    kBoth,
                    nullptr,
                    "\"version\""},
        // A file that cannot be read now is not a broken file. As root a mode-000 file still
        // opens, so the denial is injected.
        LoadFailure{"PermissionDenied",
                    kGoodStore,
                    [](FaultyFileOps& f) { f.FailAlways(Call::kOpen, EACCES); },
                    Outcome::kLeftInPlace,
                    {},
                    "currLevel",
                    "Permission denied"},
        LoadFailure{"EioOnEveryOpen",
                    kGoodStore,
                    [](FaultyFileOps& f) { f.FailAlways(Call::kOpen, EIO); },
                    Outcome::kLeftInPlace,
                    {},
                    "currLevel",
                    "Input/output error"},
        LoadFailure{"TooManyOpenFilesThroughout",
                    kGoodStore,
                    [](FaultyFileOps& f) { f.FailAlways(Call::kOpen, EMFILE); },
                    Outcome::kLeftInPlace,
                    {},
                    "currLevel",
                    "Too many open files"},
        LoadFailure{"ReadErrorThroughout",
                    kGoodStore,
                    [](FaultyFileOps& f) { f.FailAlways(Call::kRead, EIO); },
                    Outcome::kLeftInPlace,
                    {},
                    "currLevel",
                    "cannot read it: Input/output error"},
        // A network home that stalls past the retries.
        LoadFailure{"StallsPastTheRetries",
                    kGoodStore,
                    [](FaultyFileOps& f) { f.FailAlways(Call::kRead, EAGAIN); },
                    Outcome::kLeftInPlace,
                    {},
                    "currLevel",
                    "Resource temporarily unavailable"},
        LoadFailure{"ReadErrorAfterData",
                    kGoodStore,
                    [](FaultyFileOps& f) { f.FailCalls(Call::kRead, 2, INT_MAX, EIO); },
                    Outcome::kLeftInPlace,
                    {},
                    "currLevel",
                    "Input/output error"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Many broken entries are named up to a bound, then counted, so a bad file cannot flood the log.
TEST_F(PreferencesLoadTest, ManyBrokenEntriesAreSummed) {
    std::string ints;
    for (int i = 0; i < 500; ++i) {
        ints += "\"k" + std::to_string(i) + "\":\"x\",";
    }
    TempFolder::Write(path_, R"({"version":1,"ints":{)" + ints + R"("good":4}})");
    const Preferences prefs = Open();
    EXPECT_EQ(prefs.GetInt("good"), 4);
    EXPECT_EQ(prefs.KeyCount(), 1u);
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("\"k0\""));
    EXPECT_THAT(Warnings()[0], HasSubstr("490 more"));
    EXPECT_LT(Warnings()[0].size(), 2000u);
}

// --- Saving over what this game does not understand -------------------------------------------

// A newer game's file is read for what this one understands and saved as a merge: its version,
// its own members and the entries this game could not read all stay as they were; only the keys
// this game changed are written.
TEST_F(PreferencesLoadTest, SaveKeepsWhatThisGameDoesNotUnderstand) {
    const nlohmann::json original = nlohmann::json::parse(R"({
        "version": 3,
        "ints": {"currLevel": 4, "bigScore": 5000000000, "Sound": "on"},
        "floats": {"JoystickXPos": 1.5, "tint": [1, 0, 0]},
        "strings": {"name": "Ann"},
        "unlocked": ["dog", "bone"]
    })");
    TempFolder::Write(path_, original.dump());
    Preferences prefs = Open();
    EXPECT_EQ(prefs.GetInt("currLevel"), 4);
    EXPECT_FALSE(prefs.HasKey("Sound"));

    prefs.SetInt("currLevel", 5);
    prefs.SetInt("Music", 0);
    prefs.SetFloat("JoystickYPos", -2.0f);
    const SaveResult saved = prefs.Save();
    ASSERT_TRUE(saved.ok) << saved.error;

    nlohmann::json expected = original;
    expected["ints"]["currLevel"] = 5;
    expected["ints"]["Music"] = 0;
    expected["floats"]["JoystickYPos"] = -2.0;
    EXPECT_EQ(nlohmann::json::parse(TempFolder::Read(path_)), expected);
}

// A broken entry stays in the file until this game writes that key, which then replaces it,
// in the section of the type written.
TEST_F(PreferencesLoadTest, WritingABrokenKeyReplacesItsEntry) {
    TempFolder::Write(path_,
                      R"({"version":1,"ints":{"Sound":"0","a":1,"b":2},"floats":{"a":0.5,"x":1}})");
    Preferences prefs = Open();
    prefs.SetInt("Sound", 0);
    prefs.SetFloat("a", 2.5f);
    ASSERT_TRUE(prefs.Save().ok);
    EXPECT_EQ(nlohmann::json::parse(TempFolder::Read(path_)),
              nlohmann::json::parse(
                  R"({"version":1,"ints":{"Sound":0,"b":2},"floats":{"a":2.5,"x":1}})"));
    const Preferences reopened = Open();
    EXPECT_EQ(reopened.GetInt("Sound"), 0);
    EXPECT_EQ(reopened.GetFloat("a"), 2.5f);
    EXPECT_EQ(reopened.KeyCount(), 4u);
}

// An old or odd version marker is read as this game's version and saved as it.
TEST_F(PreferencesLoadTest, SaveWritesThisVersionOverAnUnusableMarker) {
    TempFolder::Write(path_, R"({"version":"1","ints":{"Music":0}})");
    Preferences prefs = Open();
    prefs.SetInt("Sound", 1);
    ASSERT_TRUE(prefs.Save().ok);
    EXPECT_EQ(nlohmann::json::parse(TempFolder::Read(path_)),
              nlohmann::json::parse(R"({"version":1,"ints":{"Music":0,"Sound":1},"floats":{}})"));
}

// --- Reading safely ---------------------------------------------------------------------------

// The size is checked before anything is read, and the message gives it with the limit.
TEST_F(PreferencesLoadTest, OversizedFileIsRefusedBeforeReadingWithItsSize) {
    const std::string bytes = R"({"version":1,"ints":{"a":3}})" + std::string(5'000'000, ' ');
    TempFolder::Write(path_, bytes);
    const Preferences prefs = OpenFaulty();
    EXPECT_EQ(prefs.KeyCount(), 0u);
    EXPECT_EQ(fake_->Count(Call::kRead), 0);
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("is " + std::to_string(bytes.size()) + " bytes"));
    EXPECT_THAT(Warnings()[0], HasSubstr("4194304"));
}

// A file that loaded may become unreadable before a save: the save then refuses to replace what
// it could not read, and works again once the file can be read.
TEST_F(PreferencesLoadTest, SaveRefusesAFileThatBecameUnreadable) {
    TempFolder::Write(path_, kGoodStore);
    Preferences prefs = OpenFaulty();
    ASSERT_EQ(prefs.GetInt("currLevel"), 9);
    prefs.SetInt("Sound", 0);
    fake_->FailAlways(Call::kOpen, EACCES, FaultyFileOps::Exactly(path_));

    const SaveResult refused = prefs.Save();

    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.errorCode, EACCES);
    EXPECT_THAT(refused.error, HasSubstr("Permission denied"));
    EXPECT_EQ(TempFolder::Read(path_), kGoodStore);
    EXPECT_EQ(fake_->CreateCount(), 0) << "no temporary file was begun";
    fake_->Heal();
    ASSERT_TRUE(prefs.Save().ok);
    const Preferences reopened = Open();
    EXPECT_EQ(reopened.GetInt("Sound"), 0);
    EXPECT_EQ(reopened.GetInt("currLevel"), 9);
}

// A file spoiled between the load and a save is moved aside; the save writes what the store last
// read whole, with its own changes.
TEST_F(PreferencesLoadTest, SaveMovesAsideAFileSpoiledSinceTheLoad) {
    TempFolder::Write(path_, kGoodStore);
    Preferences prefs = Open();
    prefs.SetInt("Sound", 0);
    TempFolder::Write(path_, "{\"version\":1,\"ints\":{");

    const SaveResult saved = prefs.Save();

    ASSERT_TRUE(saved.ok) << saved.error;
    const std::vector<std::string> aside = OtherNames();
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(TempFolder::Read(folder_.Path(aside[0])), "{\"version\":1,\"ints\":{");
    const Preferences reopened = Open();
    EXPECT_EQ(reopened.GetInt("Sound"), 0);
    EXPECT_EQ(reopened.GetInt("currLevel"), 9);
    ExpectKept(reopened, "JoystickXPos");
}

}  // namespace
}  // namespace engine
