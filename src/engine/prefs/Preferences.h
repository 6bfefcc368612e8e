#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/FileOps.h"
#include "engine/prefs/SaveResult.h"

namespace engine {

/// Where the preferences live by default; an empty path means there is no such place.
struct DefaultPathResult {
    std::string path;   ///< The file's path, or empty.
    std::string error;  ///< Why there is no path; empty when there is one.
};

/// Persistent key-value store of int and float preferences, kept in one JSON file.
///
/// Each key has the type it was first written with, for good: reading it as the other type, or
/// writing it with the other type, is a mismatch that yields 0 (reads) or is ignored (writes) and
/// is logged once per key and call, because converting would hide a bug in the caller. Keys are
/// never deleted. Writes are visible to reads at once; Save makes them durable.
///
/// File format (version 1), one object per type so each key's type is explicit:
///   {"version": 1, "ints": {"currLevel": 3}, "floats": {"JoystickXPos": 1.5, "x": "inf"}}
/// Floats are written with the fewest digits that read back to the same bits; +/-infinity and NaN,
/// which JSON numbers cannot express, are the strings "inf", "-inf" and "nan".
///
/// Not thread-safe: use one instance from one thread. Save is not async-signal-safe; on SIGTERM,
/// call it from normal code after the handler has set a flag.
class Preferences {
public:
    /// The type a key holds.
    enum class ValueType { Absent, Int, Float };

    /// Loads the store saved at path (used as given: a relative path is relative to the working
    /// folder, and a missing folder is not created; Save then reports it). A missing file is a
    /// first launch: no keys, no warning. An unreadable or corrupt file is renamed to
    /// "<path>.corrupt-<UTC time>[-N]" (never replacing an earlier one), a warning names both
    /// paths, and the store starts empty; if it cannot be moved, Save refuses to replace it.
    /// A passing glitch while opening or reading (EIO, EINTR, EAGAIN, EMFILE, ENFILE, ENOMEM) is
    /// retried for about 60 ms first. A folder, named pipe, device or socket at path is never
    /// opened, moved or replaced: a warning names it, the store starts empty and Save fails. A
    /// symlink is followed: its target is read, moved aside and saved to, and the link stays.
    /// Leftover temporary files of an interrupted save are deleted unread. Warnings go to log, at
    /// the warning level; without one, to a log of the store's own that echoes them to standard
    /// error. log must outlive the store. fileOps performs all file access (default: the real
    /// file system).
    static Preferences Open(const std::string& path, Log* log = nullptr,
                            std::shared_ptr<FileOps> fileOps = {});

    /// "<user data folder>/preferences.json", where the folder is SDL_GetPrefPath's for
    /// Glimmerfield, created (mode 0700) if missing. An unset, empty or relative XDG_DATA_HOME
    /// means $HOME/.local/share. The path is empty, and the error says why, when there is no home
    /// folder or the folder cannot be created.
    static DefaultPathResult DefaultPath();

    /// Moves the store; the moved-from object may only be assigned to or destroyed.
    Preferences(Preferences&&) noexcept = default;
    /// Moves the store; the moved-from object may only be assigned to or destroyed.
    Preferences& operator=(Preferences&&) noexcept = default;
    /// Not copyable: two copies saving to one file would overwrite each other's keys.
    Preferences(const Preferences&) = delete;
    /// Not copyable, as above.
    Preferences& operator=(const Preferences&) = delete;
    /// Does not save: unsaved changes are lost, so call Save first.
    ~Preferences() = default;

    /// The file this store loads from and saves to, as given to Open.
    const std::string& Path() const { return path_; }

    /// How many keys hold a value (0 after a first launch or a corrupt file).
    std::size_t KeyCount() const { return values_.size(); }
    /// True when key holds a value of either type.
    bool HasKey(const std::string& key) const;
    /// The type key holds; Absent when it holds none.
    ValueType TypeOf(const std::string& key) const;
    /// The int at key; 0 when absent or when key holds a float (a logged mismatch).
    int GetInt(const std::string& key) const;
    /// The float at key, bit for bit as set; 0 when absent or when key holds an int (logged).
    float GetFloat(const std::string& key) const;

    /// Stores value at key (any valid UTF-8 string); ignored and logged if key holds a float or is
    /// not valid UTF-8.
    void SetInt(const std::string& key, int value);
    /// Stores value at key; NaN is stored as the quiet NaN since only that one survives the file.
    /// Ignored and logged if key holds an int or is not valid UTF-8.
    void SetFloat(const std::string& key, float value);

    /// Removes key and its value, whichever type it held; false when it held none. Lets a caller
    /// replace a value of the wrong type (a hand-edited file) that SetInt or SetFloat refuse.
    bool Remove(const std::string& key);

    /// Writes the whole store to Path() atomically (temporary file, fsync, rename, folder fsync).
    /// Does nothing and succeeds when nothing changed since the last successful save. On failure
    /// the reason is returned and logged, the values stay in memory and a later Save retries.
    [[nodiscard]] SaveResult Save();

private:
    using Value = std::variant<int, float>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    Preferences(std::string path, Log* log, std::shared_ptr<FileOps> fileOps);

    void Load();
    // Renames the unreadable file out of the way; reason says what was wrong with it.
    void SetAside(const std::string& reason);
    // Where the unreadable file went, or the errno that kept it in place.
    struct AsideResult {
        int errorCode = 0;  // 0 when moved
        std::string path;   // the aside name when moved
    };
    // Tries the aside names in turn.
    AsideResult MoveAside();
    // Logs a typed mismatch the first time call meets it at key.
    void ReportMismatch(const char* call, const std::string& key, const char* heldType) const;
    bool AcceptNewKey(const char* call, const std::string& key) const;
    void Warn(const std::string& message) const;

    std::string path_;
    std::string filePath_;  // path_ with its symlinks followed: the file read, moved and replaced
    Log* log_ = nullptr;
    std::unique_ptr<Log> ownLog_;  // the log used when Open was given none
    std::shared_ptr<FileOps> fileOps_;
    ValueMap values_;
    bool dirty_ = false;         // values_ differs from what the last successful save wrote
    bool asidePending_ = false;  // an unreadable file is still at path_ and must not be replaced
    mutable std::set<std::string> reportedMismatches_;
};

}  // namespace engine
