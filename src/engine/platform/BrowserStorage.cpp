/*
 * Wraps the POSIX file calls so that changes the preference store makes also reach the browser's
 * lasting storage. Files hands out a wrapper that passes each call to the real file system and,
 * when a sync, rename or removal succeeds, asks the page for a push. Kept and Push reach the same
 * page object directly, and outside Emscripten both end in stubs.
 */
#include "engine/platform/BrowserStorage.h"

#include "engine/prefs/PosixFileOps.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
// The page's functions; absent when the game runs in a page of another make.
EM_JS(int, BrowserStorageKept, (),
      { return Module.glimmerfieldStorage && Module.glimmerfieldStorage.kept ? 1 : 0; });
EM_JS(void, BrowserStoragePush, (), {
    if (Module.glimmerfieldStorage) {
        Module.glimmerfieldStorage.push();
    }
});
#else
int BrowserStorageKept() {
    return 0;
}
void BrowserStoragePush() {}
#endif

// Forwards every call to the real file system; the calls that change what is stored push it.
class PushingFileOps final : public FileOps {
public:
    int Open(const std::string& path, int flags, mode_t mode) override {
        return real_->Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return real_->Read(fd, buffer, size);
    }
    // Asks for no push: written bytes go out with the push of the Fsync or Rename that follows, so
    // a file written in many pieces does not cause one push per piece.
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return real_->Write(fd, data, size);
    }
    int Fsync(int fd) override { return Pushed(real_->Fsync(fd)); }
    int Close(int fd) override { return real_->Close(fd); }
    int Rename(const std::string& from, const std::string& to) override {
        return Pushed(real_->Rename(from, to));
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        return Pushed(real_->RenameNoReplace(from, to));
    }
    int Unlink(const std::string& path) override { return Pushed(real_->Unlink(path)); }
    int ListFolder(const std::string& folder, std::vector<std::string>* names) override {
        return real_->ListFolder(folder, names);
    }
    int Status(const std::string& path, struct stat* info) override {
        return real_->Status(path, info);
    }
    int FileStatus(int fd, struct stat* info) override { return real_->FileStatus(fd, info); }
    // A mode change alone is not pushed; in AtomicFileWriter::Write the rename after it does that.
    int ChangeMode(int fd, mode_t mode) override { return real_->ChangeMode(fd, mode); }
    int TryLock(int fd) override { return real_->TryLock(fd); }
    void Sleep(std::chrono::milliseconds duration) override { real_->Sleep(duration); }

private:
    // Pushes only on 0, so a rename refused with -EEXIST asks for nothing. The caller gets rc
    // unchanged: 0 tells that the file call succeeded, not that the push has finished.
    static int Pushed(int rc) {
        if (rc == 0) {
            BrowserStoragePush();
        }
        return rc;
    }

    std::shared_ptr<engine::FileOps> real_ = PosixFileOps::Shared();
};

}  // namespace

std::string BrowserStorage::Folder() {
    return "/prefs";
}

bool BrowserStorage::Kept() {
    return BrowserStorageKept() != 0;
}

std::shared_ptr<FileOps> BrowserStorage::Files() {
    return std::make_shared<PushingFileOps>();
}

void BrowserStorage::Push() {
    BrowserStoragePush();
}

}  // namespace engine
