#include "engine/prefs/PosixFileOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace engine {

namespace {

// Turns the POSIX "-1 and errno" convention into a negative errno value.
int Result(int rc) {
    return rc == -1 ? -errno : rc;
}

ssize_t SizeResult(ssize_t rc) {
    return rc == -1 ? -static_cast<ssize_t>(errno) : rc;
}

}  // namespace

std::shared_ptr<FileOps> PosixFileOps::Shared() {
    static const std::shared_ptr<FileOps> instance = std::make_shared<PosixFileOps>();
    return instance;
}

int PosixFileOps::Open(const std::string& path, int flags, mode_t mode) {
    return Result(::open(path.c_str(), flags, mode));
}

ssize_t PosixFileOps::Read(int fd, void* buffer, std::size_t size) {
    return SizeResult(::read(fd, buffer, size));
}

ssize_t PosixFileOps::Write(int fd, const void* data, std::size_t size) {
    return SizeResult(::write(fd, data, size));
}

int PosixFileOps::Fsync(int fd) {
    return Result(::fsync(fd));
}

int PosixFileOps::Close(int fd) {
    return Result(::close(fd));
}

int PosixFileOps::Rename(const std::string& from, const std::string& to) {
    return Result(::rename(from.c_str(), to.c_str()));
}

int PosixFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    int rc = Result(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
    if (rc != -EINVAL && rc != -ENOSYS && rc != -ENOTSUP) {
        return rc;
    }
#else
    int rc = 0;  // a C library without renameat2 (the browser's): the fallbacks below
#endif
    // link(2) refuses an existing target atomically, which is what RENAME_NOREPLACE gives.
    rc = Result(::link(from.c_str(), to.c_str()));
    if (rc == 0) {
        // Both names now hold the file; dropping the old one completes the move.
        return Result(::unlink(from.c_str()));
    }
    if (rc != -EPERM && rc != -ENOTSUP && rc != -EOPNOTSUPP) {
        return rc;
    }
    // No hard links (e.g. FAT): a check then rename can only race with another process that picks
    // the very same name at the same moment.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        return -EEXIST;
    }
    if (errno != ENOENT) {
        return -errno;
    }
    return Result(::rename(from.c_str(), to.c_str()));
}

int PosixFileOps::Unlink(const std::string& path) {
    return Result(::unlink(path.c_str()));
}

int PosixFileOps::ListFolder(const std::string& folder, std::vector<std::string>* names) {
    names->clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return -errno;
    }
    int rc = 0;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            rc = -errno;  // 0 at the end of the folder
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names->emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return rc;
}

int PosixFileOps::Status(const std::string& path, struct stat* info) {
    return Result(::stat(path.c_str(), info));
}

int PosixFileOps::FileStatus(int fd, struct stat* info) {
    return Result(::fstat(fd, info));
}

int PosixFileOps::ChangeMode(int fd, mode_t mode) {
    return Result(::fchmod(fd, mode));
}

int PosixFileOps::TryLock(int fd) {
    return Result(::flock(fd, LOCK_EX | LOCK_NB));
}

void PosixFileOps::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace engine
