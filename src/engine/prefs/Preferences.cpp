#include "engine/prefs/Preferences.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/core/JsonNesting.h"
#include "engine/prefs/AtomicFileWriter.h"
#include "engine/prefs/PathParts.h"
#include "engine/prefs/PosixFileOps.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
constexpr const char* kVersionMember = "version";
constexpr const char* kIntsMember = "ints";
constexpr const char* kFloatsMember = "floats";
constexpr const char* kInfText = "inf";
constexpr const char* kNegInfText = "-inf";
constexpr const char* kNanText = "nan";
// Preferences are a few kilobytes; a file far larger is not ours and is not read into memory.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr int kMaxInterruptedReads = 64;
// A passing glitch (EIO, EAGAIN, EMFILE, ENOMEM ...) is retried this many times, waiting twice as
// long each time (2 ms up to 32 ms, about 60 ms in all), before the file counts as unreadable.
constexpr int kReadAttempts = 6;
constexpr int kFirstRetryMilliseconds = 2;
// The store is two levels deep; deeper files are refused before anything walks them.
constexpr int kMaxNesting = 8;
// Bounds the symlinks followed to the real file, as the kernel does (ELOOP).
constexpr int kMaxSymlinkHops = 40;
// A value quoted in a warning is cut to this many characters.
constexpr std::size_t kMaxQuotedValue = 40;
// Bounds the search for a free aside name; each failed try means such a file already exists.
constexpr int kMaxAsideAttempts = 100;
// Doubles from here up round to float infinity, so they are out of a float's range.
constexpr double kFloatOverflowLimit = 0x1.ffffffp+127;
constexpr const char* kOrganization = "Glimmerfield";
constexpr const char* kApplication = "Glimmerfield";
constexpr const char* kFileName = "preferences.json";
constexpr mode_t kFolderMode = 0700;

std::string Describe(int errorCode) {
    return std::generic_category().message(errorCode);
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Keys may hold quotes or newlines; JSON quoting keeps a log line readable and unambiguous.
std::string QuotedKey(const std::string& key) {
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

enum class ReadOutcome { Missing, Read, Unreadable, Transient, NotAFile };

// Errors that say nothing about the file itself: worth another try.
bool IsTransient(int errorCode) {
    return errorCode == EIO || errorCode == EINTR || errorCode == EAGAIN ||
           errorCode == EWOULDBLOCK || errorCode == EMFILE || errorCode == ENFILE ||
           errorCode == ENOMEM;
}

// What reading the file gave: its bytes when Read, otherwise why not.
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Read;
    std::string bytes;
    std::string reason;
};

ReadResult ReadOnce(FileOps& fileOps, const std::string& path) {
    // O_NONBLOCK: a named pipe swapped in after the type check must not hang the game in open.
    const int fd = fileOps.Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd == -ENOENT) {
        return {ReadOutcome::Missing, {}, {}};
    }
    if (fd < 0) {
        return {IsTransient(-fd) ? ReadOutcome::Transient : ReadOutcome::Unreadable,
                {},
                "cannot open it: " + Describe(-fd)};
    }
    // Checked again on the open descriptor: what stands at the path may have been swapped since.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        fileOps.Close(fd);
        return {ReadOutcome::NotAFile, {}, "it is not a regular file"};
    }
    ReadResult result;
    std::vector<char> chunk(kReadChunkBytes);
    int interrupted = 0;
    while (true) {
        const ssize_t rc = fileOps.Read(fd, chunk.data(), chunk.size());
        if (rc == -EINTR && ++interrupted < kMaxInterruptedReads) {
            continue;
        }
        if (rc < 0) {
            const int errorCode = static_cast<int>(-rc);
            result.reason = "cannot read it: " + Describe(errorCode);
            result.outcome =
                IsTransient(errorCode) ? ReadOutcome::Transient : ReadOutcome::Unreadable;
            break;
        }
        if (rc == 0) {
            break;
        }
        interrupted = 0;
        result.bytes.append(chunk.data(), static_cast<std::size_t>(rc));
        if (result.bytes.size() > kMaxFileBytes) {
            result.reason = "it is larger than " + std::to_string(kMaxFileBytes) + " bytes";
            result.outcome = ReadOutcome::Unreadable;
            break;
        }
    }
    fileOps.Close(fd);  // read-only: a failing close loses nothing
    return result;
}

// Reads the whole file, trying again after a passing glitch; Transient is never returned, a
// glitch that outlasts the retries is Unreadable.
ReadResult ReadWholeFile(FileOps& fileOps, const std::string& path) {
    int waitMilliseconds = kFirstRetryMilliseconds;
    for (int attempt = 1;; ++attempt) {
        ReadResult result = ReadOnce(fileOps, path);
        if (result.outcome != ReadOutcome::Transient) {
            return result;
        }
        if (attempt == kReadAttempts) {
            result.outcome = ReadOutcome::Unreadable;
            result.reason += " (" + std::to_string(kReadAttempts) + " tries)";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMilliseconds));
        waitMilliseconds *= 2;
    }
}

// What stands at path once symlinks are followed: the file to read and replace, so that a save
// through a symlink rewrites its target and keeps the link. A dangling link gives the path it
// points to; a loop or an unreadable link gives path itself.
std::string FollowSymlinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size() - 1);
        if (length <= 0) {
            return current;
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        if (next.front() != '/') {
            const std::string folder = PathParts::Split(current).folder;
            next = (folder.back() == '/' ? folder : folder + "/") + next;
        }
        current = next;
    }
    return path;
}

// Names what stands at path when it is neither missing nor a regular file (after symlinks), or
// returns an empty text. Such a thing is never read (a pipe would block), moved or replaced.
std::string NotAFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};
    }
    if (S_ISDIR(info.st_mode)) {
        return "a folder";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return "a device";
    }
    if (S_ISSOCK(info.st_mode)) {
        return "a socket";
    }
    return "not a regular file";
}

bool DecodeInt(const Json& value, int* out) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT_MAX)) {
            return false;
        }
        *out = static_cast<int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) {
            return false;
        }
        *out = static_cast<int>(number);
        return true;
    }
    return false;
}

bool DecodeFloat(const Json& value, float* out) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kInfText) {
            *out = std::numeric_limits<float>::infinity();
        } else if (text == kNegInfText) {
            *out = -std::numeric_limits<float>::infinity();
        } else if (text == kNanText) {
            *out = std::numeric_limits<float>::quiet_NaN();
        } else {
            return false;
        }
        return true;
    }
    // Integers are accepted too, so that a hand-edited "2" means 2.0.
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    if (!(std::fabs(number) < kFloatOverflowLimit)) {
        return false;
    }
    *out = static_cast<float>(number);
    return true;
}

OrderedJson EncodeFloat(float value) {
    if (std::isnan(value)) {
        return kNanText;
    }
    if (std::isinf(value)) {
        return value > 0 ? kInfText : kNegInfText;
    }
    // The shortest decimal that reads back as this float ("0.1" rather than the double
    // 0.10000000149011612), kept only if the double it parses to still converts to the same bits.
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    if (printed.ec == std::errc() &&
        std::from_chars(text, printed.ptr, shortest).ec == std::errc() &&
        std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) ==
            std::bit_cast<std::uint32_t>(value)) {
        return shortest;
    }
    return static_cast<double>(value);  // exact, only longer
}

// Fills *values from the file's text; returns why it cannot, or an empty text when it loaded. A
// template only because the map type is private to Preferences.
template <typename ValueMap>
std::string ParseStore(const std::string& bytes, ValueMap* values) {
    if (JsonNestingDepth(bytes, kMaxNesting) > kMaxNesting) {
        return "it nests arrays or objects deeper than " + std::to_string(kMaxNesting) + " levels";
    }
    Json root;
    try {
        root = Json::parse(bytes);
    } catch (const Json::exception& error) {
        return std::string("it is not valid JSON: ") + error.what();
    }
    if (!root.is_object()) {
        return "its top level is not a JSON object";
    }
    for (const auto& [name, member] : root.items()) {
        if (name != kVersionMember && name != kIntsMember && name != kFloatsMember) {
            return "it has an unknown member " + QuotedKey(name);
        }
    }
    const auto version = root.find(kVersionMember);
    int versionNumber = 0;
    if (version == root.end() || !DecodeInt(*version, &versionNumber) ||
        versionNumber != kFormatVersion) {
        return "its \"version\" is not " + std::to_string(kFormatVersion);
    }
    for (const char* section : {kIntsMember, kFloatsMember}) {
        const auto entries = root.find(section);
        if (entries == root.end()) {
            continue;
        }
        if (!entries->is_object()) {
            return std::string("its \"") + section + "\" is not an object";
        }
        const bool ints = section == kIntsMember;
        for (const auto& [key, value] : entries->items()) {
            typename ValueMap::mapped_type decoded;
            int intValue = 0;
            float floatValue = 0.0f;
            if (ints && DecodeInt(value, &intValue)) {
                decoded = intValue;
            } else if (!ints && DecodeFloat(value, &floatValue)) {
                decoded = floatValue;
            } else {
                std::string shown = value.dump();
                if (shown.size() > kMaxQuotedValue) {
                    shown = shown.substr(0, kMaxQuotedValue - 3) + "...";
                }
                return std::string("its \"") + section + "\" entry " + QuotedKey(key) + " is not " +
                       (ints ? "an int" : "a float") + ": " + shown;
            }
            if (!values->emplace(key, decoded).second) {
                return "key " + QuotedKey(key) + " is both an int and a float";
            }
        }
    }
    return {};
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char text[32] = "unknown-time";
    if (gmtime_r(&now, &utc) != nullptr) {
        std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    }
    return text;
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// XDG base directories only exist where SDL uses them: desktop Unix, not Android or Apple.
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__)
constexpr bool kXdgPlatform = true;
#else
constexpr bool kXdgPlatform = false;
#endif

// A folder that was found or made, or why not: folder is empty exactly when error is not.
struct FolderResult {
    std::string folder;
    std::string error;
};

FolderResult HomeFolder() {
    if (const char* fromEnv = std::getenv("HOME"); IsAbsolute(fromEnv)) {
        return {fromEnv, {}};
    }
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && IsAbsolute(found->pw_dir)) {
        return {found->pw_dir, {}};
    }
    return {{},
            "cannot find the home folder: HOME is not an absolute path and the user database "
            "has no home for this user"};
}

// mkdir -p: each missing folder on the way is created with mode 0700, as XDG asks. Returns why it
// failed, or an empty text.
std::string MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            return "cannot create folder " + Quoted(prefix) + ": " + Describe(errno);
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return Quoted(folder) + " is not a folder";
    }
    return {};
}

// The per-user data folder, ending in '/'.
FolderResult UserDataFolder() {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const bool sdlIsRight = !kXdgPlatform || IsAbsolute(xdgDataHome) ||
                            (xdgDataHome == nullptr && IsAbsolute(std::getenv("HOME")));
    if (sdlIsRight) {
        char* sdlFolder = SDL_GetPrefPath(kOrganization, kApplication);
        if (sdlFolder == nullptr) {
            return {{}, std::string("SDL_GetPrefPath failed: ") + SDL_GetError()};
        }
        std::string folder = sdlFolder;
        SDL_free(sdlFolder);
        if (folder.empty() || folder.back() != '/') {
            folder += '/';
        }
        return {folder, {}};
    }
    // SDL 2.26 would use an empty or relative XDG_DATA_HOME (or HOME) as it is, making files in
    // the working folder or at the root; the XDG rule is to fall back to $HOME/.local/share.
    const FolderResult found = HomeFolder();
    if (found.folder.empty()) {
        return found;
    }
    std::string home = found.folder;
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    const std::string dataHome = (home == "/" ? "" : home) + "/.local/share";
    const std::string folder = dataHome + "/" + kOrganization + "/" + kApplication + "/";
    if (std::string error = MakeFolders(folder); !error.empty()) {
        return {{}, std::move(error)};
    }
    return {folder, {}};
}

}  // namespace

Preferences::Preferences(std::string path, Log* log, std::shared_ptr<FileOps> fileOps)
    : path_(std::move(path)), filePath_(path_), log_(log), fileOps_(std::move(fileOps)) {
    if (log_ == nullptr) {
        ownLog_ = std::make_unique<Log>();
        log_ = ownLog_.get();
    }
    if (!fileOps_) {
        fileOps_ = PosixFileOps::Shared();
    }
}

Preferences Preferences::Open(const std::string& path, Log* log, std::shared_ptr<FileOps> fileOps) {
    Preferences preferences(path, log, std::move(fileOps));
    preferences.Load();
    return preferences;
}

DefaultPathResult Preferences::DefaultPath() {
    const FolderResult found = UserDataFolder();
    if (found.folder.empty()) {
        return {{}, "cannot find the preferences folder: " + found.error};
    }
    return {found.folder + kFileName, {}};
}

void Preferences::Warn(const std::string& message) const {
    log_->Warning("preferences: " + message);
}

void Preferences::Load() {
    const PathParts parts = PathParts::Split(path_);
    if (parts.fileName.empty()) {
        Warn(Quoted(path_) + " does not name a file; starting with no preferences");
        return;
    }
    filePath_ = FollowSymlinks(path_);
    if (const std::string what = NotAFile(filePath_); !what.empty()) {
        Warn(Quoted(path_) + " is " + what +
             ", not a preferences file; starting with no preferences, and saving will fail "
             "until it is removed (it is never moved or replaced)");
        return;
    }
    AtomicFileWriter writer(*fileOps_);
    if (!writer.RemoveLeftovers(filePath_, [this](const std::string& m) { Warn(m); })) {
        Warn("the folder " + Quoted(PathParts::Split(filePath_).folder) + " of " + Quoted(path_) +
             " does not exist; starting with no preferences, and saving will fail until it is "
             "created");
        return;
    }
    const ReadResult read = ReadWholeFile(*fileOps_, filePath_);
    switch (read.outcome) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Unreadable:
        case ReadOutcome::Transient:
            SetAside(read.reason);
            return;
        case ReadOutcome::NotAFile:
            Warn(Quoted(path_) + " is not a regular file; starting with no preferences");
            return;
        case ReadOutcome::Read:
            break;
    }
    ValueMap loaded;
    if (const std::string refused = ParseStore(read.bytes, &loaded); !refused.empty()) {
        SetAside(refused);
        return;
    }
    values_ = std::move(loaded);
}

Preferences::AsideResult Preferences::MoveAside() {
    // Through a symlink the file it names is moved, next to itself; the link stays.
    const std::string base = filePath_ + ".corrupt-" + UtcStamp();
    for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        const int rc = fileOps_->RenameNoReplace(filePath_, candidate);
        if (rc == 0) {
            return {0, candidate};
        }
        if (rc != -EEXIST) {
            return {-rc, {}};
        }
    }
    return {EEXIST, {}};
}

void Preferences::SetAside(const std::string& reason) {
    const AsideResult aside = MoveAside();
    if (aside.errorCode != 0) {
        asidePending_ = true;
        Warn("the preferences file " + Quoted(path_) + " is unreadable (" + reason +
             ") and cannot be moved aside to " + Quoted(filePath_ + ".corrupt-*") + ": " +
             Describe(aside.errorCode) +
             "; starting with no preferences, and it will not be replaced until it "
             "can be moved aside");
        return;
    }
    Warn("the preferences file " + Quoted(path_) + " is unreadable (" + reason + "); moved it to " +
         Quoted(aside.path) + " and starting with no preferences");
}

void Preferences::ReportMismatch(const char* call, const std::string& key,
                                 const char* heldType) const {
    if (!reportedMismatches_.insert(std::string(call) + ' ' + key).second) {
        return;
    }
    Warn(std::string(call) + "(" + QuotedKey(key) + "): the key holds " + heldType +
         ", so the call is a type mismatch and was answered without converting (reported once)");
}

bool Preferences::AcceptNewKey(const char* call, const std::string& key) const {
    try {
        (void)Json(key).dump();  // nlohmann refuses invalid UTF-8 here, as it would at Save
        return true;
    } catch (const Json::exception&) {
        Warn(std::string(call) + "(" + QuotedKey(key) +
             "): the key is not valid UTF-8 and was not stored");
        return false;
    }
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.contains(key);
}

Preferences::ValueType Preferences::TypeOf(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return ValueType::Absent;
    }
    return std::holds_alternative<int>(found->second) ? ValueType::Int : ValueType::Float;
}

int Preferences::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return 0;
    }
    if (const int* value = std::get_if<int>(&found->second)) {
        return *value;
    }
    ReportMismatch("GetInt", key, "a float");
    return 0;
}

float Preferences::GetFloat(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return 0.0f;
    }
    if (const float* value = std::get_if<float>(&found->second)) {
        return *value;
    }
    ReportMismatch("GetFloat", key, "an int");
    return 0.0f;
}

void Preferences::SetInt(const std::string& key, int value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        if (AcceptNewKey("SetInt", key)) {
            values_.emplace(key, value);
            dirty_ = true;
        }
        return;
    }
    int* held = std::get_if<int>(&found->second);
    if (held == nullptr) {
        ReportMismatch("SetInt", key, "a float");
        return;
    }
    if (*held != value) {
        *held = value;
        dirty_ = true;
    }
}

void Preferences::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        value = std::numeric_limits<float>::quiet_NaN();
    }
    const auto found = values_.find(key);
    if (found == values_.end()) {
        if (AcceptNewKey("SetFloat", key)) {
            values_.emplace(key, value);
            dirty_ = true;
        }
        return;
    }
    float* held = std::get_if<float>(&found->second);
    if (held == nullptr) {
        ReportMismatch("SetFloat", key, "an int");
        return;
    }
    // Bits, not ==: -0.0 must replace 0.0, and NaN must compare equal to itself.
    if (std::bit_cast<std::uint32_t>(*held) != std::bit_cast<std::uint32_t>(value)) {
        *held = value;
        dirty_ = true;
    }
}

bool Preferences::Remove(const std::string& key) {
    if (values_.erase(key) == 0) {
        return false;
    }
    dirty_ = true;
    return true;
}

SaveResult Preferences::Save() {
    auto fail = [this](int errorCode, const std::string& error) {
        Warn("save failed: " + error);
        return SaveResult::Failure(errorCode, error);
    };
    if (PathParts::Split(path_).fileName.empty()) {
        return fail(EINVAL, Quoted(path_) + " does not name a file");
    }
    // Looked up again: the link or what it names may have changed since the load.
    filePath_ = FollowSymlinks(path_);
    if (const std::string what = NotAFile(filePath_); !what.empty()) {
        return fail(what == "a folder" ? EISDIR : EINVAL,
                    Quoted(path_) + " is " + what + ", so it is not replaced");
    }
    if (asidePending_) {
        const AsideResult aside = MoveAside();
        if (aside.errorCode != 0) {
            return fail(aside.errorCode, "the unreadable file " + Quoted(path_) +
                                             " is still in place and cannot be moved aside (" +
                                             Describe(aside.errorCode) +
                                             "), so it is not replaced");
        }
        asidePending_ = false;
        Warn("moved the unreadable preferences file " + Quoted(path_) + " to " +
             Quoted(aside.path));
    }
    if (!dirty_) {
        return {};
    }

    OrderedJson ints = OrderedJson::object();
    OrderedJson floats = OrderedJson::object();
    for (const auto& [key, value] : values_) {
        if (const int* intValue = std::get_if<int>(&value)) {
            ints[key] = *intValue;
        } else {
            floats[key] = EncodeFloat(std::get<float>(value));
        }
    }
    OrderedJson root;
    root[kVersionMember] = kFormatVersion;
    root[kIntsMember] = std::move(ints);
    root[kFloatsMember] = std::move(floats);
    std::string bytes;
    try {
        bytes = root.dump(2) + "\n";
    } catch (const OrderedJson::exception& error) {
        return fail(EINVAL, std::string("cannot encode the store as JSON: ") + error.what());
    }

    AtomicFileWriter writer(*fileOps_);
    SaveResult result = writer.Write(filePath_, bytes);
    if (!result.ok) {
        return fail(result.errorCode, result.error);
    }
    dirty_ = false;
    return result;
}

}  // namespace engine
