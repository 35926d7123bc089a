#pragma once

#include <sqlite3.h>

#include <cerrno>

// While an instance lives, every SQLite file of the process behaves as on a disk with no space
// left: a write fails as SQLite's own file layer reports ENOSPC (SQLITE_FULL), and growing the
// write-ahead log's index fails as an I/O error whose system error is ENOSPC; reads, locks and
// syncs work. It is registered as the default file layer, over the real one, so the code under test
// needs no hook. Connections opened meanwhile are to be closed before it ends.
class FullDisk {
public:
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &open;
        vfs_.xGetLastError = [](sqlite3_vfs*, int, char*) { return ENOSPC; };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() { sqlite3_vfs_unregister(&vfs_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    // Our file, with the real layer's file right behind it in the same allocation.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static const sqlite3_io_methods* methods(sqlite3_file* file) { return real(file)->pMethods; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* ours = reinterpret_cast<File*>(file);
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        const int result = real_->xOpen(real_, name, ours->real, flags, outFlags);
        // A file whose methods are set is closed through them, even after a failed open.
        ours->base.pMethods = ours->real->pMethods ? &ioMethods : nullptr;
        return result;
    }

    static int fail() {
        errno = ENOSPC;
        return SQLITE_FULL;
    }

    static int shmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** region) {
        // Mapped without growing the file; a region that would need more bytes cannot be had.
        const int result = methods(file)->xShmMap(real(file), page, pageSize, 0, region);
        if (result != SQLITE_OK || *region || !extend) return result;
        errno = ENOSPC;
        return SQLITE_IOERR_SHMSIZE;
    }

    static inline const sqlite3_io_methods ioMethods = {
        3,
        [](sqlite3_file* file) { return methods(file)->xClose(real(file)); },
        [](sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
            return methods(file)->xRead(real(file), buffer, amount, offset);
        },
        [](sqlite3_file*, const void*, int, sqlite3_int64) { return fail(); },
        [](sqlite3_file* file, sqlite3_int64 size) { return methods(file)->xTruncate(real(file), size); },
        [](sqlite3_file* file, int flags) { return methods(file)->xSync(real(file), flags); },
        [](sqlite3_file* file, sqlite3_int64* size) { return methods(file)->xFileSize(real(file), size); },
        [](sqlite3_file* file, int lock) { return methods(file)->xLock(real(file), lock); },
        [](sqlite3_file* file, int lock) { return methods(file)->xUnlock(real(file), lock); },
        [](sqlite3_file* file, int* reserved) { return methods(file)->xCheckReservedLock(real(file), reserved); },
        [](sqlite3_file* file, int operation, void* argument) {
            if (operation == SQLITE_FCNTL_SIZE_HINT) return fail();
            return methods(file)->xFileControl(real(file), operation, argument);
        },
        [](sqlite3_file* file) { return methods(file)->xSectorSize(real(file)); },
        [](sqlite3_file* file) { return methods(file)->xDeviceCharacteristics(real(file)); },
        &shmMap,
        [](sqlite3_file* file, int offset, int count, int flags) {
            return methods(file)->xShmLock(real(file), offset, count, flags);
        },
        [](sqlite3_file* file) { methods(file)->xShmBarrier(real(file)); },
        [](sqlite3_file* file, int deleteFlag) { return methods(file)->xShmUnmap(real(file), deleteFlag); },
        [](sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
            return methods(file)->xFetch(real(file), offset, amount, pointer);
        },
        [](sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
            return methods(file)->xUnfetch(real(file), offset, pointer);
        },
    };

    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};
