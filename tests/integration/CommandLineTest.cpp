// Runs the real game binary: exit codes, messages, and preferences that survive a clean exit and
// a SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Drives the built game as a child process and judges it only from outside, by its exit code, its
// two output streams and the preference file it leaves. The fixture gives each test a folder of
// its own, which receives the captured streams and the preferences. Tests of runs that end by
// themselves launch and collect in one call; tests that send signals launch first, act on the live
// process and collect afterwards. The stream files are rewritten at each launch, so a result has
// to be collected before the next launch in the same test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What a finished game left behind. exitCode stays -1 until Wait fills it in, so an unset result
// cannot pass for success.
struct Outcome {
    int exitCode = -1;
    std::string errors;
    std::string output;
};

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // so for tests within one process.
        folder = fs::temp_directory_path() /
                 ("glimmerfield-cli-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process that had the same id would bring its old preferences
        // into this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Starts the game with arguments, its standard error going to a file; returns its pid. With
    // stopBlocked the game starts with SIGTERM and SIGINT blocked, as some launchers start it. The
    // variables named in unset are left out of the game's environment, and those of added
    // ("NAME=value") put in.
    pid_t Start(const std::vector<std::string>& arguments, bool stopBlocked = false,
                const std::vector<std::string>& unset = {},
                const std::vector<std::string>& added = {}) {
        std::vector<std::string> all{GLIMMERFIELD_BINARY};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string errorPath = (folder / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string outputPath = (folder / "stdout.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> replaced = unset;
        for (const std::string& entry : added) {
            replaced.push_back(entry.substr(0, entry.find('=')));
        }
        std::vector<char*> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view entry(*variable);
            const bool dropped =
                std::any_of(replaced.begin(), replaced.end(),
                            [&](const std::string& n) { return entry.starts_with(n + "="); });
            if (!dropped) {
                variables.push_back(*variable);
            }
        }
        std::vector<std::string> addedCopy = added;
        for (std::string& entry : addedCopy) {
            variables.push_back(entry.data());
        }
        variables.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (stopBlocked) {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGTERM);
            sigaddset(&blocked, SIGINT);
            sigaddset(&blocked, SIGHUP);
            posix_spawnattr_setsigmask(&attributes, &blocked);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        }
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), variables.data()),
                  0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    Outcome Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(folder / "stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        outcome.errors = text.str();
        std::ifstream out(folder / "stdout.txt");
        std::stringstream printed;
        printed << out.rdbuf();
        outcome.output = printed.str();
        return outcome;
    }
    Outcome Run(const std::vector<std::string>& arguments,
                const std::vector<std::string>& unset = {},
                const std::vector<std::string>& added = {}) {
        return Wait(Start(arguments, false, unset, added));
    }
    std::string PrefsFile() const { return (folder / "prefs.json").string(); }
    std::string ReadPrefs() const {
        std::ifstream in(PrefsFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(CommandLineTest, BadOptionsExitWithCodeTwoAndNameTheCause) {
    const struct {
        std::vector<std::string> arguments;
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--frames", "ten"}, "ten"},
        {{"--seed"}, "--seed needs a value"},
        {{"--ads", "maybe"}, "\"maybe\""},
        {{"--ad-latency", "-2"}, "--ad-latency"},
        {{"--autoplay", "--autoplay-runs", "0"}, "--autoplay-runs"},
        {{"--autoplay-runs", "2"}, "--autoplay-runs needs --autoplay"},
        // A path option whose value was forgotten: the next option is not taken for a file name.
        {{"--prefs", "--help", "--headless"}, "--prefs=--help"},
        {{"--screenshot", "--seed", "1"}, "--screenshot=--seed"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << c.mentions;
        EXPECT_NE(outcome.errors.find(c.mentions), std::string::npos) << outcome.errors;
    }
    EXPECT_EQ(Run({"--help"}).exitCode, 0);
    EXPECT_EQ(Run({"--version"}).exitCode, 0);
}

// As GNU tools do: the name and version on the first line, then the copyright and the licence,
// so a packager or a user can tell what they may do with the copy they have.
TEST_F(CommandLineTest, VersionPrintsVersionThenCopyrightAndLicence) {
    const Outcome outcome = Run({"--version"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n')),
              std::string("glimmerfield ") + GLIMMERFIELD_VERSION);
    for (const char* line :
         {"\nCopyright (C) ", "\nLicense MIT: <https://opensource.org/licenses/MIT>.\n",
          "\nThere is NO WARRANTY, to the extent permitted by law.\n"}) {
        EXPECT_NE(outcome.output.find(line), std::string::npos) << line << "\n" << outcome.output;
    }
    EXPECT_TRUE(outcome.errors.empty()) << outcome.errors;
}

// A data folder named by GLIMMERFIELD_DATA_DIR is the one read: its own faults show, and a
// folder without the data is refused rather than replaced by the build's.
TEST_F(CommandLineTest, TheDataFolderNamedByTheVariableIsReadOrRefused) {
    fs::create_directories(folder / "empty");
    fs::create_directories(folder / "broken");
    std::ofstream(folder / "broken" / "scene-values.json") << "{ not json";
    const struct {
        std::string value;
        int exitCode;
        std::string mentions;
    } cases[] = {
        {(folder / "empty").string(), 1,
         "GLIMMERFIELD_DATA_DIR names \"" + (folder / "empty").string() +
             "\", which holds no scene-values.json"},
        {(folder / "broken").string(), 1,
         (folder / "broken" / "scene-values.json").string() + "\" is not valid JSON"},
        // Empty counts as unset: the build tree's data.
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run({"--headless", "--frames", "2", "--prefs", PrefsFile()}, {},
                                    {"GLIMMERFIELD_DATA_DIR=" + c.value});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.value << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.mentions), std::string::npos) << outcome.errors;
    }
}

TEST_F(CommandLineTest, AutoplayPrintsALinePerRunAndASummaryThenStops) {
    const Outcome outcome = Run({"--headless", "--autoplay", "--autoplay-runs", "2", "--seed", "77",
                                 "--prefs", PrefsFile(), "--ads", "nofill"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors << outcome.output;
    EXPECT_NE(outcome.output.find("run 1 level 1 seed 77: won after "), std::string::npos)
        << outcome.output;
    // The seed of the second run is not fixed by --seed, so only the part before it is compared.
    EXPECT_NE(outcome.output.find("run 2 level 2 seed "), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("run 3 "), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("autoplay: 2 won, 0 lost, 0 stuck of 2 runs\n"),
              std::string::npos)
        << outcome.output;
    // The preferences start out missing, so play begins at level 1; two wins raise the stored
    // level from 1 to 3.
    EXPECT_NE(ReadPrefs().find("\"currLevel\": 3"), std::string::npos) << ReadPrefs();

    // Out of frames in the middle of a run: only the finished ones count.
    const Outcome cut = Run({"--headless", "--autoplay", "--frames", "30", "--prefs", PrefsFile()});
    ASSERT_EQ(cut.exitCode, 0) << cut.errors;
    // The whole output is compared, so any other line on standard output fails this. Lines of the
    // first launch cannot appear, as the file was truncated.
    EXPECT_EQ(cut.output, "autoplay: 0 won, 0 lost, 0 stuck of 0 runs\n");
}

TEST_F(CommandLineTest, EveryAdvertModePlaysHeadless) {
    // The modes share one preference file, so each one after the first starts from what the
    // previous run stored.
    for (const char* mode : {"fill", "nofill", "failshow", "off"}) {
        const Outcome outcome = Run({"--headless", "--frames", "40", "--prefs", PrefsFile(),
                                     "--ads", mode, "--ad-latency", "0.1"});
        EXPECT_EQ(outcome.exitCode, 0) << mode << ": " << outcome.errors;
    }
}

TEST_F(CommandLineTest, ACleanExitSavesWritesMadeWithoutASaveRequest) {
    const Outcome outcome =
        Run({"--headless", "--frames", "3", "--prefs", PrefsFile(), "--level", "9"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_NE(ReadPrefs().find("\"currLevel\": 9"), std::string::npos) << ReadPrefs();
}

TEST_F(CommandLineTest, SigtermEndsTheRunAndSaves) {
    const pid_t pid =
        Start({"--headless", "--frames", "2000000000", "--prefs", PrefsFile(), "--level", "5"});
    // Signal only once the game catches SIGTERM, as the kernel reports in its status.
    bool catching = false;
    // At most 1000 tries 10 ms apart, about 10 s. A status file that cannot be opened yields no
    // lines and just costs one try.
    for (int attempt = 0; attempt < 1000 && !catching; ++attempt) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("SigCgt:")) {
                // The seven characters of "SigCgt:" are cut off and stoull skips the blank after
                // them. In the hexadecimal mask signal n is bit n - 1, so SIGTERM (15) is bit 14,
                // or 0x4000.
                const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
                catching = (mask >> (SIGTERM - 1)) & 1u;
            }
        }
        if (!catching) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Before the handler is in place SIGTERM would simply kill the process, and Wait would report
    // 143 without anything being saved by the handler.
    ASSERT_TRUE(catching);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const Outcome outcome = Wait(pid);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_NE(ReadPrefs().find("\"currLevel\": 5"), std::string::npos) << ReadPrefs();
}

// True once the process catches signal, as the kernel reports in its status (within 10 s).
bool CatchesSignal(pid_t pid, int signal) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("SigCgt:")) {
                const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
                // SIGHUP (1) is bit 0 of the mask. An ignored signal does not show here, since the
                // kernel lists it under SigIgn instead.
                if ((mask >> (signal - 1)) & 1u) {
                    return true;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(CommandLineTest, SighupEndsTheRunAndSavesAsSigtermDoes) {
    const pid_t pid =
        Start({"--headless", "--frames", "2000000000", "--prefs", PrefsFile(), "--level", "6"});
    ASSERT_TRUE(CatchesSignal(pid, SIGHUP));
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    const Outcome outcome = Wait(pid);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_NE(ReadPrefs().find("\"currLevel\": 6"), std::string::npos) << ReadPrefs();
}

TEST_F(CommandLineTest, UnderNohupAHangupIsStillIgnored) {
    // An ignored signal stays ignored across exec, as nohup relies on.
    const auto previous = std::signal(SIGHUP, SIG_IGN);
    const pid_t pid =
        Start({"--headless", "--frames", "2000000000", "--prefs", PrefsFile(), "--level", "8"});
    // The child took over the ignored state when it was spawned, so the test process can have its
    // own handling back at once and later tests are not affected.
    std::signal(SIGHUP, previous);
    // SIGTERM serves as the sign of readiness because SIGHUP, if it is rightly left ignored, never
    // appears among the caught signals.
    ASSERT_TRUE(CatchesSignal(pid, SIGTERM)) << "the game is up";
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // With WNOHANG, 0 means the child is still running; its pid would mean it has ended.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the hangup ended the game";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const Outcome outcome = Wait(pid);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_NE(ReadPrefs().find("\"currLevel\": 8"), std::string::npos) << ReadPrefs();
}

TEST_F(CommandLineTest, AWriteWithoutASaveSurvivesAKillOnceTheSceneHasLoaded) {
    // --level writes without a save; the first scene load saves it, long before any exit.
    const pid_t pid =
        Start({"--headless", "--frames", "2000000000", "--prefs", PrefsFile(), "--level", "7"});
    bool stored = false;
    for (int attempt = 0; attempt < 1000 && !stored; ++attempt) {
        stored = ReadPrefs().find("\"currLevel\": 7") != std::string::npos;
        if (!stored) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // SIGKILL cannot be caught, so no exit code of the game runs after it, and what is read below
    // was written before.
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    Wait(pid);
    // Checked only after the kill, so that a failure does not leave the game running.
    EXPECT_TRUE(stored) << "nothing was on disk while the game ran";
    EXPECT_NE(ReadPrefs().find("\"currLevel\": 7"), std::string::npos) << ReadPrefs();
}

// A SIGTERM sent before the game has even reached main: held back by the mask it was started
// with, it arrives the moment the game unblocks it, and the run still saves --level.
TEST_F(CommandLineTest, SigtermBeforeTheFirstFrameStillSavesTheLevel) {
    for (const int stop : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(stop == SIGTERM ? "SIGTERM" : stop == SIGINT ? "SIGINT" : "SIGHUP");
        // Each round stores the same level 7, so a file from the round before would hide a failed
        // save.
        fs::remove(PrefsFile());
        const pid_t pid = Start(
            {"--headless", "--frames", "2000000000", "--prefs", PrefsFile(), "--level", "7"}, true);
        ASSERT_EQ(kill(pid, stop), 0);
        // Bounded: a game that never sees the signal would run for days.
        int status = 0;
        // Stays 0 while the game runs. 3000 tries 10 ms apart allow about 30 s for each signal.
        pid_t ended = 0;
        for (int attempt = 0; attempt < 3000 && ended == 0; ++attempt) {
            ended = waitpid(pid, &status, WNOHANG);
            if (ended == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // FAIL leaves the test at once, so the child has to be killed and reaped first.
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the game ignored the signal";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(ReadPrefs().find("\"currLevel\": 7"), std::string::npos) << ReadPrefs();
    }
}

TEST_F(CommandLineTest, AScreenshotRunNeedsNoDisplayAndWritesAPicture) {
    const std::string picture = (folder / "shot.png").string();
    const Outcome outcome =
        Run({"--frames", "2", "--screenshot", picture, "--prefs", PrefsFile(), "--mute"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_TRUE(fs::exists(picture));
    std::ifstream in(picture, std::ios::binary);
    // Zeroed, so a file shorter than eight bytes compares as unequal instead of reading unset
    // memory. A PNG file starts with a byte that is not text, followed by the letters P, N, G,
    // hence the offset of 1.
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(CommandLineTest,
       PreferencesInAMissingFolderAreReportedOnceOnOpeningAndOnlyByTheStoreOnSaving) {
    // SetUp creates only the outer folder, so the one named here does not exist while the game
    // runs.
    const std::string prefs = (folder / "missing" / "prefs.json").string();
    const Outcome outcome = Run({"--headless", "--frames", "2", "--level", "4", "--prefs", prefs});
    EXPECT_EQ(outcome.exitCode, 1) << "the level could not be kept";
    // Counts the occurrences of what in the standard error text; each search begins one character
    // after the last hit, and npos ends the loop.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = outcome.errors.find(what); at != std::string::npos;
             at = outcome.errors.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("does not exist"), 1u) << outcome.errors;
    // Each failed save attempt says so once, through the store alone.
    EXPECT_GE(count("save failed"), 1u) << outcome.errors;
    EXPECT_EQ(count("were not saved"), 0u) << outcome.errors;
}

TEST_F(CommandLineTest, WithoutADisplayAWindowedRunSaysSoAndExitsWithCodeOne) {
    // Muted or not: the display is looked for before any sound device, so the message is all the
    // player reads. ALSA with a configuration that names no device stands for a machine without
    // a sound card, where ALSA prints errors of its own when a device is opened.
    const std::string noDevices = (folder / "no-sound-devices.conf").string();
    std::ofstream(noDevices).close();
    // A session's runtime folder without a Wayland server in it, as over ssh.
    const std::string runtime = (folder / "runtime").string();
    fs::create_directories(runtime);
    for (const bool mute : {true, false}) {
        SCOPED_TRACE(mute ? "muted" : "with sound");
        // The frame count only bounds the test should the game run unseen after all.
        std::vector<std::string> arguments{"--frames", "30", "--prefs", PrefsFile()};
        if (mute) {
            arguments.push_back("--mute");
        }
        const Outcome outcome =
            Run(arguments, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_VIDEO_DRIVER"},
                {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + noDevices,
                 "XDG_RUNTIME_DIR=" + runtime});
        EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find("no display: set DISPLAY or use --headless"),
                  std::string::npos)
            << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
            << "one line alone:\n"
            << outcome.errors;
    }
}

TEST_F(CommandLineTest, ACorruptPreferenceFileIsMovedAsideAndNamed) {
    {
        // The inner block closes the stream, which puts the text on disk before the game opens the
        // file.
        std::ofstream out(PrefsFile());
        out << "{ not json";
    }
    const Outcome outcome = Run({"--headless", "--frames", "1", "--prefs", PrefsFile()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    bool aside = false;
    // Only the beginning of the new name is fixed, so the folder is searched for it, and the full
    // name found must then appear in the messages.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.json.corrupt")) {
            aside = true;
            EXPECT_NE(outcome.errors.find(name), std::string::npos) << outcome.errors;
        }
    }
    EXPECT_TRUE(aside);
}

}  // namespace
