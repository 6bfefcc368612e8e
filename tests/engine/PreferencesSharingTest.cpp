// Two instances of the game on one preference file: neither removes the other's save in progress,
// neither loses the other's keys, and a save keeps the file's permissions.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/FaultyFileOps.h"
#include "engine/TempFolder.h"
#include "engine/prefs/AtomicFileWriter.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

using test::FaultyFileOps;
using test::TempFolder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Call = FaultyFileOps::Call;

constexpr const char* kFileName = "preferences.json";

class PreferencesSharingTest : public ::testing::Test {
protected:
    PreferencesSharingTest() {
        log_.SetEcho(false);
        log_.SetCapture(true);
    }

    Preferences Open() { return Preferences::Open(path_, &log_); }
    Preferences OpenFaulty() { return Preferences::Open(path_, &log_, fake_); }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const LogLine& line : log_.Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
    // The file's "ints" section.
    std::map<std::string, int> StoredInts() const {
        const nlohmann::json root = nlohmann::json::parse(TempFolder::Read(path_));
        return root.at("ints").get<std::map<std::string, int>>();
    }

    TempFolder folder_;
    std::string path_ = folder_.Path(kFileName);
    Log log_;
    std::shared_ptr<FaultyFileOps> fake_ = std::make_shared<FaultyFileOps>();
};

// --- Two stores, one file, in turns -----------------------------------------------------------

struct Step {
    char who;  // 'A' or 'B'
    enum Op { kSet, kRemove, kSave } op;
    const char* key = "";
    int value = 0;
};

Step Set(char who, const char* key, int value) {
    return {who, Step::kSet, key, value};
}
Step Remove(char who, const char* key) {
    return {who, Step::kRemove, key, 0};
}
Step Save(char who) {
    return {who, Step::kSave};
}

struct Interleaving {
    const char* name;
    std::vector<Step> steps;
    std::map<std::string, int> expected;  // the file's ints at the end
};

void PrintTo(const Interleaving& value, std::ostream* out) {
    *out << value.name;
}

class InterleavingTest : public PreferencesSharingTest,
                         public ::testing::WithParamInterface<Interleaving> {};

// Both stores open the same file, holding currLevel 7 and Music 1, then take turns. A key one store
// changed wins over the file when that store saves; a key it did not touch keeps what the file
// holds, whoever wrote it there.
TEST_P(InterleavingTest, NoSavedKeyIsLost) {
    TempFolder::Write(path_, R"({"version":1,"ints":{"currLevel":7,"Music":1}})");
    Preferences a = Open();
    Preferences b = Open();
    for (const Step& step : GetParam().steps) {
        Preferences& prefs = step.who == 'A' ? a : b;
        switch (step.op) {
            case Step::kSet:
                prefs.SetInt(step.key, step.value);
                break;
            case Step::kRemove:
                prefs.Remove(step.key);
                break;
            case Step::kSave: {
                const SaveResult saved = prefs.Save();
                ASSERT_TRUE(saved.ok) << step.who << ": " << saved.error;
                break;
            }
        }
    }
    EXPECT_EQ(StoredInts(), GetParam().expected);
    EXPECT_THAT(Warnings(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Turns, InterleavingTest,
    ::testing::Values(
        Interleaving{"DifferentKeys",
                     {Set('A', "Sound", 0), Set('B', "fixCamera", 0), Save('A'), Save('B')},
                     {{"currLevel", 7}, {"Music", 1}, {"Sound", 0}, {"fixCamera", 0}}},
        Interleaving{"DifferentKeysOtherOrder",
                     {Set('A', "Sound", 0), Set('B', "fixCamera", 0), Save('B'), Save('A')},
                     {{"currLevel", 7}, {"Music", 1}, {"Sound", 0}, {"fixCamera", 0}}},
        Interleaving{"UntouchedKeyKeepsTheOthersSave",
                     {Set('A', "currLevel", 8), Save('A'), Set('B', "Sound", 0), Save('B')},
                     {{"currLevel", 8}, {"Music", 1}, {"Sound", 0}}},
        Interleaving{"ThirdSaveKeepsBoth",
                     {Set('A', "Sound", 0), Save('A'), Set('B', "fixCamera", 0), Save('B'),
                      Set('A', "currLevel", 8), Save('A')},
                     {{"currLevel", 8}, {"Music", 1}, {"Sound", 0}, {"fixCamera", 0}}},
        Interleaving{"SameKeyLastSaveWins",
                     {Set('A', "currLevel", 8), Set('B', "currLevel", 9), Save('B'), Save('A')},
                     {{"currLevel", 8}, {"Music", 1}}},
        // Writing the value a store already holds changes nothing, so it does not undo the other
        // store's save of that key.
        Interleaving{"RewritingTheHeldValueIsNoChange",
                     {Set('A', "currLevel", 8), Save('A'), Set('B', "currLevel", 7),
                      Set('B', "Sound", 0), Save('B')},
                     {{"currLevel", 8}, {"Music", 1}, {"Sound", 0}}},
        Interleaving{"RemovalIsAChangeToo",
                     {Remove('A', "Music"), Set('B', "Sound", 0), Save('A'), Save('B')},
                     {{"currLevel", 7}, {"Sound", 0}}},
        Interleaving{"SavedValueIsNotSavedAgain",
                     {Set('A', "currLevel", 8), Save('A'), Set('B', "currLevel", 9), Save('B'),
                      Set('A', "Sound", 0), Save('A')},
                     {{"currLevel", 9}, {"Music", 1}, {"Sound", 0}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// After its save a store reads what the file holds: the other store's keys as well as its own.
TEST_F(PreferencesSharingTest, AfterASaveReadsSeeTheOtherStoresKeys) {
    Preferences a = Open();
    Preferences b = Open();
    a.SetInt("Sound", 0);
    ASSERT_TRUE(a.Save().ok);
    EXPECT_FALSE(b.HasKey("Sound")) << "not before b saves: reads never touch the disk";
    b.SetInt("fixCamera", 0);
    ASSERT_TRUE(b.Save().ok);
    EXPECT_TRUE(b.HasKey("Sound"));
    EXPECT_EQ(b.GetInt("Sound"), 0);
    EXPECT_EQ(b.GetInt("fixCamera"), 0);
}

// --- The lock --------------------------------------------------------------------------------

// A store that saves while another is halfway through its save (between its read of the file and
// its rename) would merge with a file about to be replaced and lose its keys to the rename; the
// lock makes it wait its turn instead.
TEST_F(PreferencesSharingTest, ASaveInTheMiddleOfAnotherWaitsItsTurn) {
    Preferences a = OpenFaulty();
    const auto otherFiles = std::make_shared<FaultyFileOps>();
    otherFiles->SkipWaits(true);  // it could never get the lock while a is stopped mid-save
    Preferences b = Preferences::Open(path_, &log_, otherFiles);
    a.SetInt("Sound", 0);
    b.SetInt("fixCamera", 0);
    SaveResult during;
    fake_->BeforeCall(
        Call::kRename, 1, [&] { during = b.Save(); }, FaultyFileOps::Containing(".tmp-"));

    ASSERT_TRUE(a.Save().ok);

    EXPECT_FALSE(during.ok);
    EXPECT_THAT(during.error, HasSubstr("another instance"));
    EXPECT_THAT(during.error, HasSubstr("'" + path_ + ".lock'"));
    EXPECT_GE(otherFiles->WaitedMilliseconds(), 1000) << "it waited before giving up";
    const SaveResult later = b.Save();
    ASSERT_TRUE(later.ok) << later.error;
    EXPECT_EQ(StoredInts(), (std::map<std::string, int>{{"Sound", 0}, {"fixCamera", 0}}));
}

TEST_F(PreferencesSharingTest, ALockHeldElsewhereFailsTheSaveAndLaterSaveRetries) {
    Preferences prefs = OpenFaulty();
    prefs.SetInt("currLevel", 4);
    ASSERT_TRUE(prefs.Save().ok);
    const std::string before = TempFolder::Read(path_);
    fake_->SkipWaits(true);
    const int holder = ::open((path_ + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    prefs.SetInt("currLevel", 5);

    const SaveResult busy = prefs.Save();

    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.errorCode, EWOULDBLOCK);
    EXPECT_EQ(TempFolder::Read(path_), before);
    EXPECT_EQ(fake_->CreateCount(), 1) << "only the first save began a temporary file";
    ::close(holder);
    const SaveResult retried = prefs.Save();
    EXPECT_TRUE(retried.ok) << retried.error;
    EXPECT_EQ(Open().GetInt("currLevel"), 5);
}

// Where the file system cannot lock, saving goes on without the lock, and says so once, with the
// first save that succeeds.
TEST_F(PreferencesSharingTest, WithoutLocksSavesGoOnAndSaySoOnce) {
    Preferences prefs = OpenFaulty();
    fake_->FailAlways(Call::kTryLock, ENOLCK);
    fake_->FailAt(Call::kOpen, 1, EACCES, FaultyFileOps::Containing(".tmp-"));
    prefs.SetInt("currLevel", 4);
    EXPECT_FALSE(prefs.Save().ok);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr("save failed"));

    EXPECT_TRUE(prefs.Save().ok);
    prefs.SetInt("currLevel", 5);
    EXPECT_TRUE(prefs.Save().ok);

    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_THAT(Warnings()[1], HasSubstr("No locks available"));
    EXPECT_THAT(Warnings()[1], HasSubstr("without the lock"));
    EXPECT_EQ(Open().GetInt("currLevel"), 5);
}

// --- Two processes saving at once -------------------------------------------------------------

constexpr int kSavesPerProcess = 25;

// Runs in a forked child: waits for the start signal, then saves a new key of its own each time.
[[noreturn]] void SaveOwnKeys(const std::string& path, char name, int startFd) {
    char go = 0;
    if (::read(startFd, &go, 1) < 0) {
        ::_exit(4);
    }
    Log quiet;
    quiet.SetEcho(false);
    Preferences prefs = Preferences::Open(path, &quiet);
    for (int i = 0; i < kSavesPerProcess; ++i) {
        prefs.SetInt(std::string(1, name) + std::to_string(i), i);
        prefs.SetInt("currLevel", i);  // both write this one all the time
        if (!prefs.Save().ok) {
            ::_exit(3);
        }
    }
    ::_exit(0);
}

TEST_F(PreferencesSharingTest, TwoProcessesSavingAtOnceLoseNoKey) {
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (const char name : {'a', 'b'}) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(start[1]);
            SaveOwnKeys(path_, name, start[0]);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // both children start now
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a child's save failed, status " << status;
    }

    const Preferences prefs = Open();
    for (const char name : {'a', 'b'}) {
        for (int i = 0; i < kSavesPerProcess; ++i) {
            const std::string key = std::string(1, name) + std::to_string(i);
            EXPECT_TRUE(prefs.HasKey(key)) << key << " was lost";
            EXPECT_EQ(prefs.GetInt(key), i) << key;
        }
    }
    EXPECT_EQ(prefs.GetInt("currLevel"), kSavesPerProcess - 1);
    EXPECT_EQ(prefs.KeyCount(), 2u * kSavesPerProcess + 1u);
}

// --- Temporary files of other instances -------------------------------------------------------

// Opening a second store while the first is halfway through its save leaves the first one's
// temporary file alone, so the save completes.
TEST_F(PreferencesSharingTest, OpeningLeavesASaveInProgressAlone) {
    Preferences first = OpenFaulty();
    first.SetInt("currLevel", 3);
    bool opened = false;
    fake_->BeforeCall(
        Call::kWrite, 1,
        [&] {
            const Preferences second = Open();
            opened = true;
        },
        FaultyFileOps::Containing(".tmp-"));

    const SaveResult saved = first.Save();

    ASSERT_TRUE(opened);
    EXPECT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(Open().GetInt("currLevel"), 3);
}

// The pid of a process that has ended and been reaped.
pid_t EndedPid() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

enum class Owner { kThisProcess, kParentProcess, kEnded, kNoSuchPid };

struct Leftover {
    const char* name;
    Owner owner;
    int ageSeconds;
    bool removed;
};

void PrintTo(const Leftover& value, std::ostream* out) {
    *out << value.name;
}

class LeftoverTest : public PreferencesSharingTest,
                     public ::testing::WithParamInterface<Leftover> {};

// A temporary file is stale, and removed on opening, when no process of its pid is running or when
// it is over a minute old (no save takes that long, so its pid has been reused).
TEST_P(LeftoverTest, OnlyStaleTempFilesAreRemoved) {
    const Leftover& param = GetParam();
    std::string pid;
    switch (param.owner) {
        case Owner::kThisProcess:
            pid = std::to_string(::getpid());
            break;
        case Owner::kParentProcess:
            pid = std::to_string(::getppid());
            break;
        case Owner::kEnded:
            pid = std::to_string(EndedPid());
            break;
        case Owner::kNoSuchPid:
            pid = "99999999999";
            break;
    }
    TempFolder::Write(path_, R"({"version":1,"ints":{"currLevel":2}})");
    const std::string temp = path_ + ".tmp-" + pid;
    TempFolder::Write(temp, R"({"version":1,"ints":{"currLevel":5}})");
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= param.ageSeconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, temp.c_str(), times, 0), 0);

    const Preferences prefs = Open();

    EXPECT_EQ(prefs.GetInt("currLevel"), 2) << "a temporary file is never read";
    struct stat info {};
    EXPECT_EQ(::lstat(temp.c_str(), &info) != 0, param.removed);
    EXPECT_THAT(Warnings(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, LeftoverTest,
    ::testing::Values(Leftover{"RunningFresh", Owner::kParentProcess, 0, false},
                      Leftover{"ThisProcessFresh", Owner::kThisProcess, 0, false},
                      Leftover{"RunningUnderAMinute", Owner::kParentProcess, 50, false},
                      Leftover{"RunningOverAMinute", Owner::kParentProcess, 70, true},
                      Leftover{"EndedFresh", Owner::kEnded, 0, true},
                      Leftover{"NoSuchPid", Owner::kNoSuchPid, 0, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- Permissions ------------------------------------------------------------------------------

struct ModeCase {
    const char* name;
    int existingMode;  // -1: no file yet
    mode_t umask;
    mode_t expected;
};

void PrintTo(const ModeCase& value, std::ostream* out) {
    *out << value.name;
}

class SaveModeTest : public PreferencesSharingTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override { oldUmask_ = ::umask(GetParam().umask); }
    void TearDown() override { ::umask(oldUmask_); }
    mode_t oldUmask_ = 0;
};

// A save replaces the file with one of the same permissions, whatever the umask; a first save
// makes the file as any other the user creates.
TEST_P(SaveModeTest, KeepsTheFilesMode) {
    const ModeCase& param = GetParam();
    if (param.existingMode >= 0) {
        TempFolder::Write(path_, R"({"version":1,"ints":{"currLevel":2}})");
        ASSERT_EQ(::chmod(path_.c_str(), static_cast<mode_t>(param.existingMode)), 0);
    }
    Preferences prefs = Open();
    prefs.SetInt("currLevel", 3);
    ASSERT_TRUE(prefs.Save().ok);
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, param.expected);
    EXPECT_EQ(Open().GetInt("currLevel"), 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveModeTest,
                         ::testing::Values(ModeCase{"OwnerOnly", 0600, 022, 0600},
                                           ModeCase{"GroupReadable", 0640, 022, 0640},
                                           ModeCase{"OthersReadableOnly", 0604, 077, 0604},
                                           ModeCase{"ReadOnly", 0400, 022, 0400},
                                           ModeCase{"NewFileUnderUmask022", -1, 022, 0644},
                                           ModeCase{"NewFileUnderUmask077", -1, 077, 0600}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace engine
