// A save killed at any instant must leave either the previous store or the new one on disk.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/TempFolder.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

constexpr int kIterations = 200;
constexpr int kKeysPerType = 12;
// The child is always killed long before this; the bound only keeps its loop finite.
constexpr int kMaxChildSaves = 100000;
// Kill points: after the child has begun 0, 1 or 2 saves, then this many microseconds more.
constexpr int kMaxSavesBeforeKill = 2;
constexpr int kMaxKillDelayMicros = 3000;
// Only a hung child gets near this; the test then fails instead of waiting forever.
constexpr int kChildSilenceLimitMillis = 20000;

// Every value of store k depends on k. Odd stores use long numbers and even ones short, so the
// file's size alternates and a torn or mixed file cannot pass for a whole store.
int IntValue(int k, int i) {
    return k % 2 == 0 ? k * 16 + i : INT_MAX - k * 16 - i;
}

float FloatValue(int k, int i) {
    return k % 2 == 0 ? static_cast<float>(k) + static_cast<float>(i) / 16.0f
                      : 1.0f / static_cast<float>(k * 16 + i + 3);
}

void FillStore(Preferences& prefs, int k) {
    for (int i = 0; i < kKeysPerType; ++i) {
        prefs.SetInt("int" + std::to_string(i), IntValue(k, i));
        prefs.SetFloat("float" + std::to_string(i), FloatValue(k, i));
    }
}

bool HoldsStore(const Preferences& prefs, int k) {
    if (prefs.KeyCount() != 2 * kKeysPerType) {
        return false;
    }
    for (int i = 0; i < kKeysPerType; ++i) {
        if (prefs.GetInt("int" + std::to_string(i)) != IntValue(k, i) ||
            std::bit_cast<std::uint32_t>(prefs.GetFloat("float" + std::to_string(i))) !=
                std::bit_cast<std::uint32_t>(FloatValue(k, i))) {
            return false;
        }
    }
    return true;
}

// What the child tells the parent; one record is far below PIPE_BUF, so each write is atomic.
struct Progress {
    char stage;  // 'B' began saving store k, 'D' that save returned success, 'F' it failed
    int k;
};

void Report(int fd, char stage, int k) {
    const Progress record{stage, k};
    // A failed report only makes the parent's window wider, which the check allows for.
    [[maybe_unused]] const ssize_t rc = ::write(fd, &record, sizeof record);
}

// Runs in the forked child: only file I/O and pipe writes, then _exit, never back into gtest.
[[noreturn]] void SaveStoresForever(const std::string& path, int firstK, int progressFd) {
    Log quiet;
    quiet.SetEcho(false);
    Preferences prefs = Preferences::Open(path, &quiet);
    for (int k = firstK; k < firstK + kMaxChildSaves; ++k) {
        FillStore(prefs, k);
        Report(progressFd, 'B', k);
        if (!prefs.Save().ok) {
            Report(progressFd, 'F', k);
            ::_exit(3);
        }
        Report(progressFd, 'D', k);
    }
    ::_exit(0);
}

enum class ReadStatus { kRecord, kEnd, kSilent };

ReadStatus ReadProgress(int fd, Progress* record) {
    pollfd waitFor{fd, POLLIN, 0};
    const int ready = ::poll(&waitFor, 1, kChildSilenceLimitMillis);
    if (ready == 0) {
        return ReadStatus::kSilent;
    }
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(record);
    while (got < sizeof *record) {
        const ssize_t rc = ::read(fd, bytes + got, sizeof *record - got);
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc <= 0) {
            return ReadStatus::kEnd;
        }
        got += static_cast<std::size_t>(rc);
    }
    return ReadStatus::kRecord;
}

TEST(PreferencesCrashTest, KilledSaveLeavesTheOldOrTheNewStoreNeverAMix) {
    test::TempFolder folder;
    const std::string path = folder.Path("preferences.json");
    {
        Preferences prefs = Preferences::Open(path);
        FillStore(prefs, 0);
        ASSERT_TRUE(prefs.Save().ok);
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> savesBeforeKill(0, kMaxSavesBeforeKill);
    std::uniform_int_distribution<int> killDelay(0, kMaxKillDelayMicros);

    int storeOnDisk = 0;   // verified after the previous kill
    int highestBegun = 0;  // the next child starts after every store ever begun
    int caughtMidSave = 0;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveStoresForever(path, highestBegun + 1, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        std::vector<Progress> records;
        Progress record{};
        ReadStatus status = ReadStatus::kRecord;
        const int waitForBegun = savesBeforeKill(random);
        int begun = 0;
        while (begun < waitForBegun &&
               (status = ReadProgress(pipeFds[0], &record)) == ReadStatus::kRecord) {
            records.push_back(record);
            begun += record.stage == 'B' ? 1 : 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killDelay(random)));
        ::kill(child, SIGKILL);
        int waitStatus = 0;
        ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
        while (status == ReadStatus::kRecord &&
               (status = ReadProgress(pipeFds[0], &record)) == ReadStatus::kRecord) {
            records.push_back(record);
        }
        ::close(pipeFds[0]);
        ASSERT_NE(status, ReadStatus::kSilent) << "the child stopped reporting";
        ASSERT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL)
            << "the child ended on its own (a save failed?), status " << waitStatus;

        int lastDone = storeOnDisk;
        int lastBegun = storeOnDisk;
        for (const Progress& progress : records) {
            if (progress.stage == 'D') {
                lastDone = progress.k;
            } else if (progress.stage == 'B') {
                lastBegun = progress.k;
                highestBegun = progress.k;
            }
        }

        Log log;
        log.SetEcho(false);
        log.SetCapture(true);
        const Preferences reopened = Preferences::Open(path, &log);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        if (HoldsStore(reopened, lastBegun)) {
            storeOnDisk = lastBegun;
            caughtMidSave += lastBegun != lastDone ? 1 : 0;
        } else if (HoldsStore(reopened, lastDone)) {
            storeOnDisk = lastDone;
        } else {
            FAIL() << "the file holds neither store " << lastDone << " (last saved) nor store "
                   << lastBegun << " (being saved); it has " << reopened.KeyCount() << " keys:\n"
                   << test::TempFolder::Read(path);
        }
        // The lock file stays by design; a temporary file of the killed child must be gone.
        EXPECT_EQ(folder.Names(),
                  (std::vector<std::string>{"preferences.json", "preferences.json.lock"}))
            << "opening must remove what the killed save left";
    }
    // How often the kill fell inside a save whose rename had already happened; for the record.
    std::cout << "killed " << kIterations << " times; " << caughtMidSave
              << " times the store being saved had already landed\n";
}

}  // namespace
}  // namespace engine
