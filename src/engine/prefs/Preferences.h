#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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
/// never deleted but by Remove. Writes are visible to reads at once; Save makes them durable.
///
/// File format (version 1), one object per type so each key's type is explicit:
///   {"version": 1, "ints": {"currLevel": 3}, "floats": {"JoystickXPos": 1.5, "x": "inf"}}
/// Floats are written with the fewest digits that read back to the same bits; +/-infinity and NaN,
/// which JSON numbers cannot express, are the strings "inf", "-inf" and "nan". A later version may
/// add members; it keeps "ints" and "floats" as they are, so each version reads the others' files.
///
/// Reading takes what it can. An entry of the wrong type or out of range (an "ints" entry of 5.0,
/// "0" or 3000000000; a "floats" entry of 1e39), a key in both sections, a section that is not an
/// object: each costs only itself. Unknown members, a missing or odd "version" and a newer version
/// cost nothing. All of it is named in one warning (the first 10, then a count). Only text that is
/// no JSON object at all is moved aside (see Open), and only a file that cannot be read is left
/// alone unread.
///
/// Saving merges, so that two instances of the game on one file (two windows, a second launch)
/// lose nothing of each other's. A save takes an advisory lock ("<file>.lock", SaveLock), reads
/// the file again and writes it back with the keys this store changed since it was opened or last
/// saved: each set to this store's value, or taken out if Removed here. Every other key keeps the
/// value on disk, whoever saved it, and so do the members, the newer version number and the
/// unreadable entries of a file this game does not fully understand: nothing is overwritten
/// blindly. So for one key the store that saved it last wins, and a key one store never changed
/// never reverts another's save. A write of the value the store already holds is no change. After
/// a save the store reads as the file now stands, other stores' keys included; between saves it
/// does not look at the disk. The lock is waited for about 2 s; a store that keeps it longer
/// makes the save fail, and a later Save retries. Where the file system has no locks the save goes
/// ahead without one (warned once): the merge still keeps keys saved before this store's read.
///
/// Not thread-safe: use one instance from one thread. Save is not async-signal-safe; on SIGTERM,
/// call it from normal code after the handler has set a flag.
class Preferences {
public:
    /// The type a key holds.
    enum class ValueType { Absent, Int, Float };

    /// Loads the store saved at path (used as given: a relative path is relative to the working
    /// folder, and a missing folder is not created; Save then reports it). The file is opened
    /// non-blocking, must be a regular file, and is refused past 4 MiB (its size named).
    ///  - A missing file is a first launch: no keys, no warning.
    ///  - A file that cannot be opened or read (no permission, an I/O error, a network home that
    ///    keeps stalling) is left exactly as it is: after retrying a passing glitch (EIO, EINTR,
    ///    EAGAIN, EMFILE, ENFILE, ENOMEM) for about 60 ms, one warning names the file and the
    ///    error, the store starts empty, and every Save of this store refuses to write over the
    ///    file it could not read (without a further warning).
    ///  - A file that is no JSON object (not JSON, a NUL byte anywhere, text after the object,
    ///    nested deeper than 8, an array) or too large is renamed to
    ///    "<path>.corrupt-<UTC time>[-N]" (never replacing an earlier one), a warning names both
    ///    paths, and the store starts empty; if it cannot be moved, Save refuses to replace it.
    ///  - Anything less is read in part, as the class comment says.
    /// A folder, named pipe, device or socket at path is never opened, moved or replaced: a
    /// warning names it, the store starts empty and Save fails. A symlink is followed: its target
    /// is read, moved aside and saved to, and the link stays. Stale temporary files of an
    /// interrupted save are deleted unread (AtomicFileWriter::RemoveLeftovers); another instance's
    /// save in progress is left alone. Warnings go to log, at the warning level; without one, to a
    /// log of the store's own that echoes them to standard error. log must outlive the store.
    /// fileOps performs all file access (default: the real file system).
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

    /// Merges this store's changes into the file at Path() (see the class comment) and writes it
    /// atomically (temporary file, fsync, rename, folder fsync), keeping the file's permissions.
    /// Does nothing and succeeds when nothing changed since the last successful save. The file is
    /// not replaced when it cannot be read now (or could not be at Open), when the lock stays
    /// taken, or when it is not a regular file; a file spoiled since it was read is moved aside
    /// first, as at Open, and the save builds on what was last read of it. On failure the reason
    /// is returned and logged (but for the file unreadable at Open, which Open logged), the values
    /// stay in memory and a later Save retries.
    [[nodiscard]] SaveResult Save();

private:
    using Value = std::variant<int, float>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    Preferences(std::string path, Log* log, std::shared_ptr<FileOps> fileOps);

    void Load();
    // Takes the keys of a document read or saved as the store's values, and warns of what it had
    // to leave out unless that was said before.
    void Adopt(const nlohmann::ordered_json& root);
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
    // Keys set or removed since the load or the last successful save: what a save writes over
    // the file's current contents. Empty when there is nothing to save.
    std::set<std::string, std::less<>> changed_;
    std::string lastGoodText_;   // the file as last read whole or saved; a save's fallback base
    bool asidePending_ = false;  // an unreadable file is still at path_ and must not be replaced
    bool unreadable_ = false;    // the file could not be read at Open: it is never written over
    int unreadableCode_ = 0;     // the errno that kept it from being read
    std::string unreadableReason_;
    bool lockWarned_ = false;                 // the lock was found unavailable and that was said
    std::set<std::string> reportedProblems_;  // what Adopt has said about the file's contents
    mutable std::set<std::string> reportedMismatches_;
};

}  // namespace engine
