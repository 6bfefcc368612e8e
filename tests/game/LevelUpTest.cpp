// The level-up screen of a won run: the next level stored at once, its tier's box shown, the hero
// and the sticks hidden, and the start menu again 4 s later.
#include "engine/core/GameObject.h"
#include "engine/prefs/PosixFileOps.h"
#include "engine/prefs/Preferences.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameOver.h"
#include "game/flow/LevelUp.h"
#include "game/ui/UserInterface.h"
#include "support/EndFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using game::LevelUp;
using testsupport::EndFixture;

// Turns seconds into steps of the host, so the 4 s wait is 240 frames.
constexpr int kFps = 60;

// The real file system, counting the renames that finish each save.
class CountingFileOps final : public engine::FileOps {
public:
    int saves = 0;
    int Open(const std::string& path, int flags, mode_t mode) override {
        return real_->Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return real_->Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return real_->Write(fd, data, size);
    }
    int Fsync(int fd) override { return real_->Fsync(fd); }
    int Close(int fd) override { return real_->Close(fd); }
    int Rename(const std::string& from, const std::string& to) override {
        // Counted before the real call, so a rename that fails is included. RenameNoReplace is not
        // counted.
        ++saves;
        return real_->Rename(from, to);
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        return real_->RenameNoReplace(from, to);
    }
    int Unlink(const std::string& path) override { return real_->Unlink(path); }
    int ListFolder(const std::string& folder, std::vector<std::string>* names) override {
        return real_->ListFolder(folder, names);
    }
    int Status(const std::string& path, struct stat* info) override {
        return real_->Status(path, info);
    }
    int FileStatus(int fd, struct stat* info) override { return real_->FileStatus(fd, info); }
    int ChangeMode(int fd, mode_t mode) override { return real_->ChangeMode(fd, mode); }
    int TryLock(int fd) override { return real_->TryLock(fd); }
    void Sleep(std::chrono::milliseconds duration) override { real_->Sleep(duration); }

private:
    // All calls end up here, so files are really written and can be read back with a separate
    // Preferences object.
    std::shared_ptr<engine::FileOps> real_ = engine::PosixFileOps::Shared();
};

// Plays a won run against a real preferences file. StartAtLevel stores a level and starts the
// scene, Win puts the scene in the state the level-up step waits for, and stepping the host lets
// that step act. ShownPreview and OnDisk then read the result from the scene and from the file.
// StartAtLevel has to come before Win, because Win reaches into the scene it started.
class LevelUpTest : public ::testing::Test {
protected:
    EndFixture f;
    std::shared_ptr<CountingFileOps> files = std::make_shared<CountingFileOps>();
    std::string path;

    void SetUp() override {
        path = ::testing::TempDir() + "levelup-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    }
    void TearDown() override {
        std::remove(path.c_str());
        std::remove((path + ".lock").c_str());  // the lock a save leaves beside the file
    }

    // A scene whose store holds level (a fresh file each time).
    void StartAtLevel(int level) {
        // Tests call this in loops; without the removal a case would begin with what the one
        // before it had stored.
        std::remove(path.c_str());
        f.prefs.emplace(engine::Preferences::Open(path, nullptr, files));
        // The level has to be stored before Start, as the scene takes its level from the store
        // when it comes to life.
        f.prefs->SetInt("currLevel", level);
        // The scene gets a pointer to the object held in the fixture. Each emplace builds a new
        // object, so the service has to be set again every time.
        f.GetScene().SetService<engine::Preferences>(&*f.prefs);
        f.Start();
        f.s.manager->Run().gameStarted = true;
    }
    // The fed dog: the run won and the level-up menu shown.
    void Win() {
        f.s.manager->Run().gameWon = true;
        f.s.ui->LevelUpMenu->SetActive(true);
    }
    // Returns the index of the box that is shown, or -1 if none is, and fails the test if there
    // are several. It follows every entry without a null check, so it does not suit a list with
    // gaps.
    int ShownPreview() {
        int shown = -1;
        for (std::size_t i = 0; i < f.e.levelUp->PrestigePreview.size(); ++i) {
            if (f.e.levelUp->PrestigePreview[i]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two previews shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    // Opens the file anew instead of asking the store in memory, so only a save that was finished
    // counts. It uses its own file operations and leaves the save counter alone. -1 means the
    // level is not in the file.
    int OnDisk() {
        engine::Preferences stored = engine::Preferences::Open(path);
        return stored.HasKey("currLevel") ? stored.GetInt("currLevel") : -1;
    }
};

TEST_F(LevelUpTest, WonAtLevelOneStoresTwoOnDiskAtOnceAndReturnsAfter4s) {
    StartAtLevel(1);
    // Both circles are switched on first, so that finding them hidden later proves the step did
    // it.
    f.e.fixed->innerCircle->SetActive(true);
    f.e.fixed->outerCircle->SetActive(true);
    const int loads = f.Loads();
    Win();
    f.host.Step(2);
    EXPECT_EQ(OnDisk(), 2);
    EXPECT_EQ(ShownPreview(), 0);
    EXPECT_FALSE(f.s.level.player->Object().ActiveSelf());
    EXPECT_FALSE(f.e.fixed->innerCircle->ActiveSelf());
    EXPECT_FALSE(f.e.fixed->outerCircle->ActiveSelf());
    EXPECT_FALSE(f.s.joystick->outerCircle->ActiveSelf());
    EXPECT_FALSE(f.s.joystick->innerCircle->ActiveSelf());
    EXPECT_EQ(f.Played("levelUp"), 1);

    // Starts at 2 for the two steps already made. The limit of 6 s ends the loop if the menu never
    // returns; the check below then fails with 360 frames against 240.
    int frames = 2;
    while (f.Loads() == loads && frames < 6 * kFps) {
        f.host.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 4 * kFps, 2);
    // The new scene life reads the raised level.
    f.host.Step();
    EXPECT_EQ(f.s.level.levelSystem->level, 2);
}

TEST_F(LevelUpTest, WithTheFixedStickHiddenItsRingIsLeftAlone) {
    StartAtLevel(1);
    // The inner circle decides whether the fixed stick counts as shown. With it off, the outer
    // ring keeps its state, while the other joystick is still hidden.
    f.e.fixed->innerCircle->SetActive(false);
    f.e.fixed->outerCircle->SetActive(true);
    Win();
    f.host.Step(2);
    EXPECT_TRUE(f.e.fixed->outerCircle->ActiveSelf());
    EXPECT_FALSE(f.s.joystick->outerCircle->ActiveSelf());
}

TEST_F(LevelUpTest, PreviewShowsTheTierOfTheNextLevelAndTheLevelStopsAtTheLargest) {
    struct Case {
        int level;
        int stored;
        int preview;
    };
    // The box follows the level after the win, not the one just played: a win at 4 stores 5 and
    // shows box 1, and a win at 9 stores 10 and shows box 2. From 1000 on it stays at box 16.
    // INT_MAX is stored unchanged, since adding 1 would overflow.
    const Case cases[] = {
        {0, 1, 0},
        {1, 2, 0},
        {4, 5, 1},
        {8, 9, 1},
        {9, 10, 2},
        {99, 100, 6},
        {998, 999, 15},
        {999, 1000, 16},
        {INT_MAX - 1, INT_MAX, 16},
        {INT_MAX, INT_MAX, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartAtLevel(c.level);
        Win();
        f.host.Step(2);
        EXPECT_EQ(OnDisk(), c.stored);
        EXPECT_EQ(ShownPreview(), c.preview);
    }
}

TEST_F(LevelUpTest, StaysInRangeForAnyLevelAndTheShortPreviewListIsNotOverrun) {
    for (int level : {INT_MIN, -5, 0, 4, 1000, INT_MAX}) {
        const int n = LevelUp::NextLevel(level);
        // A level that wrapped round at INT_MAX would come out smaller and fail here.
        EXPECT_GE(n, level);
        const int index = LevelUp::PreviewIndexOf(n);
        EXPECT_GE(index, 0) << level;
        EXPECT_LE(index, 16) << level;
    }
    // A scene with fewer boxes than tiers: the step still stores the level and goes back.
    f.adjustEnd = [](testsupport::FlowScene&, testsupport::EndScene& e) {
        // Leaves boxes 0 to 2 and empties the middle one. Level 5 leads to 6, whose box 1 is the
        // empty entry; level 999 leads to 1000, whose box 16 lies beyond the end. Both kinds of
        // gap must be logged and passed over.
        e.levelUp->PrestigePreview.resize(3);
        e.levelUp->PrestigePreview[1] = nullptr;
    };
    for (int level : {5, 999}) {
        StartAtLevel(level);
        const int loads = f.Loads();
        Win();
        f.host.Step(2);
        EXPECT_EQ(OnDisk(), level + 1);
        EXPECT_GE(f.Logged("no preview for tier"), 1);
        // 5 s is longer than the 4 s wait, so the return to the menu falls within it, and it must
        // happen exactly once.
        f.host.Step(5 * kFps);
        EXPECT_EQ(f.Loads(), loads + 1);
    }
}

TEST_F(LevelUpTest, WonHeldFor300FramesWritesOnce) {
    StartAtLevel(7);
    const int loads = f.Loads();
    // Taken after the start, so that saves made while setting up are left out of the count.
    const int savesBefore = files->saves;
    Win();
    for (int frame = 0; frame < 300; ++frame) {
        f.host.Step(1, [&] {
            // The flag is raised again only until the scene is loaded anew; after that it would
            // win the new run as well and cause a second save. The 300 frames last 5 s and so
            // reach past the return at about frame 240.
            if (f.Loads() == loads) {
                f.s.manager->Run().gameWon = true;
            }
        });
    }
    EXPECT_EQ(files->saves - savesBefore, 1);
    EXPECT_EQ(OnDisk(), 8);
    EXPECT_EQ(f.Loads(), loads + 1);
    EXPECT_EQ(f.Played("levelUp"), 1);
}

}  // namespace
