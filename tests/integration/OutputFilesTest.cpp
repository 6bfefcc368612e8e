// The pictures the programs write (the game's --screenshot, the level tool's --png) on targets
// that refuse them: a full disk, a file-size limit, a device, a folder. A write that fails is
// reported with its reason and exit code 1, and leaves what stood at the target as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What stood at the target before the run, so a failed run can be seen to have left it alone.
const std::string kOldPicture = "an older picture, kept whole";

enum class Place {
    // A 64 KB tmpfs holding an older picture: the new one does not fit.
    SmallFileSystem,
    // The same older picture, but the program may write no file beyond 16 KB.
    FileSizeLimit,
    DevFull,
    DevNull,
    Folder,
    MissingFolder,
    PlainFile,
};

struct Case {
    const char* name;
    Place place;
    // 0, or the exit code and a text the error must hold besides the target's path.
    int exitCode;
    const char* reason;
};

const Case kCases[] = {
    {"SmallFileSystem", Place::SmallFileSystem, 1, "No space left on device"},
    {"FileSizeLimit", Place::FileSizeLimit, 1, "File too large"},
    {"DevFull", Place::DevFull, 1, "No space left on device"},
    {"DevNull", Place::DevNull, 0, ""},
    {"Folder", Place::Folder, 1, "folder"},
    {"MissingFolder", Place::MissingFolder, 1, "No such file or directory"},
    {"PlainFile", Place::PlainFile, 0, ""},
};

struct Program {
    const char* name;
    std::function<std::vector<std::string>(const std::string& picture, const fs::path& folder)>
        arguments;
};

const Program kPrograms[] = {
    {"Game",
     [](const std::string& picture, const fs::path& folder) {
         return std::vector<std::string>{GLIMMERFIELD_BINARY,
                                         "--frames",
                                         "2",
                                         "--screenshot",
                                         picture,
                                         "--prefs",
                                         (folder / "prefs.json").string(),
                                         "--mute"};
     }},
    {"LevelTool",
     [](const std::string& picture, const fs::path&) {
         return std::vector<std::string>{std::string(GLIMMERFIELD_TOOL_DIR) + "/glimmerfield-level",
                                         "generate",
                                         "--seed",
                                         "3",
                                         "--level",
                                         "9",
                                         "--png",
                                         picture};
     }},
};

// Test names say which case failed; these keep the parameters' bytes out of the messages.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Exit codes of the child that runs the program, other than the program's own.
constexpr int kCannotRun = 77;

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

// Mounts a 64 KB tmpfs at where, seen by this process alone: in a mount namespace of its own,
// inside a user namespace of its own when the process may not mount otherwise. False with the
// reason when the system allows neither.
bool MountSmallFileSystem(const fs::path& where, std::string& why) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = std::string("no mount namespace, not even in a user namespace: ") +
                  std::strerror(errno);
            return false;
        }
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
            why = "cannot map the user into its namespace";
            return false;
        }
    }
    // Private, so the tmpfs never shows up in the namespace the tests run in.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    if (::mount("glimmerfield-test", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") !=
        0) {
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return false;
    }
    return true;
}

class OutputFiles : public ::testing::TestWithParam<std::tuple<Program, Case>> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("glimmerfield-output-" + std::to_string(::getpid()) + "-" +
                  std::get<0>(GetParam()).name + "-" + std::get<1>(GetParam()).name);
        fs::remove_all(folder);
        fs::create_directories(folder / "target");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// What one run left behind, as seen by the process that ran it (the only one that sees a tmpfs
// mounted in its own namespace).
struct Outcome {
    int exitCode = -1;
    std::string errors;
    std::string skipped;
    // The names in the target's folder after the run, sorted.
    std::vector<std::string> names;
    // The target's contents after the run when it is a file.
    std::string contents;
};

Outcome RunProgram(const Program& program, const Case& c, const fs::path& folder) {
    const fs::path watched = folder / "target";
    std::string picture = (watched / "picture.png").string();
    if (c.place == Place::DevFull) {
        picture = "/dev/full";
    } else if (c.place == Place::DevNull) {
        picture = "/dev/null";
    } else if (c.place == Place::Folder) {
        fs::create_directories(watched / "picture.png");
    } else if (c.place == Place::MissingFolder) {
        picture = (watched / "missing" / "picture.png").string();
    }
    std::vector<std::string> arguments = program.arguments(picture, folder);
    const fs::path errorsPath = folder / "stderr.txt";
    const fs::path skipPath = folder / "skipped.txt";
    const fs::path namesPath = folder / "names.txt";
    const fs::path contentsPath = folder / "contents.bin";

    const pid_t runner = ::fork();
    if (runner == 0) {
        std::string why;
        if (c.place == Place::SmallFileSystem && !MountSmallFileSystem(watched, why)) {
            WriteText(skipPath, why);
            ::_exit(kCannotRun);
        }
        if (c.place == Place::SmallFileSystem || c.place == Place::FileSizeLimit) {
            WriteText(watched / "picture.png", kOldPicture);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            if (c.place == Place::FileSizeLimit) {
                const rlimit limit{16 * 1024, 16 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            // The program must cope with the limit by itself: by default SIGXFSZ kills.
            ::signal(SIGXFSZ, SIG_DFL);
            const int out = ::open("/dev/null", O_WRONLY);
            const int err = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& a : arguments) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(watched)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string listing;
        for (const std::string& name : names) {
            listing += name + "\n";
        }
        WriteText(namesPath, listing);
        if (fs::is_regular_file(picture)) {
            WriteText(contentsPath, ReadText(picture));
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    Outcome outcome;
    int status = 0;
    ::waitpid(runner, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (outcome.exitCode == kCannotRun && fs::exists(skipPath)) {
        outcome.skipped = ReadText(skipPath);
        return outcome;
    }
    outcome.errors = ReadText(errorsPath);
    std::istringstream listing(ReadText(namesPath));
    for (std::string name; std::getline(listing, name);) {
        outcome.names.push_back(name);
    }
    outcome.contents = ReadText(contentsPath);
    return outcome;
}

TEST_P(OutputFiles, AFailedWriteIsReportedAndLeavesTheTargetAsItWas) {
    const Program& program = std::get<0>(GetParam());
    const Case& c = std::get<1>(GetParam());
    const Outcome outcome = RunProgram(program, c, folder);
    if (!outcome.skipped.empty()) {
        GTEST_SKIP() << "a 64 KB file system cannot be had here: " << outcome.skipped;
    }
    ASSERT_EQ(outcome.exitCode, c.exitCode) << outcome.errors;
    const bool keepsOld = c.place == Place::SmallFileSystem || c.place == Place::FileSizeLimit;
    if (c.exitCode != 0) {
        EXPECT_NE(outcome.errors.find(c.reason), std::string::npos) << outcome.errors;
        // The message names the picture's path (the folder's for a missing one).
        const std::string named = c.place == Place::DevFull ? "/dev/full" : "picture.png";
        EXPECT_NE(outcome.errors.find(named), std::string::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find("screenshot saved"), std::string::npos) << outcome.errors;
    }
    // Nothing beside the target: no temporary file, no partial picture.
    std::vector<std::string> expected;
    if (keepsOld || c.place == Place::Folder || c.place == Place::PlainFile) {
        expected.push_back("picture.png");
    }
    EXPECT_EQ(outcome.names, expected);
    if (keepsOld) {
        EXPECT_EQ(outcome.contents, kOldPicture) << "the older picture was touched";
    }
    if (c.place == Place::PlainFile) {
        ASSERT_GE(outcome.contents.size(), 8u);
        EXPECT_EQ(outcome.contents.substr(1, 3), "PNG");
    }
    if (c.place == Place::Folder) {
        EXPECT_TRUE(fs::is_empty(folder / "target" / "picture.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, OutputFiles,
                         ::testing::Combine(::testing::ValuesIn(kPrograms),
                                            ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Program, Case>>& run) {
                             return std::string(std::get<0>(run.param).name) + "_" +
                                    std::get<1>(run.param).name;
                         });

}  // namespace
