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
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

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

void LogToStderr(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

enum class ReadOutcome { kMissing, kRead, kUnreadable };

ReadOutcome ReadWholeFile(FileOps& fileOps, const std::string& path, std::string* bytes,
                          std::string* reason) {
    const int fd = fileOps.Open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd == -ENOENT) {
        return ReadOutcome::kMissing;
    }
    if (fd < 0) {
        *reason = "cannot open it: " + Describe(-fd);
        return ReadOutcome::kUnreadable;
    }
    bytes->clear();
    std::vector<char> chunk(kReadChunkBytes);
    int interrupted = 0;
    ReadOutcome outcome = ReadOutcome::kRead;
    while (true) {
        const ssize_t rc = fileOps.Read(fd, chunk.data(), chunk.size());
        if (rc == -EINTR && ++interrupted < kMaxInterruptedReads) {
            continue;
        }
        if (rc < 0) {
            *reason = "cannot read it: " + Describe(static_cast<int>(-rc));
            outcome = ReadOutcome::kUnreadable;
            break;
        }
        if (rc == 0) {
            break;
        }
        interrupted = 0;
        bytes->append(chunk.data(), static_cast<std::size_t>(rc));
        if (bytes->size() > kMaxFileBytes) {
            *reason = "it is larger than " + std::to_string(kMaxFileBytes) + " bytes";
            outcome = ReadOutcome::kUnreadable;
            break;
        }
    }
    fileOps.Close(fd);  // read-only: a failing close loses nothing
    return outcome;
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

// Fills *values from the file's text, or returns false with *reason. A template only because the
// map type is private to Preferences.
template <typename ValueMap>
bool ParseStore(const std::string& bytes, ValueMap* values, std::string* reason) {
    Json root;
    try {
        root = Json::parse(bytes);
    } catch (const Json::exception& error) {
        *reason = std::string("it is not valid JSON: ") + error.what();
        return false;
    }
    if (!root.is_object()) {
        *reason = "its top level is not a JSON object";
        return false;
    }
    for (const auto& [name, member] : root.items()) {
        if (name != kVersionMember && name != kIntsMember && name != kFloatsMember) {
            *reason = "it has an unknown member " + QuotedKey(name);
            return false;
        }
    }
    const auto version = root.find(kVersionMember);
    int versionNumber = 0;
    if (version == root.end() || !DecodeInt(*version, &versionNumber) ||
        versionNumber != kFormatVersion) {
        *reason = "its \"version\" is not " + std::to_string(kFormatVersion);
        return false;
    }
    for (const char* section : {kIntsMember, kFloatsMember}) {
        const auto entries = root.find(section);
        if (entries == root.end()) {
            continue;
        }
        if (!entries->is_object()) {
            *reason = std::string("its \"") + section + "\" is not an object";
            return false;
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
                *reason = std::string("its \"") + section + "\" entry " + QuotedKey(key) +
                          " is not " + (ints ? "an int" : "a float") + ": " + value.dump();
                return false;
            }
            if (!values->emplace(key, decoded).second) {
                *reason = "key " + QuotedKey(key) + " is both an int and a float";
                return false;
            }
        }
    }
    return true;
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

bool HomeFolder(std::string* home, std::string* error) {
    if (const char* fromEnv = std::getenv("HOME"); IsAbsolute(fromEnv)) {
        *home = fromEnv;
        return true;
    }
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && IsAbsolute(found->pw_dir)) {
        *home = found->pw_dir;
        return true;
    }
    *error =
        "cannot find the home folder: HOME is not an absolute path and the user database "
        "has no home for this user";
    return false;
}

// mkdir -p: each missing folder on the way is created with mode 0700, as XDG asks.
bool MakeFolders(const std::string& folder, std::string* error) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            *error = "cannot create folder " + Quoted(prefix) + ": " + Describe(errno);
            return false;
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *error = Quoted(folder) + " is not a folder";
        return false;
    }
    return true;
}

// The per-user data folder, ending in '/'.
bool UserDataFolder(std::string* folder, std::string* error) {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const bool sdlIsRight = !kXdgPlatform || IsAbsolute(xdgDataHome) ||
                            (xdgDataHome == nullptr && IsAbsolute(std::getenv("HOME")));
    if (sdlIsRight) {
        char* sdlFolder = SDL_GetPrefPath(kOrganization, kApplication);
        if (sdlFolder == nullptr) {
            *error = std::string("SDL_GetPrefPath failed: ") + SDL_GetError();
            return false;
        }
        *folder = sdlFolder;
        SDL_free(sdlFolder);
        if (folder->empty() || folder->back() != '/') {
            *folder += '/';
        }
        return true;
    }
    // SDL 2.26 would use an empty or relative XDG_DATA_HOME (or HOME) as it is, making files in
    // the working folder or at the root; the XDG rule is to fall back to $HOME/.local/share.
    std::string home;
    if (!HomeFolder(&home, error)) {
        return false;
    }
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    const std::string dataHome = (home == "/" ? "" : home) + "/.local/share";
    *folder = dataHome + "/" + kOrganization + "/" + kApplication + "/";
    return MakeFolders(*folder, error);
}

}  // namespace

Preferences::Preferences(std::string path, LogSink log, std::shared_ptr<FileOps> fileOps)
    : path_(std::move(path)), log_(std::move(log)), fileOps_(std::move(fileOps)) {
    if (!log_) {
        log_ = LogToStderr;
    }
    if (!fileOps_) {
        fileOps_ = PosixFileOps::Shared();
    }
}

Preferences Preferences::Open(const std::string& path, LogSink log,
                              std::shared_ptr<FileOps> fileOps) {
    Preferences preferences(path, std::move(log), std::move(fileOps));
    preferences.Load();
    return preferences;
}

std::string Preferences::DefaultPath(std::string* error) {
    std::string folder;
    std::string reason;
    if (!UserDataFolder(&folder, &reason)) {
        if (error != nullptr) {
            *error = "cannot find the preferences folder: " + reason;
        }
        return {};
    }
    return folder + kFileName;
}

void Preferences::Warn(const std::string& message) const {
    log_("preferences: " + message);
}

void Preferences::Load() {
    const PathParts parts = PathParts::Split(path_);
    if (parts.fileName.empty()) {
        Warn(Quoted(path_) + " does not name a file; starting with no preferences");
        return;
    }
    AtomicFileWriter writer(*fileOps_);
    if (!writer.RemoveLeftovers(path_, [this](const std::string& m) { Warn(m); })) {
        Warn("the folder " + Quoted(parts.folder) + " of " + Quoted(path_) +
             " does not exist; starting with no preferences, and saving will fail until it is "
             "created");
        return;
    }
    std::string bytes;
    std::string reason;
    switch (ReadWholeFile(*fileOps_, path_, &bytes, &reason)) {
        case ReadOutcome::kMissing:
            return;
        case ReadOutcome::kUnreadable:
            SetAside(reason);
            return;
        case ReadOutcome::kRead:
            break;
    }
    ValueMap loaded;
    if (!ParseStore(bytes, &loaded, &reason)) {
        SetAside(reason);
        return;
    }
    values_ = std::move(loaded);
}

int Preferences::MoveAside(std::string* asidePath) {
    const std::string base = path_ + ".corrupt-" + UtcStamp();
    for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        const int rc = fileOps_->RenameNoReplace(path_, candidate);
        if (rc == 0) {
            *asidePath = candidate;
            return 0;
        }
        if (rc != -EEXIST) {
            return rc;
        }
    }
    return -EEXIST;
}

void Preferences::SetAside(const std::string& reason) {
    std::string asidePath;
    if (const int rc = MoveAside(&asidePath); rc != 0) {
        asidePending_ = true;
        Warn("the preferences file " + Quoted(path_) + " is unreadable (" + reason +
             ") and cannot be moved aside to " + Quoted(path_ + ".corrupt-*") + ": " +
             Describe(-rc) +
             "; starting with no preferences, and it will not be replaced until it "
             "can be moved aside");
        return;
    }
    Warn("the preferences file " + Quoted(path_) + " is unreadable (" + reason + "); moved it to " +
         Quoted(asidePath) + " and starting with no preferences");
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
        return ValueType::kAbsent;
    }
    return std::holds_alternative<int>(found->second) ? ValueType::kInt : ValueType::kFloat;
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
    if (asidePending_) {
        std::string asidePath;
        if (const int rc = MoveAside(&asidePath); rc != 0) {
            return fail(-rc, "the unreadable file " + Quoted(path_) +
                                 " is still in place and cannot be moved aside (" + Describe(-rc) +
                                 "), so it is not replaced");
        }
        asidePending_ = false;
        Warn("moved the unreadable preferences file " + Quoted(path_) + " to " + Quoted(asidePath));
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
    SaveResult result = writer.Write(path_, bytes);
    if (!result.ok) {
        return fail(result.errorCode, result.error);
    }
    dirty_ = false;
    return result;
}

}  // namespace engine
