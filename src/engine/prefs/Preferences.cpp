#include "engine/prefs/Preferences.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/DecimalText.h"
#include "engine/core/JsonNesting.h"
#include "engine/prefs/AtomicFileWriter.h"
#include "engine/prefs/PathParts.h"
#include "engine/prefs/PosixFileOps.h"
#include "engine/prefs/SaveLock.h"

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
// long each time (2 ms up to 32 ms, about 60 ms in all), before the file counts as unreadable
// for now: it is then left where it is, since nothing says its contents are bad.
constexpr int kReadAttempts = 6;
constexpr int kFirstRetryMilliseconds = 2;
// The store is two levels deep; deeper files are refused before anything walks them.
constexpr int kMaxNesting = 8;
// Bounds the symlinks followed to the real file, as the kernel does (ELOOP).
constexpr int kMaxSymlinkHops = 40;
// A value quoted in a warning is cut to this many characters.
constexpr std::size_t kMaxQuotedValue = 40;
// A warning names this many of the entries a file had to leave out and counts the rest, so a
// file of a million broken entries makes one line of bounded length.
constexpr std::size_t kMaxNamedProblems = 10;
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

enum class ReadOutcome { Missing, Read, Unreadable, Transient, NotAFile, TooLarge };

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
    int errorCode = 0;  // the failing call's errno when Unreadable or Transient
};

ReadResult Failed(int errorCode, const std::string& what) {
    return {IsTransient(errorCode) ? ReadOutcome::Transient : ReadOutcome::Unreadable,
            {},
            what + ": " + Describe(errorCode),
            errorCode};
}

std::string TooLargeReason(std::uintmax_t size) {
    return "it is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(kMaxFileBytes) + " a preferences file may have";
}

ReadResult ReadOnce(FileOps& fileOps, const std::string& path) {
    // O_NONBLOCK: a named pipe swapped in after the type check must not hang the game in open.
    const int fd = fileOps.Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd == -ENOENT) {
        return {ReadOutcome::Missing, {}, {}, 0};
    }
    if (fd < 0) {
        return Failed(-fd, "cannot open it");
    }
    // Checked again on the open descriptor: what stands at the path may have been swapped since.
    struct stat info {};
    if (const int rc = fileOps.FileStatus(fd, &info); rc != 0) {
        fileOps.Close(fd);
        return Failed(-rc, "cannot look at it");
    }
    if (!S_ISREG(info.st_mode)) {
        fileOps.Close(fd);
        return {ReadOutcome::NotAFile, {}, "it is not a regular file", 0};
    }
    if (info.st_size > static_cast<off_t>(kMaxFileBytes)) {
        fileOps.Close(fd);
        return {ReadOutcome::TooLarge,
                {},
                TooLargeReason(static_cast<std::uintmax_t>(info.st_size)),
                0};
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
            result = Failed(static_cast<int>(-rc), "cannot read it");
            break;
        }
        if (rc == 0) {
            break;
        }
        interrupted = 0;
        result.bytes.append(chunk.data(), static_cast<std::size_t>(rc));
        // It grew while being read; the cap holds all the same.
        if (result.bytes.size() > kMaxFileBytes) {
            result = {
                ReadOutcome::TooLarge, {}, TooLargeReason(result.bytes.size()) + " (so far)", 0};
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
        fileOps.Sleep(std::chrono::milliseconds(waitMilliseconds));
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

bool DecodeInt(const OrderedJson& value, int* out) {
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

bool DecodeFloat(const OrderedJson& value, float* out) {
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
    if (printed.ec != std::errc()) {
        return static_cast<double>(value);
    }
    const std::optional<double> shortest =
        ParseDecimal(std::string_view(text, static_cast<std::size_t>(printed.ptr - text)));
    if (shortest && std::bit_cast<std::uint32_t>(static_cast<float>(*shortest)) ==
                        std::bit_cast<std::uint32_t>(value)) {
        return *shortest;
    }
    return static_cast<double>(value);  // exact, only longer
}

// A value as a warning quotes it: JSON, cut short.
std::string Shown(const OrderedJson& value) {
    std::string shown = value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    if (shown.size() > kMaxQuotedValue) {
        shown = shown.substr(0, kMaxQuotedValue - 3) + "...";
    }
    return shown;
}

// The file's text as a JSON document, or why it is not one of ours at all: such content is moved
// aside. Anything short of that is read for what it holds (DecodeStore).
struct ParsedFile {
    OrderedJson root;
    std::string refused;  // empty when root holds the document
};

ParsedFile ParseFile(const std::string& bytes) {
    // The parser stops at a NUL as at the end of the text, so whatever follows one would pass
    // unseen; valid JSON never holds a raw NUL byte.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        return {{}, "it holds a NUL byte at offset " + std::to_string(nul)};
    }
    if (JsonNestingDepth(bytes, kMaxNesting) > kMaxNesting) {
        return {
            {},
            "it nests arrays or objects deeper than " + std::to_string(kMaxNesting) + " levels"};
    }
    ParsedFile parsed;
    try {
        parsed.root = OrderedJson::parse(bytes);
    } catch (const OrderedJson::exception& error) {
        return {{}, std::string("it is not valid JSON: ") + error.what()};
    }
    if (!parsed.root.is_object()) {
        return {{}, "its top level is not a JSON object"};
    }
    return parsed;
}

// The version a document declares when it is a whole number of 1 or more; 0 otherwise.
std::int64_t DeclaredVersion(const OrderedJson& root) {
    const auto version = root.find(kVersionMember);
    if (version == root.end() || !version->is_number_integer()) {
        return 0;
    }
    if (version->is_number_unsigned()) {
        const auto number = version->get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                              : static_cast<std::int64_t>(number);
    }
    return std::max<std::int64_t>(version->get<std::int64_t>(), 0);
}

// What a document had to leave out: the first few named, the rest counted.
struct Problems {
    std::vector<std::string> named;
    std::size_t more = 0;

    void Add(std::string problem) {
        if (named.size() < kMaxNamedProblems) {
            named.push_back(std::move(problem));
        } else {
            ++more;
        }
    }
};

// Fills *values with what the document holds for this game. Every entry stands alone: one of the
// wrong type or out of range is left out (and named in *problems) and costs no other key. A key
// in both sections is read from neither, since either type may be the wrong one. A template only
// because the map type is private to Preferences.
template <typename ValueMap>
void DecodeStore(const OrderedJson& root, ValueMap* values, Problems* problems) {
    values->clear();
    const std::int64_t version = DeclaredVersion(root);
    if (version > kFormatVersion) {
        problems->Add("it is version " + std::to_string(version) + ", newer than this game's " +
                      std::to_string(kFormatVersion) +
                      " (read for what this game understands; a save keeps the rest as it is)");
    } else if (version == 0) {
        const auto found = root.find(kVersionMember);
        problems->Add(found == root.end()
                          ? std::string("its \"version\" is missing (read as version 1)")
                          : "its \"version\" is " + Shown(*found) +
                                ", not a whole number of 1 or more (read as version 1)");
    }
    // A newer version is expected to have members of its own; in ours one is likely a typo.
    if (version <= kFormatVersion) {
        for (const auto& [name, member] : root.items()) {
            if (name != kVersionMember && name != kIntsMember && name != kFloatsMember) {
                problems->Add("it has an unknown member " + QuotedKey(name) +
                              " (kept as it is, not read)");
            }
        }
    }
    const auto ints = root.find(kIntsMember);
    const auto floats = root.find(kFloatsMember);
    for (const auto& section : {ints, floats}) {
        if (section != root.end() && !section->is_object()) {
            problems->Add(std::string("its \"") + section.key() +
                          "\" is not an object (none of its keys is read)");
        }
    }
    const bool haveInts = ints != root.end() && ints->is_object();
    const bool haveFloats = floats != root.end() && floats->is_object();
    if (haveInts) {
        for (const auto& [key, value] : ints->items()) {
            if (haveFloats && floats->contains(key)) {
                problems->Add("key " + QuotedKey(key) +
                              " is both an int and a float (neither is read)");
                continue;
            }
            int decoded = 0;
            if (DecodeInt(value, &decoded)) {
                values->emplace(key, decoded);
            } else {
                problems->Add("its \"ints\" entry " + QuotedKey(key) +
                              " is not an int: " + Shown(value) + " (left out)");
            }
        }
    }
    if (haveFloats) {
        for (const auto& [key, value] : floats->items()) {
            if (haveInts && ints->contains(key)) {
                continue;  // named above
            }
            float decoded = 0.0f;
            if (DecodeFloat(value, &decoded)) {
                values->emplace(key, decoded);
            } else {
                problems->Add("its \"floats\" entry " + QuotedKey(key) +
                              " is not a float: " + Shown(value) + " (left out)");
            }
        }
    }
}

// The document to save: base (what is on disk now) with the keys in changed set to their values,
// or taken out where values no longer holds them. Everything else in base stays as it is: its
// members, its version when newer than ours, the entries this game could not read, and the keys
// another store saved that this one did not change. A template for the same reason as above.
template <typename ValueMap, typename KeySet>
OrderedJson MergeStore(OrderedJson base, const ValueMap& values, const KeySet& changed) {
    if (!base.is_object() || base.empty()) {
        base = OrderedJson::object();
        base[kVersionMember] = kFormatVersion;
    }
    if (DeclaredVersion(base) <= kFormatVersion) {
        base[kVersionMember] = kFormatVersion;
    }
    for (const char* section : {kIntsMember, kFloatsMember}) {
        if (!base.contains(section)) {
            base[section] = OrderedJson::object();
        }
    }
    for (const auto& key : changed) {
        const auto found = values.find(key);
        for (const char* section : {kIntsMember, kFloatsMember}) {
            OrderedJson& entries = base[section];
            const bool ints = section == std::string_view(kIntsMember);
            const bool belongsHere =
                found != values.end() && std::holds_alternative<int>(found->second) == ints;
            if (belongsHere) {
                // A section of the wrong kind held no readable key; it makes way for this one.
                if (!entries.is_object()) {
                    entries = OrderedJson::object();
                }
                if (ints) {
                    entries[key] = std::get<int>(found->second);
                } else {
                    entries[key] = EncodeFloat(std::get<float>(found->second));
                }
            } else if (entries.is_object()) {
                entries.erase(key);
            }
        }
    }
    return base;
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
            // Nothing says the contents are bad, so they are neither moved nor replaced: the
            // player's settings are all there at the next launch that can read them.
            unreadable_ = true;
            unreadableCode_ = read.errorCode != 0 ? read.errorCode : EIO;
            unreadableReason_ = read.reason;
            Warn("cannot read the preferences file " + Quoted(path_) + " (" + read.reason +
                 "); it is left as it is, and this launch runs on default settings and saves "
                 "nothing over it");
            return;
        case ReadOutcome::NotAFile:
            Warn(Quoted(path_) + " is not a regular file; starting with no preferences");
            return;
        case ReadOutcome::TooLarge:
            SetAside(read.reason);
            return;
        case ReadOutcome::Read:
            break;
    }
    ParsedFile parsed = ParseFile(read.bytes);
    if (!parsed.refused.empty()) {
        SetAside(parsed.refused);
        return;
    }
    Adopt(parsed.root);
    lastGoodText_ = read.bytes;
}

void Preferences::Adopt(const OrderedJson& root) {
    Problems problems;
    DecodeStore(root, &values_, &problems);
    // A save reads the file again; what was said about it once is not said again.
    bool anyNew = false;
    for (const std::string& problem : problems.named) {
        anyNew = reportedProblems_.insert(problem).second || anyNew;
    }
    if (!anyNew) {
        return;
    }
    std::string message = "read the preferences file " + Quoted(path_) + " in part: ";
    for (std::size_t i = 0; i < problems.named.size(); ++i) {
        message += (i == 0 ? "" : "; ") + problems.named[i];
    }
    if (problems.more > 0) {
        message += "; and " + std::to_string(problems.more) + " more";
    }
    Warn(message + "; " + std::to_string(values_.size()) +
         (values_.size() == 1 ? " key" : " keys") + " loaded");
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
            changed_.insert(key);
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
        changed_.insert(key);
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
            changed_.insert(key);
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
        changed_.insert(key);
    }
}

bool Preferences::Remove(const std::string& key) {
    if (values_.erase(key) == 0) {
        return false;
    }
    changed_.insert(key);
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
    if (changed_.empty()) {
        return {};
    }
    if (unreadable_) {
        // Merging now would put this launch's defaults over the settings that could not be read
        // (a level won from the default level 1 over the player's level 50). The warning of the
        // load said so; it is not repeated on every save.
        return SaveResult::Failure(
            unreadableCode_, "not saved: the preferences file " + Quoted(path_) +
                                 " could not be read when the game started (" + unreadableReason_ +
                                 "), so it is left as it is");
    }

    const SaveLock lock = SaveLock::Acquire(*fileOps_, filePath_);
    if (lock.GetState() == SaveLock::State::kBusy) {
        return fail(lock.ErrorCode(), lock.Error() + ", so " + Quoted(path_) +
                                          " was not saved this time; the next save tries again");
    }

    // Read again under the lock: what another store saved since this one read the file is the
    // base, and only this store's own changes go over it.
    const ReadResult read = ReadWholeFile(*fileOps_, filePath_);
    OrderedJson base = OrderedJson::object();
    std::string refused;
    switch (read.outcome) {
        case ReadOutcome::Missing:
            break;  // removed since (by the player, to start afresh): this store's changes alone
        case ReadOutcome::Unreadable:
        case ReadOutcome::Transient:
            return fail(read.errorCode != 0 ? read.errorCode : EIO,
                        "cannot read " + Quoted(path_) + " again before saving over it (" +
                            read.reason + "), so it is not replaced");
        case ReadOutcome::NotAFile:
            return fail(EINVAL, Quoted(path_) + " is not a regular file, so it is not replaced");
        case ReadOutcome::TooLarge:
            refused = read.reason;
            break;
        case ReadOutcome::Read: {
            ParsedFile parsed = ParseFile(read.bytes);
            refused = parsed.refused;
            base = std::move(parsed.root);
            break;
        }
    }
    if (!refused.empty()) {
        // Spoiled since it was read: kept aside like a spoiled file at launch, and the save
        // builds on the last version read whole instead.
        const AsideResult aside = MoveAside();
        if (aside.errorCode != 0) {
            return fail(aside.errorCode,
                        "the preferences file " + Quoted(path_) + " has become unreadable (" +
                            refused + ") and cannot be moved aside (" + Describe(aside.errorCode) +
                            "), so it is not replaced");
        }
        Warn("the preferences file " + Quoted(path_) +
             " has become unreadable since it was read (" + refused + "); moved it to " +
             Quoted(aside.path) + " and saving over what was last read of it");
        base = lastGoodText_.empty() ? OrderedJson::object() : ParseFile(lastGoodText_).root;
    }

    const OrderedJson merged = MergeStore(std::move(base), values_, changed_);
    std::string bytes;
    try {
        bytes = merged.dump(2) + "\n";
        // What this game reads it must never write too large to read: a bulky file of a newer
        // version's members goes without the indentation, and beyond that is refused.
        if (bytes.size() > kMaxFileBytes) {
            bytes = merged.dump() + "\n";
        }
    } catch (const OrderedJson::exception& error) {
        return fail(EINVAL, std::string("cannot encode the store as JSON: ") + error.what());
    }
    if (bytes.size() > kMaxFileBytes) {
        return fail(EFBIG, "the store would take " + std::to_string(bytes.size()) +
                               " bytes, more than the " + std::to_string(kMaxFileBytes) +
                               " a preferences file may have, so " + Quoted(path_) +
                               " is not replaced");
    }

    AtomicFileWriter writer(*fileOps_);
    SaveResult result = writer.Write(filePath_, bytes);
    if (!result.ok) {
        return fail(result.errorCode, result.error);
    }
    // Said only now: when the save failed (a missing or read-only folder fails the lock too) the
    // failure says all there is to say.
    if (lock.GetState() == SaveLock::State::kUnavailable && !lockWarned_) {
        lockWarned_ = true;
        Warn(lock.Error() + "; saved " + Quoted(path_) +
             " without the lock, so another instance of the game saving at the same moment could "
             "lose its changes (said once)");
    }
    // From here reads see the file as saved, other stores' keys included.
    Adopt(merged);
    lastGoodText_ = std::move(bytes);
    changed_.clear();
    return result;
}

}  // namespace engine
