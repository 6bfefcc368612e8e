#pragma once

#include "engine/prefs/FileOps.h"

#include <memory>
#include <string>

namespace engine {

/// The browser's lasting storage for the preference store. A browser page's files live in memory
/// and are gone on reload; the page (web/glimmerfield.js) mounts IndexedDB at Folder() and loads
/// it before main runs, and every change the store makes there is pushed back to IndexedDB.
///
/// A push is asynchronous: pushes asked for while one is under way are made as one more after it.
/// A push that fails is reported on the browser console by the page. Outside a browser nothing is
/// mounted and pushes do nothing.
class BrowserStorage {
public:
    /// The folder kept in IndexedDB ("/prefs").
    static std::string Folder();
    /// True when the page mounted and loaded the folder; false outside a browser and where
    /// IndexedDB is refused (a private window of some browsers): progress then lasts until the
    /// page closes.
    static bool Kept();
    /// File calls on the real (in-memory) file system that push the folder to IndexedDB after
    /// each call that changes it (a rename, a removal, a synced write).
    static std::shared_ptr<FileOps> Files();
    /// Pushes the folder to IndexedDB now.
    static void Push();
};

}  // namespace engine
