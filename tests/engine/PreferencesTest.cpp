/*
 * Checks a store of int and float preferences through its public calls and through the files those
 * calls leave in a temporary folder. The usual path is to open a store, set values, save, then
 * open the same path again and compare, because reopening reads back what reached the disk. The
 * main fixture shares one path, one capturing log and one fake of the file calls; faults armed on
 * the fake before a store is opened hit its load, and those armed afterwards hit its saves. Tables
 * of cases drive the same test body over write faults, corrupt texts, read glitches and things
 * that are not files. The last group tests the default location and replaces environment variables
 * and the working folder, which belong to the whole process and must be put back.
 */
#include "engine/prefs/Preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/FaultyFileOps.h"
#include "engine/TempFolder.h"
#include "engine/prefs/AtomicFileWriter.h"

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
// The lock a save takes; it stays beside the file once made.
constexpr const char* kLockName = "preferences.json.lock";

// Keeps every line and echoes none.
Log QuietLog() {
    Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    return log;
}

// Floats are compared by their bits where the sign of zero or a NaN matters: 0.0f == -0.0f is true
// although the bits are 0x00000000 and 0x80000000, and a NaN is unequal even to itself.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// "i3" for ("i", 3). Appended: on "i" + std::to_string(3) GCC 12 at -O3 sees a copy that may
// overlap (-Wrestrict), a false positive: a new string never shares the literal's bytes.
std::string Numbered(const char* prefix, std::size_t index) {
    std::string key = prefix;
    key += std::to_string(index);
    return key;
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone. Any failure of
// the call, not just a missing file, reads as absent.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A store whose every value depends on k, so two stores never share a value.
void SetStore(Preferences& prefs, int k) {
    // For k = 1 the store holds 1, 1007, 1.25 and 0.25; for k = 2 it holds 2, 2007, 2.25 and 0.2.
    // The four key names stay the same, so a second call overwrites the values and adds no keys. k
    // must not be -3, which would divide by zero.
    prefs.SetInt("currLevel", k);
    prefs.SetInt("coins", k * 1000 + 7);
    prefs.SetFloat("JoystickXPos", static_cast<float>(k) + 0.25f);
    prefs.SetFloat("musicVolume", 1.0f / static_cast<float>(k + 3));
}

// Repeats the arithmetic of SetStore exactly, so that even the rounded 1.0f / (k + 3) agrees bit
// for bit; change the two together. The count of 4 makes it fail on stray keys as well, so it
// suits only stores filled by SetStore alone.
void ExpectStore(const Preferences& prefs, int k) {
    SCOPED_TRACE("store " + std::to_string(k));
    EXPECT_EQ(prefs.KeyCount(), 4u);
    EXPECT_EQ(prefs.GetInt("currLevel"), k);
    EXPECT_EQ(prefs.GetInt("coins"), k * 1000 + 7);
    EXPECT_EQ(Bits(prefs.GetFloat("JoystickXPos")), Bits(static_cast<float>(k) + 0.25f));
    EXPECT_EQ(Bits(prefs.GetFloat("musicVolume")), Bits(1.0f / static_cast<float>(k + 3)));
}

// Gives each test its own folder, log and fake. Stores are handed a pointer to the fixture's log,
// which outlives them because they are locals of the test body. A test may point path_ elsewhere
// before it calls Open.
class PreferencesTest : public ::testing::Test {
protected:
    Preferences Open() { return Preferences::Open(path_, Sink()); }
    // A store opened here makes its file calls through fake_, while one from Open() does not. That
    // is why tests can check the disk with Open() while a fault is still armed.
    Preferences OpenFaulty() { return Preferences::Open(path_, Sink(), fake_); }
    Log* Sink() { return &log_; }
    // The warnings logged so far, oldest first.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const LogLine& line : log_.Lines()) {
            // Checking the level here means that a test which reads the warnings also fails on a
            // captured line of any other level.
            EXPECT_EQ(line.level, LogLevel::Warning) << line.text;
            texts.push_back(line.text);
        }
        return texts;
    }
    // The names of the files the store moved aside, sorted.
    std::vector<std::string> AsideNames() const {
        std::vector<std::string> aside;
        for (const std::string& name : folder_.Names()) {
            // rfind with start position 0 can match only at the very beginning, so this is a
            // prefix test: a name that merely contains the text further on is not counted.
            if (name.rfind(std::string(kFileName) + ".corrupt-", 0) == 0) {
                aside.push_back(name);
            }
        }
        return aside;
    }

    TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::string path_ = folder_.Path(kFileName);
    Log log_ = QuietLog();
    std::shared_ptr<FaultyFileOps> fake_ = std::make_shared<FaultyFileOps>();
};

// --- Reading and writing values ---------------------------------------------------------------

TEST_F(PreferencesTest, AbsentKeysReadAsZeroAndAreNotCreated) {
    Preferences prefs = Open();
    EXPECT_EQ(prefs.GetInt("currLevel"), 0);
    EXPECT_EQ(Bits(prefs.GetFloat("JoystickXPos")), Bits(0.0f));
    // Asked after the reads on purpose: a lookup that inserts a default, as operator[] of a map
    // does, would make the key exist from here on and write a zero to the file with the next save.
    EXPECT_FALSE(prefs.HasKey("currLevel"));
    EXPECT_FALSE(prefs.HasKey("JoystickXPos"));
    EXPECT_EQ(prefs.TypeOf("currLevel"), Preferences::ValueType::Absent);
    EXPECT_EQ(prefs.KeyCount(), 0u);
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PreferencesTest, WritesAreVisibleBeforeAnySave) {
    Preferences prefs = Open();
    prefs.SetInt("currLevel", 3);
    prefs.SetFloat("JoystickXPos", 1.5f);
    EXPECT_EQ(prefs.GetInt("currLevel"), 3);
    EXPECT_EQ(prefs.GetFloat("JoystickXPos"), 1.5f);
    prefs.SetInt("currLevel", 4);
    prefs.SetFloat("JoystickXPos", -2.0f);
    EXPECT_EQ(prefs.GetInt("currLevel"), 4);
    EXPECT_EQ(prefs.GetFloat("JoystickXPos"), -2.0f);
    EXPECT_TRUE(prefs.HasKey("currLevel"));
    EXPECT_EQ(prefs.TypeOf("currLevel"), Preferences::ValueType::Int);
    EXPECT_EQ(prefs.TypeOf("JoystickXPos"), Preferences::ValueType::Float);
    EXPECT_FALSE(Exists(path_));  // nothing reached the disk yet
}

// One call that treats a key as the other type. The test runs misuse twice on a store that holds
// "key" as the int 7 or the float 7.5, and misuse may itself check what the call returns.
struct MismatchCase {
    const char* name;
    bool keyIsInt;                             // the key is first written as an int, else a float
    std::function<void(Preferences&)> misuse;  // the call with the other type
    const char* call;                          // the call's name as the warning gives it
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in failure
// messages; without it the message would show the raw bytes of the struct.
void PrintTo(const MismatchCase& value, std::ostream* out) {
    *out << value.name;
}

class TypeMismatchTest : public PreferencesTest,
                         public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(TypeMismatchTest, KeyKeepsItsTypeAndValueAndTheCallIsReportedOnce) {
    const MismatchCase& param = GetParam();
    Preferences prefs = Open();
    if (param.keyIsInt) {
        prefs.SetInt("key", 7);
    } else {
        prefs.SetFloat("key", 7.5f);
    }
    // Saving before the misuse clears the pending change. Only then does the wrote == false of the
    // later save prove that the refused SetFloat or SetInt left nothing to write.
    ASSERT_TRUE(prefs.Save().ok);

    param.misuse(prefs);
    param.misuse(prefs);

    ASSERT_THAT(Warnings(), SizeIs(1)) << "one warning per key and call, however often";
    EXPECT_THAT(Warnings()[0], HasSubstr(std::string(param.call) + "(\"key\")"));
    EXPECT_THAT(Warnings()[0], HasSubstr("mismatch"));
    if (param.keyIsInt) {
        EXPECT_EQ(prefs.TypeOf("key"), Preferences::ValueType::Int);
        EXPECT_EQ(prefs.GetInt("key"), 7);
    } else {
        EXPECT_EQ(prefs.TypeOf("key"), Preferences::ValueType::Float);
        EXPECT_EQ(prefs.GetFloat("key"), 7.5f);
    }
    const SaveResult saved = prefs.Save();
    EXPECT_TRUE(saved.ok);
    EXPECT_FALSE(saved.wrote) << "an ignored write must not count as a change";
}

INSTANTIATE_TEST_SUITE_P(
    AllCalls, TypeMismatchTest,
    ::testing::Values(
        MismatchCase{"GetFloatOfInt", true,
                     [](Preferences& p) { EXPECT_EQ(Bits(p.GetFloat("key")), Bits(0.0f)); },
                     "GetFloat"},
        MismatchCase{"GetIntOfFloat", false, [](Preferences& p) { EXPECT_EQ(p.GetInt("key"), 0); },
                     "GetInt"},
        MismatchCase{"SetFloatOnInt", true, [](Preferences& p) { p.SetFloat("key", 2.5f); },
                     "SetFloat"},
        MismatchCase{"SetIntOnFloat", false, [](Preferences& p) { p.SetInt("key", 2); }, "SetInt"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PreferencesTest, RemoveLetsAKeyTakeTheOtherTypeAndReachesTheFile) {
    Preferences prefs = Open();
    prefs.SetFloat("fixCamera", 1.0f);
    ASSERT_TRUE(prefs.Save().ok);
    EXPECT_TRUE(prefs.Remove("fixCamera"));
    EXPECT_FALSE(prefs.HasKey("fixCamera"));
    EXPECT_FALSE(prefs.Remove("fixCamera")) << "nothing left to remove";
    // SetInt on a key held as a float is ignored, so this works only because the key was removed
    // first. Ints and floats lie in separate sections of the file, and reopening shows that the
    // old float entry did not stay behind next to the new int 0.
    prefs.SetInt("fixCamera", 0);
    EXPECT_EQ(prefs.TypeOf("fixCamera"), Preferences::ValueType::Int);
    const SaveResult result = prefs.Save();
    EXPECT_TRUE(result.wrote);
    EXPECT_EQ(Open().TypeOf("fixCamera"), Preferences::ValueType::Int);

    EXPECT_TRUE(prefs.Remove("fixCamera"));
    EXPECT_TRUE(prefs.Save().wrote) << "a removal alone is a change";
    EXPECT_FALSE(Open().HasKey("fixCamera"));
    EXPECT_FALSE(prefs.Save().wrote);
}

TEST_F(PreferencesTest, MismatchesAreReportedPerKey) {
    Preferences prefs = Open();
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    // The same call with two different keys gives two warnings: the rule of one report counts by
    // key and call together, so a mismatch on "a" does not silence the one on "b".
    EXPECT_EQ(prefs.GetFloat("a"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("b"), 0.0f);
    ASSERT_THAT(Warnings(), SizeIs(2));
    EXPECT_THAT(Warnings()[0], HasSubstr("\"a\""));
    EXPECT_THAT(Warnings()[1], HasSubstr("\"b\""));
}

TEST_F(PreferencesTest, KeyThatIsNotUtf8IsRefused) {
    // The byte 0xff occurs nowhere in valid UTF-8, and JSON text has to be UTF-8, so such a key
    // has no form in the file. It is turned away when it is set, with one warning for SetInt and
    // one for SetFloat, and not at the save, where it would hold up the other keys.
    const std::string badKey = "level\xff";
    Preferences prefs = Open();
    prefs.SetInt(badKey, 1);
    prefs.SetFloat(badKey, 1.0f);
    EXPECT_FALSE(prefs.HasKey(badKey));
    EXPECT_EQ(prefs.KeyCount(), 0u);
    ASSERT_THAT(Warnings(), SizeIs(2));
    EXPECT_THAT(Warnings()[0], HasSubstr("not valid UTF-8"));
    // The refused key cannot poison later saves.
    prefs.SetInt("good", 1);
    EXPECT_TRUE(prefs.Save().ok);
    EXPECT_EQ(Open().GetInt("good"), 1);
}

// --- Round trips through the file -------------------------------------------------------------

TEST_F(PreferencesTest, IntsRoundTripThroughTheFile) {
    // The ends of the range catch detours through other types. INT_MIN has no positive counterpart
    // in an int, and INT_MAX - 1 is 2147483646, which would come back as 2147483648 if it passed
    // through a float.
    const std::vector<int> values = {0, 1, -1, 42, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    {
        Preferences prefs = Open();
        for (std::size_t i = 0; i < values.size(); ++i) {
            prefs.SetInt(Numbered("i", i), values[i]);
        }
        ASSERT_TRUE(prefs.Save().ok);
    }
    Preferences reopened = Open();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(reopened.GetInt(Numbered("i", i)), values[i]) << "index " << i;
        EXPECT_EQ(reopened.TypeOf(Numbered("i", i)), Preferences::ValueType::Int);
    }
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PreferencesTest, FloatsRoundTripBitForBitThroughTheFile) {
    using Limits = std::numeric_limits<float>;
    // Chosen where a text form tends to lose bits. 16777216 is 2 to the power 24, above which
    // floats lie 2 apart, so 16777218 is its direct neighbour; the nextafter values differ from
    // 1.0f and 0.1f in the last bit only; the denormals have fewer significant bits; and the
    // infinities have no JSON number at all.
    const std::vector<float> values = {
        0.1f,
        0.0f,
        -0.0f,
        1e-38f,
        1.0f,
        3.0f,
        -2.5f,
        1.0f / 3.0f,
        3.14159265f,
        16777216.0f,
        16777218.0f,
        Limits::max(),
        Limits::lowest(),
        Limits::min(),
        -Limits::min(),
        Limits::denorm_min(),
        -Limits::denorm_min(),
        std::bit_cast<float>(std::uint32_t{0x007fffff}),  // largest denormal
        std::bit_cast<float>(std::uint32_t{0x00012345}),
        Limits::epsilon(),
        std::nextafter(1.0f, 2.0f),
        std::nextafter(0.1f, 1.0f),
        123456.789f,
        1e30f,
        -7.038531e-26f,
        Limits::infinity(),
        -Limits::infinity(),
    };
    {
        Preferences prefs = Open();
        for (std::size_t i = 0; i < values.size(); ++i) {
            prefs.SetFloat(Numbered("f", i), values[i]);
        }
        ASSERT_TRUE(prefs.Save().ok);
    }
    Preferences reopened = Open();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float read = reopened.GetFloat(Numbered("f", i));
        // Compared as bits because == would accept 0.0f in place of the stored -0.0f.
        EXPECT_EQ(Bits(read), Bits(values[i]))
            << "index " << i << ": wrote " << values[i] << ", read " << read;
    }
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PreferencesTest, NanIsStoredAsTheQuietNan) {
    const float quietNan = std::numeric_limits<float>::quiet_NaN();
    const float otherNan = std::bit_cast<float>(std::uint32_t{0xffc01234});  // negative, payload
    ASSERT_TRUE(std::isnan(otherNan));
    {
        Preferences prefs = Open();
        prefs.SetFloat("a", otherNan);
        prefs.SetFloat("b", quietNan);
        // The sign and payload of a NaN are dropped when it is set, not when it is saved. The file
        // holds just the word "nan", so a store that kept the original bits in memory would read
        // differently after a restart.
        EXPECT_EQ(Bits(prefs.GetFloat("a")), Bits(quietNan)) << "memory must match the file";
        ASSERT_TRUE(prefs.Save().ok);
    }
    Preferences reopened = Open();
    EXPECT_EQ(Bits(reopened.GetFloat("a")), Bits(quietNan));
    EXPECT_EQ(Bits(reopened.GetFloat("b")), Bits(quietNan));
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PreferencesTest, FileIsTypedJsonWithShortestFloats) {
    {
        Preferences prefs = Open();
        prefs.SetInt("currLevel", 3);
        prefs.SetFloat("JoystickXPos", 1.5f);
        prefs.SetFloat("ratio", 0.1f);
        prefs.SetFloat("whole", 2.0f);
        prefs.SetFloat("far", std::numeric_limits<float>::infinity());
        prefs.SetFloat("near", -std::numeric_limits<float>::infinity());
        prefs.SetFloat("odd", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.Save().ok);
    }
    const std::string text = TempFolder::Read(path_);
    // The expected ratio is the double 0.1. The float 0.1f widened to a double is
    // 0.10000000149011612, so the equality holds only if the file has the shortest digits that
    // give the float back. Infinities and NaN appear as strings inside the floats section.
    const nlohmann::json expected = {
        {"version", 1},
        {"ints", {{"currLevel", 3}}},
        {"floats",
         {{"JoystickXPos", 1.5},
          {"ratio", 0.1},
          {"whole", 2.0},
          {"far", "inf"},
          {"near", "-inf"},
          {"odd", "nan"}}},
    };
    // The parsed comparison ignores spacing and the order of members, and the library counts 2 and
    // 2.0 as equal. The text itself is therefore checked as well.
    EXPECT_EQ(nlohmann::json::parse(text), expected);
    // Readable digits, and a whole float stays a JSON float so its type is visible.
    EXPECT_THAT(text, HasSubstr("\"ratio\": 0.1,"));
    EXPECT_THAT(text, HasSubstr("\"whole\": 2.0"));
}

// A text that somebody might write by hand and that has to load in full. keyCount is the number of
// keys over both sections, so an entry dropped in silence fails the test too.
struct AcceptedFile {
    const char* name;
    const char* text;
    std::size_t keyCount;
};

void PrintTo(const AcceptedFile& value, std::ostream* out) {
    *out << value.name;
}

class AcceptedFileTest : public PreferencesTest,
                         public ::testing::WithParamInterface<AcceptedFile> {};

TEST_P(AcceptedFileTest, LoadsWithoutWarning) {
    TempFolder::Write(path_, GetParam().text);
    Preferences prefs = Open();
    EXPECT_THAT(Warnings(), IsEmpty());
    EXPECT_EQ(prefs.KeyCount(), GetParam().keyCount);
    EXPECT_TRUE(Exists(path_));
    EXPECT_THAT(AsideNames(), IsEmpty());
}

// Sections may be empty or missing, and "ints" may come before "version". The exponents sit at the
// limits of a float: 1E-45 rounds to the smallest denormal and 3.4028235e+38 to the largest finite
// value, so neither becomes zero or infinity.
INSTANTIATE_TEST_SUITE_P(
    HandWritten, AcceptedFileTest,
    ::testing::Values(
        AcceptedFile{"VersionOnly", R"({"version":1})", 0},
        AcceptedFile{"EmptySections", R"({"version":1,"ints":{},"floats":{}})", 0},
        AcceptedFile{"FloatWrittenAsInteger", R"({"version":1,"floats":{"x":2,"y":-3}})", 2},
        AcceptedFile{"Exponents", R"({"version":1,"floats":{"x":1E-45,"y":3.4028235e+38}})", 2},
        AcceptedFile{"Spacing", "\n {\n\t\"ints\" : { \"a\" : -5 } ,\"version\" :1 }\n\n", 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PreferencesTest, FloatWrittenAsIntegerReadsAsThatFloat) {
    TempFolder::Write(path_, R"({"version":1,"floats":{"x":2}})");
    Preferences prefs = Open();
    // The section decides the type, not the spelling of the number: 2 inside "floats" is a float
    // even without a decimal point.
    EXPECT_EQ(prefs.TypeOf("x"), Preferences::ValueType::Float);
    EXPECT_EQ(prefs.GetFloat("x"), 2.0f);
}

TEST_F(PreferencesTest, UnusualKeysRoundTrip) {
    const std::vector<std::string> keys = {
        "",
        " ",
        "with \"quotes\"",
        "back\\slash",
        "new\nline",
        "tab\tand\x01control",
        "Größe",
        "ключ",
        "\xF0\x9F\x8E\xAE",  // a four-byte sequence (game controller emoji)
        "version",           // the file's own member names are ordinary keys inside a section
        "ints",
        std::string(2000, 'k'),
    };
    {
        Preferences prefs = Open();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Even positions become ints and odd ones floats, so the odd names are spread over
            // both sections. The value comes from the position: the key " " at 1 holds 1.5 and the
            // key "ints" at 10 holds 10, so two keys that swapped places would show.
            if (i % 2 == 0) {
                prefs.SetInt(keys[i], static_cast<int>(i));
            } else {
                prefs.SetFloat(keys[i], static_cast<float>(i) + 0.5f);
            }
        }
        ASSERT_TRUE(prefs.Save().ok);
    }
    Preferences reopened = Open();
    // With all 12 keys counted, no two of them were merged or cut short on the way through the
    // file.
    EXPECT_EQ(reopened.KeyCount(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(reopened.GetInt(keys[i]), static_cast<int>(i)) << "key index " << i;
        } else {
            EXPECT_EQ(reopened.GetFloat(keys[i]), static_cast<float>(i) + 0.5f)
                << "key index " << i;
        }
    }
    EXPECT_THAT(Warnings(), IsEmpty());
}

// --- Saving -----------------------------------------------------------------------------------

TEST_F(PreferencesTest, MissingFileIsAFirstLaunch) {
    Preferences prefs = Open();
    EXPECT_EQ(prefs.KeyCount(), 0u);
    EXPECT_THAT(Warnings(), IsEmpty());
    // Opening alone leaves nothing behind, not even the lock file; that one appears with the first
    // save that has something to write.
    EXPECT_THAT(folder_.Names(), IsEmpty());
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    Preferences prefs = OpenFaulty();
    SaveResult result = prefs.Save();
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.wrote);
    // The result alone could claim that nothing was written; the fake's count of created temporary
    // files shows that no write was begun either.
    EXPECT_EQ(fake_->CreateCount(), 0);

    SetStore(prefs, 1);
    result = prefs.Save();
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.wrote);
    EXPECT_EQ(fake_->CreateCount(), 1);

    SetStore(prefs, 1);  // the same values again
    result = prefs.Save();
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.wrote);
    EXPECT_EQ(fake_->CreateCount(), 1);

    // Replaces the stored 1.25 by -1.25, so a single key that differs only in its sign is enough
    // to cause a write.
    prefs.SetFloat("JoystickXPos", -(static_cast<float>(1) + 0.25f));
    result = prefs.Save();
    EXPECT_TRUE(result.wrote);
    EXPECT_EQ(fake_->CreateCount(), 2);
}

TEST_F(PreferencesTest, NegativeZeroReplacingZeroIsAChange) {
    Preferences prefs = Open();
    prefs.SetFloat("x", 0.0f);
    ASSERT_TRUE(prefs.Save().ok);
    // 0.0f == -0.0f is true, so a change check made with == would drop this write and the file
    // would keep the old sign. The store has to compare more strictly than that.
    prefs.SetFloat("x", -0.0f);
    const SaveResult result = prefs.Save();
    EXPECT_TRUE(result.wrote);
    EXPECT_EQ(Bits(Open().GetFloat("x")), Bits(-0.0f));
}

TEST_F(PreferencesTest, SaveFollowsTheAtomicSequence) {
    Preferences prefs = OpenFaulty();
    SetStore(prefs, 1);
    ASSERT_TRUE(prefs.Save().ok);
    // Creating the temp file, fsync of the file then of the folder, one rename.
    EXPECT_EQ(fake_->CreateCount(), 1);
    // Both flushes are needed. The file's comes before the rename, so that the name cannot end up
    // on a file whose data is not yet on disk; the folder's comes after it, because the rename
    // itself is a change to the folder.
    EXPECT_EQ(fake_->Count(Call::kFsync), 2);
    EXPECT_EQ(fake_->Count(Call::kRename), 1);
    EXPECT_THAT(folder_.Names(), ElementsAre(kFileName, kLockName));
}

// One way for a save to fail. arm is called between two saves, errorCode is what the SaveResult
// must carry, and reason is matched as a part of its message, beside the path.
struct SaveFault {
    const char* name;
    std::function<void(FaultyFileOps&)> arm;
    int errorCode;
    const char* reason;  // part of the error message
};

void PrintTo(const SaveFault& value, std::ostream* out) {
    *out << value.name;
}

class SaveFaultTest : public PreferencesTest, public ::testing::WithParamInterface<SaveFault> {};

// A save also opens and closes its lock and the file it merges with; the faults aim past those.
const FaultyFileOps::PathMatch kTempFiles = FaultyFileOps::Containing(".tmp-");

// Saves store 1, changes the values to store 2, lets the second save fail, and compares three
// views: the result and its warning, the files in the folder, and the values in memory. A save
// without faults must then carry store 2 to the file.
TEST_P(SaveFaultTest, FailureIsReportedAndLeavesThePreviousFileAsItWas) {
    const SaveFault& param = GetParam();
    Preferences prefs = OpenFaulty();
    SetStore(prefs, 1);
    ASSERT_TRUE(prefs.Save().ok);
    const std::string previous = TempFolder::Read(path_);
    SetStore(prefs, 2);

    // Armed only after the first save, which needs to succeed; the numbers in the faults count the
    // calls made from here on.
    param.arm(*fake_);
    const SaveResult failed = prefs.Save();

    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.wrote);
    EXPECT_EQ(failed.errorCode, param.errorCode);
    EXPECT_THAT(failed.error, HasSubstr(param.reason));
    EXPECT_THAT(failed.error, HasSubstr(path_));
    ASSERT_THAT(Warnings(), SizeIs(1)) << "a failed save is logged as well as returned";
    EXPECT_THAT(Warnings()[0], HasSubstr(failed.error));
    EXPECT_EQ(TempFolder::Read(path_), previous);
    EXPECT_THAT(folder_.Names(), ElementsAre(kFileName, kLockName)) << "the temp file must be gone";
    // A failed save drops nothing: memory keeps the new values of store 2 while the file still
    // gives store 1. The second check opens its store without the fake, so the armed fault cannot
    // disturb the reading.
    ExpectStore(prefs, 2);
    ExpectStore(Open(), 1);

    fake_->Heal();
    const SaveResult retried = prefs.Save();
    EXPECT_TRUE(retried.ok) << retried.error;
    EXPECT_TRUE(retried.wrote) << "the failed save must leave the store marked as changed";
    ExpectStore(Open(), 2);
    EXPECT_THAT(folder_.Names(), ElementsAre(kFileName, kLockName));
}

// The disk-full cases rely on the text that SetStore leads to being longer than the room given. If
// it shrank to 40 bytes or fewer, DiskFullMidway would no longer fail, and its "(40 of " is the
// number of bytes written before the disk was full.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, SaveFaultTest,
    ::testing::Values(
        SaveFault{"CreateDenied",
                  [](FaultyFileOps& f) { f.FailAt(Call::kOpen, 1, EACCES, kTempFiles); }, EACCES,
                  "cannot create temporary file"},
        SaveFault{"TooManyOpenFiles",
                  [](FaultyFileOps& f) { f.FailAt(Call::kOpen, 1, EMFILE, kTempFiles); }, EMFILE,
                  "cannot create temporary file"},
        SaveFault{"WriteError", [](FaultyFileOps& f) { f.FailAt(Call::kWrite, 1, EIO); }, EIO,
                  "cannot write"},
        SaveFault{"DiskFullMidway", [](FaultyFileOps& f) { f.FillDiskAfter(40); }, ENOSPC,
                  "(40 of "},
        SaveFault{"DiskFullFromTheStart", [](FaultyFileOps& f) { f.FillDiskAfter(0); }, ENOSPC,
                  "No space left on device"},
        SaveFault{"WriteErrorAfterShortWrite",
                  [](FaultyFileOps& f) {
                      // The first write is cut short after 10 bytes and the attempt to write the
                      // rest meets EIO. The message must count the 10 bytes already written, and
                      // the code must be EIO rather than the ENOSPC of a full disk.
                      f.FillDiskAfter(10);
                      f.FailAt(Call::kWrite, 2, EIO);
                  },
                  EIO, "(10 of "},
        SaveFault{"FsyncError", [](FaultyFileOps& f) { f.FailAt(Call::kFsync, 1, EIO); }, EIO,
                  "cannot flush"},
        SaveFault{"FsyncFindsDiskFull", [](FaultyFileOps& f) { f.FailAt(Call::kFsync, 1, ENOSPC); },
                  ENOSPC, "cannot flush"},
        SaveFault{"CloseError",
                  [](FaultyFileOps& f) { f.FailAt(Call::kClose, 1, EIO, kTempFiles); }, EIO,
                  "cannot close"},
        SaveFault{"ModeError",
                  [](FaultyFileOps& f) { f.FailAt(Call::kChangeMode, 1, EIO, kTempFiles); }, EIO,
                  "cannot give"},
        SaveFault{"RenameDenied", [](FaultyFileOps& f) { f.FailAt(Call::kRename, 1, EACCES); },
                  EACCES, "cannot rename"},
        SaveFault{"RenameIoError", [](FaultyFileOps& f) { f.FailAt(Call::kRename, 1, EIO); }, EIO,
                  "cannot rename"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PreferencesTest, InterruptedWritesAreRetried) {
    Preferences prefs = OpenFaulty();
    SetStore(prefs, 1);
    // Calls 1 to 3 fail and the fourth goes through. EINTR means that a signal arrived before
    // anything was written, so the same bytes can be offered again without being doubled.
    fake_->FailCalls(Call::kWrite, 1, 3, EINTR);
    const SaveResult result = prefs.Save();
    EXPECT_TRUE(result.ok) << result.error;
    ExpectStore(Open(), 1);
}

TEST_F(PreferencesTest, FailedFirstSaveCreatesNoFile) {
    Preferences prefs = OpenFaulty();
    SetStore(prefs, 1);
    fake_->FillDiskAfter(25);
    EXPECT_FALSE(prefs.Save().ok);
    // The lock is made before the temporary file and stays after the failure. With room for only
    // 25 bytes neither the temporary file nor a partial preferences file may remain, or the next
    // launch would find a torn store.
    EXPECT_THAT(folder_.Names(), ElementsAre(kLockName));
    fake_->Heal();
    EXPECT_TRUE(prefs.Save().ok);
    ExpectStore(Open(), 1);
}

TEST_F(PreferencesTest, FolderFsyncFailureIsReportedAndTheSaveRetried) {
    Preferences prefs = OpenFaulty();
    SetStore(prefs, 1);
    fake_->FailAt(Call::kFsync, 2, EIO);  // the first fsync is the file's, the second the folder's
    const SaveResult failed = prefs.Save();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.errorCode, EIO);
    EXPECT_THAT(failed.error, HasSubstr("cannot flush its folder"));
    // The rename had happened: the new file is in place, complete, only its durability unknown.
    ExpectStore(Open(), 1);
    EXPECT_THAT(folder_.Names(), ElementsAre(kFileName, kLockName));

    // No Heal is needed, as the fault was for one call only. wrote is true although the file
    // already holds these very values: the store stays marked as changed until a save has gone
    // through to its end, the folder's flush included.
    const SaveResult retried = prefs.Save();
    EXPECT_TRUE(retried.ok);
    EXPECT_TRUE(retried.wrote);
}

TEST_F(PreferencesTest, FolderWithoutFsyncSupportStillSaves) {
    Preferences prefs = OpenFaulty();
    SetStore(prefs, 1);
    fake_->FailAt(Call::kFsync, 2, EINVAL);  // what some file systems answer for a folder
    const SaveResult result = prefs.Save();
    // EINVAL from the folder's flush is let pass, whereas EIO from the same call fails the save,
    // as the test above shows. Only the first says that the operation is not available there.
    EXPECT_TRUE(result.ok) << result.error;
}

TEST_F(PreferencesTest, FailureToRemoveTheTempFileIsReportedToo) {
    Preferences prefs = OpenFaulty();
    SetStore(prefs, 1);
    fake_->FailAt(Call::kRename, 1, EIO);
    // The second fault strikes the clean-up after the failed rename. The result keeps the rename's
    // EIO as its code, because that is the cause; the EPERM of the clean-up must not replace it
    // and is only reflected by the addition to the message.
    fake_->FailAt(Call::kUnlink, 1, EPERM);
    const SaveResult failed = prefs.Save();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.errorCode, EIO);
    EXPECT_THAT(failed.error, HasSubstr("cannot rename"));
    EXPECT_THAT(failed.error,
                HasSubstr("could not remove '" + AtomicFileWriter::TempPathFor(path_)));
    // The leftover is what the next Open cleans up.
    EXPECT_TRUE(Exists(AtomicFileWriter::TempPathFor(path_)));
    // The temporary name is built from the process's pid, so this save meets its own leftover and
    // has to replace it; afterwards just the file and its lock remain.
    fake_->Heal();
    EXPECT_TRUE(prefs.Save().ok);
    EXPECT_THAT(folder_.Names(), ElementsAre(kFileName, kLockName));
}

TEST_F(PreferencesTest, MissingFolderOfAnExplicitPathIsReported) {
    const std::string folder = folder_.Path("not-yet");
    // path_ is changed before Open() is called, so the stores opened in this test, the last one
    // included, use a folder that is not there yet.
    path_ = folder + "/" + kFileName;
    Preferences prefs = Open();
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + folder + "'"));
    EXPECT_THAT(Warnings()[0], HasSubstr("does not exist"));
    EXPECT_EQ(prefs.KeyCount(), 0u);

    SetStore(prefs, 1);
    const SaveResult failed = prefs.Save();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.errorCode, ENOENT);
    EXPECT_THAT(failed.error, HasSubstr("does the folder '" + folder + "' exist?"));
    EXPECT_FALSE(Exists(folder)) << "an explicit folder is never created behind the caller's back";

    // The same store object saves once the folder exists. The failure at opening is not remembered
    // as final, and the values set in the meantime are still there to be written.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    EXPECT_TRUE(prefs.Save().ok);
    ExpectStore(Open(), 1);
}

TEST_F(PreferencesTest, RelativePathIsRelativeToTheWorkingFolder) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. Up to the line that puts it back the test
    // uses EXPECT and not ASSERT, since an ASSERT would return early and leave later tests inside
    // a folder that is about to be deleted.
    std::filesystem::current_path(folder_.Path());
    {
        Preferences prefs = Preferences::Open("own.json", Sink());
        SetStore(prefs, 1);
        EXPECT_TRUE(prefs.Save().ok);
    }
    std::filesystem::current_path(previous);
    EXPECT_THAT(folder_.Names(), ElementsAre("own.json", "own.json.lock"));
    // Opened by its absolute path after the working folder was put back, which shows that the
    // relative name was taken against the working folder of that time.
    ExpectStore(Preferences::Open(folder_.Path("own.json"), Sink()), 1);
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PreferencesTest, PathWithoutAFileNameIsRefused) {
    // The folder itself exists, but nothing follows the last slash. The store is still usable in
    // memory; each save fails with EINVAL before it creates a lock or a temporary file.
    Preferences prefs = Preferences::Open(folder_.Path() + "/", Sink());
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("does not name a file"));
    prefs.SetInt("a", 1);
    const SaveResult failed = prefs.Save();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.errorCode, EINVAL);
    EXPECT_THAT(folder_.Names(), IsEmpty());
}

// --- Corrupt and unreadable files -------------------------------------------------------------

struct CorruptFile {
    const char* name;
    // A std::string and not a C string, because some of the cases contain NUL bytes, which would
    // end a C string early and hide the rest of the content.
    std::string bytes;
};

void PrintTo(const CorruptFile& value, std::ostream* out) {
    *out << value.name;
}

class CorruptFileTest : public PreferencesTest,
                        public ::testing::WithParamInterface<CorruptFile> {};

TEST_P(CorruptFileTest, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
    const std::string& bytes = GetParam().bytes;
    TempFolder::Write(path_, bytes);

    Preferences prefs = Open();

    EXPECT_EQ(prefs.KeyCount(), 0u);
    // Nothing read before the break may leak into the store. In Truncated, for instance, "b":4 and
    // "a":3 are complete before the text stops, yet neither key may exist.
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    const std::vector<std::string> aside = AsideNames();
    ASSERT_THAT(aside, SizeIs(1));
    const std::string asidePath = folder_.Path(aside[0]);
    EXPECT_EQ(TempFolder::Read(asidePath), bytes);
    EXPECT_FALSE(Exists(path_));
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + path_ + "'"));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + asidePath + "'"));

    // The same store carries on after the loss: the save makes a new file at the old path, which
    // loads without a further warning, and the file moved aside keeps its bytes.
    prefs.SetInt("after", 1);
    ASSERT_TRUE(prefs.Save().ok);
    EXPECT_EQ(Open().GetInt("after"), 1);
    EXPECT_EQ(TempFolder::Read(asidePath), bytes);
    EXPECT_THAT(Warnings(), SizeIs(1));
}

// Binary gives its length of 5 because its first byte is NUL and the string would otherwise be
// empty; the other NUL cases append the byte as a string of length 1 for the same reason. The
// nested cases go 100,000 levels deep, where code that recurses once per level could run out of
// stack.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CorruptFileTest,
    ::testing::Values(
        CorruptFile{"Empty", ""}, CorruptFile{"OnlyWhitespace", " \n\t"},
        CorruptFile{"Truncated", R"({"version":1,"ints":{"b":4,"a":3)"},
        CorruptFile{"Binary", std::string("\x00\xff\x13\x37\x00", 5)},
        CorruptFile{"InvalidUtf8", "{\"version\":1,\"ints\":{\"b\":4,\"a\xff\":3}}"},
        CorruptFile{"TrailingGarbage", R"({"version":1,"ints":{"a":3}} x)"},
        // A NUL byte ends a C string but not the file: what follows it is trailing text too.
        CorruptFile{"TextAfterNul", R"({"version":1,"ints":{"a":3}})" + std::string(1, '\0') + "x"},
        CorruptFile{"NulAtTheEnd", R"({"version":1,"ints":{"a":3}})" + std::string(1, '\0')},
        CorruptFile{"TwoObjects", R"({"version":1}{"version":1})"},
        CorruptFile{"TopLevelArray", R"([{"version":1,"ints":{"a":3}}])"},
        CorruptFile{"TopLevelString", R"("version")"},
        // Beyond a double the JSON parser itself gives up on the text.
        CorruptFile{"FloatBeyondDouble", R"({"version":1,"floats":{"a":-1e400}})"},
        // Nested far past the format's two levels: refused before anything walks it.
        CorruptFile{"NestedDeep", std::string(100'000, '[') + std::string(100'000, ']')},
        CorruptFile{"NestedDeepInAValue", R"({"version":1,"floats":{"a":)" +
                                              std::string(100'000, '[') +
                                              std::string(100'000, ']') + "}}"},
        CorruptFile{"NestedDeepUnclosed", R"({"version":1,"ints":)" + std::string(100'000, '{')}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PreferencesTest, WarningSaysWhatIsWrong) {
    TempFolder::Write(path_, R"({"version":1,"ints":{"lives":"three"}})");
    Preferences prefs = Open();
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("\"lives\" is not an int"));
}

// A file that cannot be read, and one with a few bad entries, are not corrupt: LoadFailureTest.

// A glitch that passes within the retries loses nothing: the intact file loads as it is.
struct Glitch {
    const char* name;
    Call call;
    int first;  // the failing calls, counted from the load's first call of that kind
    // The failing calls run from first to first + count - 1: with first 1 and count 3, calls 1 to
    // 3 fail and the fourth succeeds. The count must stay within what the load is prepared to
    // retry, or the glitch no longer passes.
    int count;
    int error;
};

void PrintTo(const Glitch& value, std::ostream* out) {
    *out << value.name;
}

class PassingGlitchTest : public PreferencesTest, public ::testing::WithParamInterface<Glitch> {};

TEST_P(PassingGlitchTest, IsRetriedAndTheFileLoads) {
    {
        Preferences prefs = Open();
        SetStore(prefs, 2);
        ASSERT_TRUE(prefs.Save().ok);
    }
    const std::string bytes = TempFolder::Read(path_);
    // Armed before the store is opened, because the load is what has to meet the fault. The file
    // itself was written by a store without the fake, so its bytes are known to be intact.
    fake_->FailCalls(GetParam().call, GetParam().first, GetParam().count, GetParam().error);

    Preferences prefs = OpenFaulty();

    ExpectStore(prefs, 2);
    EXPECT_THAT(Warnings(), IsEmpty());
    EXPECT_THAT(AsideNames(), IsEmpty());
    EXPECT_EQ(TempFolder::Read(path_), bytes);
}

// ReadEioAfterData fails the second read, when part of the text may already be in hand; the retry
// must neither lose nor double that part. EINTR is repeated 50 times, far beyond the other rows,
// since an interrupted read does not use up the ordinary retries.
INSTANTIATE_TEST_SUITE_P(
    Faults, PassingGlitchTest,
    ::testing::Values(Glitch{"OpenEio", Call::kOpen, 1, 1, EIO},
                      Glitch{"OpenEintr", Call::kOpen, 1, 3, EINTR},
                      Glitch{"OpenEmfile", Call::kOpen, 1, 2, EMFILE},
                      Glitch{"OpenEnomem", Call::kOpen, 1, 1, ENOMEM},
                      Glitch{"ReadEio", Call::kRead, 1, 1, EIO},
                      Glitch{"ReadEagain", Call::kRead, 1, 4, EAGAIN},
                      Glitch{"ReadEnomem", Call::kRead, 1, 1, ENOMEM},
                      Glitch{"ReadEioAfterData", Call::kRead, 2, 1, EIO},
                      // Interrupted reads are resumed in place, many times over.
                      Glitch{"ReadEintrRepeated", Call::kRead, 1, 50, EINTR}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Something other than a file at the path: a named pipe would block a plain open for ever, and
// moving or replacing a folder or a device is not the store's to do.
struct NotAFile {
    const char* name;
    // Puts the object at the store's path before the first open. It returns nothing so that the
    // ASSERT macros can be used inside it.
    std::function<void(const std::string& path)> make;
    const char* called;
};

void PrintTo(const NotAFile& value, std::ostream* out) {
    *out << value.name;
}

class NotAFileTest : public PreferencesTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFileTest, IsRefusedAndNeverMovedOrReplaced) {
    GetParam().make(path_);
    // lstat looks at the path itself without following a link, so in the link cases the comparison
    // at the end is about the link and not about the device or pipe behind it.
    struct stat before {};
    ASSERT_EQ(::lstat(path_.c_str(), &before), 0);
    const std::vector<std::string> names = folder_.Names();

    Preferences prefs = Open();

    EXPECT_EQ(prefs.KeyCount(), 0u);
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + path_ + "' is " + GetParam().called));
    prefs.SetInt("a", 1);
    const SaveResult saved = prefs.Save();
    EXPECT_FALSE(saved.ok);
    EXPECT_THAT(saved.error, HasSubstr("'" + path_ + "' is " + GetParam().called));
    // The names are those from before the open: nothing was moved aside, no temporary file was
    // left and not even a lock file was made.
    EXPECT_EQ(folder_.Names(), names);
    struct stat after {};
    ASSERT_EQ(::lstat(path_.c_str(), &after), 0);
    // An equal inode number means the same object is still there; one that was deleted and made
    // again under the same name could pass the check by name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileTest,
    ::testing::Values(NotAFile{"Folder",
                               [](const std::string& path) {
                                   // An ASSERT that fails here leaves only the lambda, not the
                                   // test. The test's own lstat of the path then stops it, as
                                   // there is nothing at the path.
                                   ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
                                   TempFolder::Write(path + "/inside", "kept");
                               },
                               "a folder"},
                      NotAFile{"NamedPipe",
                               [](const std::string& path) {
                                   ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                               },
                               "a named pipe"},
                      NotAFile{"LinkToADevice",
                               [](const std::string& path) {
                                   // The kind is judged by what the link leads to, while the
                                   // warning still names the store's own path. Read like a file,
                                   // the device would give no bytes and look like an empty,
                                   // corrupt store, which would then be moved aside.
                                   ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
                               },
                               "a device"},
                      NotAFile{"LinkToAPipe",
                               [](const std::string& path) {
                                   ASSERT_EQ(::mkfifo((path + ".pipe").c_str(), 0600), 0);
                                   ASSERT_EQ(::symlink((path + ".pipe").c_str(), path.c_str()), 0);
                               },
                               "a named pipe"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PreferencesTest, FolderInPlaceOfTheFileKeepsWhatIsInIt) {
    ASSERT_EQ(::mkdir(path_.c_str(), 0700), 0);
    TempFolder::Write(path_ + "/inside", "kept");
    Preferences prefs = Open();
    SetStore(prefs, 1);
    // EISDIR tells the caller that a folder stands in the way, a case that goes away when somebody
    // removes the folder, so the store goes on holding its values for a later save.
    EXPECT_EQ(prefs.Save().errorCode, EISDIR);
    EXPECT_EQ(TempFolder::Read(path_ + "/inside"), "kept");
    // Once the folder is gone the same store saves.
    std::filesystem::remove_all(path_);
    EXPECT_TRUE(prefs.Save().ok);
    ExpectStore(Open(), 1);
}

// A symlinked store (a dotfiles folder, a synced folder) is read and saved through the link: the
// link stays, its target holds the values, and the temporary file is written beside the target.
TEST_F(PreferencesTest, SymlinkedFileIsSavedThroughToItsTarget) {
    ASSERT_EQ(::mkdir(folder_.Path("real").c_str(), 0700), 0);
    const std::string target = folder_.Path("real/stored.json");
    {
        Preferences prefs = Preferences::Open(target, Sink());
        SetStore(prefs, 1);
        ASSERT_TRUE(prefs.Save().ok);
    }
    // Relative, as links usually are: resolved against the link's own folder.
    ASSERT_EQ(::symlink("real/stored.json", path_.c_str()), 0);

    Preferences prefs = Open();
    ExpectStore(prefs, 1);
    SetStore(prefs, 2);
    ASSERT_TRUE(prefs.Save().ok);

    char linked[256] = {};
    // readlink does not end its result with a NUL. The array starts out zeroed and one byte is
    // held back, so the text is terminated whatever the link's length.
    ASSERT_GT(::readlink(path_.c_str(), linked, sizeof linked - 1), 0);
    EXPECT_STREQ(linked, "real/stored.json");
    ExpectStore(Preferences::Open(target, Sink()), 2);
    ExpectStore(Open(), 2);
    // No lock appears beside the link. It lies beside the target, so a store opened through the
    // link and one opened on the target directly use the same lock file.
    EXPECT_THAT(folder_.Names(), ElementsAre(kFileName, "real"));
    EXPECT_THAT(TempFolder::NamesIn(folder_.Path("real")),
                ElementsAre("stored.json", "stored.json.lock"));
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PreferencesTest, SymlinkedCorruptFileIsMovedAsideBesideItsTarget) {
    ASSERT_EQ(::mkdir(folder_.Path("real").c_str(), 0700), 0);
    const std::string target = folder_.Path("real/stored.json");
    TempFolder::Write(target, "{corrupt");
    ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);

    Preferences prefs = Open();
    EXPECT_EQ(prefs.KeyCount(), 0u);
    ASSERT_THAT(Warnings(), SizeIs(1));
    const std::vector<std::string> real = TempFolder::NamesIn(folder_.Path("real"));
    ASSERT_THAT(real, SizeIs(1));
    // The name is formed from the target's name, stored.json, and not from the link's, and the
    // file stays in the target's folder.
    EXPECT_EQ(real[0].rfind("stored.json.corrupt-", 0), 0u) << real[0];
    EXPECT_EQ(TempFolder::Read(folder_.Path("real/" + real[0])), "{corrupt");

    // The dangling link comes back to life with the next save.
    SetStore(prefs, 3);
    ASSERT_TRUE(prefs.Save().ok);
    ExpectStore(Preferences::Open(target, Sink()), 3);
    struct stat info {};
    ASSERT_EQ(::lstat(path_.c_str(), &info), 0);
    // Still a link: the save put its new file in the target's place. A rename onto path_ itself
    // would have replaced the link with a plain file.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(PreferencesTest, OversizedFileIsMovedAsideUnparsed) {
    // Valid JSON, but padded past any plausible size for preferences.
    const std::string bytes = R"({"version":1,"ints":{"a":3}})" + std::string(5 * 1024 * 1024, ' ');
    // The padding alone is 5 * 1024 * 1024 = 5242880 bytes, above the limit of 4 * 1024 * 1024 =
    // 4194304. Spaces after the object are valid JSON, so the size is the only ground for refusing
    // this text, and the key "a" must not be loaded.
    TempFolder::Write(path_, bytes);
    Preferences prefs = Open();
    EXPECT_EQ(prefs.KeyCount(), 0u);
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("more than the 4194304 a preferences file may have"));
    const std::vector<std::string> aside = AsideNames();
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(TempFolder::Read(folder_.Path(aside[0])), bytes);
}

TEST_F(PreferencesTest, EarlierAsideFileIsNeverReplaced) {
    // Both within the same second, as a crash loop would: the second needs another name.
    TempFolder::Write(path_, "first");
    (void)Open();
    TempFolder::Write(path_, "second");
    (void)Open();
    const std::vector<std::string> aside = AsideNames();
    ASSERT_THAT(aside, SizeIs(2));
    std::vector<std::string> contents = {TempFolder::Read(folder_.Path(aside[0])),
                                         TempFolder::Read(folder_.Path(aside[1]))};
    // Which of the two aside names sorts first is not part of the contract, so the contents are
    // sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_THAT(contents, ElementsAre("first", "second"));
}

TEST_F(PreferencesTest, TakenAsideNamesAreSkipped) {
    TempFolder::Write(path_, "corrupt");
    // The first three attempts are told that the name is taken and the fourth is let through,
    // hence the four targets below. The code is EEXIST because that is the one answer that makes
    // another name worth trying.
    fake_->FailCalls(Call::kRenameNoReplace, 1, 3, EEXIST);
    Preferences prefs = OpenFaulty();

    const std::vector<std::string>& tried = fake_->NoReplaceTargets();
    ASSERT_THAT(tried, SizeIs(4));
    for (std::size_t i = 0; i < tried.size(); ++i) {
        EXPECT_EQ(tried[i].rfind(path_ + ".corrupt-", 0), 0u) << tried[i];
        // Each name is compared with those before it: trying the same taken name again would use
        // up an attempt without any chance of success.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(tried[i], tried[j]);
        }
    }
    EXPECT_EQ(TempFolder::Read(tried.back()), "corrupt");
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + tried.back() + "'"));
}

TEST_F(PreferencesTest, SearchForAFreeAsideNameIsBounded) {
    TempFolder::Write(path_, "corrupt");
    // Every name is reported as taken, so the search has no natural end. Opening must give up
    // after a limited number of tries, more than one, and leave the corrupt file where it is.
    fake_->FailAlways(Call::kRenameNoReplace, EEXIST);
    Preferences prefs = OpenFaulty();
    EXPECT_GT(fake_->NoReplaceTargets().size(), 1u);
    EXPECT_EQ(TempFolder::Read(path_), "corrupt");
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("cannot be moved aside"));
}

TEST_F(PreferencesTest, CorruptFileThatCannotBeMovedIsNeverReplaced) {
    TempFolder::Write(path_, "{corrupt");
    fake_->FailAlways(Call::kRenameNoReplace, EACCES);
    Preferences prefs = OpenFaulty();
    EXPECT_EQ(prefs.KeyCount(), 0u);
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("cannot be moved aside"));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + path_ + "'"));

    SetStore(prefs, 1);
    const SaveResult refused = prefs.Save();
    EXPECT_FALSE(refused.ok);
    // The code is that of the failed move, not of a write. As long as the corrupt file cannot be
    // moved aside, saving would destroy the only copy of its bytes, so the save stops before it
    // creates a temporary file.
    EXPECT_EQ(refused.errorCode, EACCES);
    EXPECT_THAT(refused.error, HasSubstr("not replaced"));
    EXPECT_EQ(TempFolder::Read(path_), "{corrupt");
    EXPECT_EQ(fake_->CreateCount(), 0) << "no save may even begin";

    fake_->Heal();
    // Empties the log, so that the single warning expected below can only come from the coming
    // save.
    log_.ClearCaptured();
    // The store tries the move again as part of the save: first the corrupt file goes aside, with
    // a warning that names its new place, and then the values set before the refusal are written.
    const SaveResult saved = prefs.Save();
    EXPECT_TRUE(saved.ok) << saved.error;
    const std::vector<std::string> aside = AsideNames();
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(TempFolder::Read(folder_.Path(aside[0])), "{corrupt");
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + folder_.Path(aside[0]) + "'"));
    ExpectStore(Open(), 1);
}

// --- Leftovers of a killed save ---------------------------------------------------------------

// The pid of a process that has ended and been reaped, as a killed save's would be.
pid_t EndedPid() {
    const pid_t child = ::fork();
    // The child leaves through _exit and not exit, so that it does not run the exit handlers or
    // flush the output buffers it copied from the test process.
    if (child == 0) {
        ::_exit(0);
    }
    // Waiting is what frees the pid. An ended child that nobody has waited for remains as a
    // zombie, and a probe such as kill(pid, 0) would still find it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(PreferencesTest, LeftoverTempFilesAreIgnoredAndRemoved) {
    {
        Preferences prefs = Open();
        SetStore(prefs, 1);
        ASSERT_TRUE(prefs.Save().ok);
    }
    // A newer store, complete but never renamed, and a torn one, both of processes that ended:
    // neither counts.
    const std::string newer = TempFolder::Read(path_);
    TempFolder::Write(path_ + ".tmp-" + std::to_string(EndedPid()),
                      R"({"version":1,"ints":{"currLevel":99}})");
    TempFolder::Write(path_ + ".tmp-" + std::to_string(EndedPid()), "{\"vers");
    // Look-alikes that are not this store's temp files stay.
    TempFolder::Write(path_ + ".tmp-", "x");
    // The suffix must consist of digits to its end: "12a" starts with a number, and a lenient
    // conversion would read it as pid 12 and delete a file that is not the store's.
    TempFolder::Write(path_ + ".tmp-12a", "x");
    TempFolder::Write(folder_.Path("other.json.tmp-5"), "x");

    Preferences prefs = Open();

    ExpectStore(prefs, 1);
    EXPECT_THAT(Warnings(), IsEmpty());
    EXPECT_THAT(folder_.Names(),
                ElementsAre("other.json.tmp-5", kFileName, kLockName,
                            std::string(kFileName) + ".tmp-", std::string(kFileName) + ".tmp-12a"));
    // newer holds the bytes of the properly saved file, read before the leftovers were written.
    // Opening must not have changed that file, although one leftover was complete JSON with a
    // higher currLevel.
    EXPECT_EQ(TempFolder::Read(path_), newer);
}

TEST_F(PreferencesTest, LeftoverTempFileWithoutTheFileIsAFirstLaunch) {
    TempFolder::Write(path_ + ".tmp-" + std::to_string(EndedPid()),
                      R"({"version":1,"ints":{"currLevel":5}})");
    Preferences prefs = Open();
    // The leftover is complete and valid, yet its currLevel is not taken over: only a finished
    // rename makes a save count. It is removed all the same, so the folder ends up empty.
    EXPECT_EQ(prefs.KeyCount(), 0u);
    EXPECT_THAT(Warnings(), IsEmpty());
    EXPECT_THAT(folder_.Names(), IsEmpty());
}

TEST_F(PreferencesTest, LeftoverThatCannotBeRemovedIsReported) {
    const std::string leftover = path_ + ".tmp-" + std::to_string(EndedPid());
    TempFolder::Write(leftover, "{");
    // Armed before the store is opened, because clearing away leftovers is part of opening. The
    // failure costs only a warning, and the path in it lets the user delete the file by hand.
    fake_->FailAt(Call::kUnlink, 1, EPERM);
    Preferences prefs = OpenFaulty();
    ASSERT_THAT(Warnings(), SizeIs(1));
    EXPECT_THAT(Warnings()[0], HasSubstr("'" + leftover + "'"));
}

TEST_F(PreferencesTest, SaveReplacesAStaleTempFileOfItsOwnPid) {
    Preferences prefs = Open();
    // Written after Open, so the save is what meets the stale file and has to deal with it. The
    // name carries the pid of this running process, the one this save will use itself.
    TempFolder::Write(AtomicFileWriter::TempPathFor(path_), "stale");
    SetStore(prefs, 1);
    const SaveResult result = prefs.Save();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_THAT(folder_.Names(), ElementsAre(kFileName, kLockName));
    ExpectStore(Open(), 1);
}

// --- Default location -------------------------------------------------------------------------

struct DataHomeCase {
    const char* name;
    std::optional<std::string> xdgDataHome;  // relative to the test folder when it starts with '@'
    bool expectUnderHome;                    // else under the given XDG_DATA_HOME
};

void PrintTo(const DataHomeCase& value, std::ostream* out) {
    *out << value.name;
}

// Gives each test a home and an empty working folder of its own. The environment and the working
// folder are shared by the whole process, so TearDown puts them back; that happens before folder_
// is destroyed, which means the process has left the folder by the time it is deleted.
class DefaultPathFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values are taken before anything that can fail. GoogleTest runs TearDown even
        // when an ASSERT ends SetUp early, and TearDown restores from these fields.
        Remember("HOME", &oldHome_);
        Remember("XDG_DATA_HOME", &oldDataHome_);
        previousFolder_ = std::filesystem::current_path();
        home_ = folder_.Path("home");
        workingFolder_ = folder_.Path("cwd");
        ASSERT_EQ(::mkdir(home_.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(workingFolder_.c_str(), 0755), 0);
        std::filesystem::current_path(workingFolder_);
        ::setenv("HOME", home_.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        std::filesystem::current_path(previousFolder_);
        Restore("HOME", oldHome_);
        Restore("XDG_DATA_HOME", oldDataHome_);
    }

    // Copies the text, because the pointer from getenv may stop being valid once setenv changes
    // the variable. An unset variable becomes nullopt, which keeps it apart from one set to an
    // empty string.
    static void Remember(const char* name, std::optional<std::string>* value) {
        const char* current = std::getenv(name);
        *value = current != nullptr ? std::optional<std::string>(current) : std::nullopt;
    }
    // A variable that was not set before is removed again rather than set to an empty string, so
    // later tests see the environment exactly as it was.
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    static mode_t Mode(const std::string& path) {
        struct stat info {};
        // EXPECT and not ASSERT, since the ASSERT macros need a function that returns void. If
        // stat fails, info is still zeroed and the function returns 0.
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // The mask drops the bits for the kind of file and keeps the permissions with the setuid,
        // setgid and sticky bits, so a folder of mode 0700 compares equal to 0700.
        return info.st_mode & 07777;
    }

    TempFolder folder_;
    std::string home_;
    std::string workingFolder_;
    std::filesystem::path previousFolder_;
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldDataHome_;
};

class DefaultPathTest : public DefaultPathFixture,
                        public ::testing::WithParamInterface<DataHomeCase> {};

TEST_P(DefaultPathTest, FollowsTheXdgRule) {
    const DataHomeCase& param = GetParam();
    std::string dataHome;
    if (param.xdgDataHome) {
        dataHome = *param.xdgDataHome;
        // The cases are built before the temporary folder exists, so '@' stands in for its path:
        // "@/xdg" becomes the folder's path followed by "/xdg". A trailing slash, as in "@/xdg/",
        // is passed on unchanged.
        if (!dataHome.empty() && dataHome[0] == '@') {
            dataHome = folder_.Path() + dataHome.substr(1);
        }
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }

    const DefaultPathResult found = Preferences::DefaultPath();
    const std::string& path = found.path;

    EXPECT_THAT(found.error, IsEmpty());
    // Both absolute cases share this base without a trailing slash, so "@/xdg/" passes only if its
    // slash is not doubled in the result.
    const std::string base = param.expectUnderHome ? home_ + "/.local/share" : folder_.Path("xdg");
    EXPECT_EQ(path, base + "/Glimmerfield/Glimmerfield/preferences.json");
    // The folders made on the way are open to the owner alone. The home folder was created with
    // 0755, so this mode is not simply taken from the parent.
    EXPECT_EQ(Mode(base + "/Glimmerfield"), 0700u);
    EXPECT_EQ(Mode(base + "/Glimmerfield/Glimmerfield"), 0700u);
    if (param.expectUnderHome) {
        EXPECT_EQ(Mode(home_ + "/.local"), 0700u);
        EXPECT_EQ(Mode(home_ + "/.local/share"), 0700u);
    } else {
        // A usable XDG_DATA_HOME must leave the home folder untouched; folders made there just in
        // case would fail here.
        EXPECT_FALSE(Exists(home_ + "/.local"));
    }
    EXPECT_THAT(TempFolder::NamesIn(workingFolder_), IsEmpty())
        << "nothing may be created relative to the working folder";
}

// Only an absolute XDG_DATA_HOME is followed. An empty value and the relative "data" and "./data/"
// count as if the variable were not set, because otherwise the store's place would change with the
// folder the game is started from.
INSTANTIATE_TEST_SUITE_P(
    DataHomes, DefaultPathTest,
    ::testing::Values(DataHomeCase{"Unset", std::nullopt, true},
                      DataHomeCase{"Empty", std::string(), true},
                      DataHomeCase{"Relative", std::string("data"), true},
                      DataHomeCase{"DotRelative", std::string("./data/"), true},
                      DataHomeCase{"Absolute", std::string("@/xdg"), false},
                      DataHomeCase{"AbsoluteWithSlash", std::string("@/xdg/"), false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DefaultPathFixture, HomeWithATrailingSlashGivesACleanPath) {
    ::setenv("HOME", (home_ + "/").c_str(), 1);
    ::setenv("XDG_DATA_HOME", "", 1);
    // Compared as text, so a doubled slash after the home folder would fail although the system
    // would open the same file.
    EXPECT_EQ(Preferences::DefaultPath().path,
              home_ + "/.local/share/Glimmerfield/Glimmerfield/preferences.json");
}

TEST_F(DefaultPathFixture, DefaultPathCanBeOpenedAndSaved) {
    // DefaultPath itself creates the folders it names. Open does not do this for a path it is
    // given and only warns that the folder is missing, so the save below depends on this call.
    const std::string path = Preferences::DefaultPath().path;
    ASSERT_FALSE(path.empty());
    // Declared outside the inner block, so it outlives the store that writes to it and can be
    // checked once that store is gone.
    Log log = QuietLog();
    {
        Preferences prefs = Preferences::Open(path, &log);
        SetStore(prefs, 3);
        ASSERT_TRUE(prefs.Save().ok);
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
    ExpectStore(Preferences::Open(path), 3);
}

}  // namespace
}  // namespace engine
