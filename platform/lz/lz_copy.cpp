/*
 * Turns one source file into one target file, expanding it when it carries the SZDD signature and
 * copying it unchanged otherwise. A copy runs in a fixed order: open the source, stage a temporary
 * file beside the target, fill it, then commit or discard it. StagedTarget carries the temporary
 * file through these steps, and its fd of -1 means that nothing is staged. For expansion,
 * libmspack calls back into the Fd functions, which work on the two descriptors already open and
 * keep count of what was written.
 */
#include "platform/lz/lz_copy.h"

#include "platform/dos/volume.h"
#include "platform/host/staged_replace.h"
#include "platform/lz/lzexpand.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mspack.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libmspack reaches files only through this system; it is given the two descriptors by name
// ("source" and "target"), so the library never opens a path of its own.
struct FdFile {
    int fd;
    // Counts the bytes of completed FdWrite calls, so that Expand can compare the sum with the
    // length in the header.
    long written = 0;
    // Set on an I/O error, because libmspack's own error code alone does not let Expand answer
    // LZERROR_WRITE for a failed target.
    bool failed = false;
};

struct FdSystem {
    mspack_system base; // first, so libmspack's pointer is ours
    FdFile source;
    FdFile target;
};

// Hands out one of the two FdFile records and rewinds its descriptor, so expansion starts at byte
// 0 whatever was read or written before. A name asked for in the wrong mode gets null, which
// libmspack takes as a failed open.
mspack_file* FdOpen(mspack_system* self, const char* filename, int mode) {
    auto* system = reinterpret_cast<FdSystem*>(self);
    std::string_view name = filename;
    FdFile* file = nullptr;
    if (name == "source" && mode == MSPACK_SYS_OPEN_READ) {
        file = &system->source;
    } else if (name == "target" && mode == MSPACK_SYS_OPEN_WRITE) {
        file = &system->target;
    }
    if (file == nullptr || lseek(file->fd, 0, SEEK_SET) < 0) {
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(file);
}

// The descriptors belong to the caller: the target is still needed for the commit, and the source
// for its times.
void FdClose(mspack_file*) {}

// Zero means end of file and is passed on as it is; only a real error gives -1.
int FdRead(mspack_file* handle, void* buffer, int bytes) {
    auto* file = reinterpret_cast<FdFile*>(handle);
    ssize_t got;
    do {
        got = read(file->fd, buffer, static_cast<size_t>(bytes));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        file->failed = true;
        return -1;
    }
    return static_cast<int>(got);
}

int FdWrite(mspack_file* handle, void* buffer, int bytes) {
    auto* file = reinterpret_cast<FdFile*>(handle);
    const char* data = static_cast<const char*>(buffer);
    int left = bytes;
    // write may take only part of the block. If 4096 bytes are asked for and 1000 go out, the next
    // turn writes the remaining 3096 from data + 1000.
    while (left > 0) {
        ssize_t put = write(file->fd, data, static_cast<size_t>(left));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            file->failed = true;
            return -1;
        }
        data += put;
        left -= static_cast<int>(put);
    }
    file->written += bytes;
    return bytes;
}

int FdSeek(mspack_file* handle, off_t offset, int mode) {
    auto* file = reinterpret_cast<FdFile*>(handle);
    int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                 : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                               : SEEK_END;
    return lseek(file->fd, offset, whence) < 0 ? -1 : 0;
}

off_t FdTell(mspack_file* handle) {
    return lseek(reinterpret_cast<FdFile*>(handle)->fd, 0, SEEK_CUR);
}

// The library's complaints are answered by our return codes; they must not reach stderr.
void FdMessage(mspack_file*, const char*, ...) {}

void* FdAlloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}
void FdFree(void* pointer) {
    std::free(pointer);
}
void FdCopy(void* from, void* to, size_t bytes) {
    std::memmove(to, from, bytes);
}

// Reads exactly count bytes or fails, so a file that ends early gives false. pread leaves the
// descriptor's own offset alone.
bool ReadFully(int fd, off_t offset, unsigned char* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t got = pread(fd, buffer + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

// The size is checked first: a 13-byte file that begins with the signature has no room for the
// header and is copied as plain data.
bool IsSzdd(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < kSzddHeaderSize) {
        return false;
    }
    unsigned char head[sizeof kSzddSignature];
    return ReadFully(fd, 0, head, sizeof head) &&
           std::memcmp(head, kSzddSignature, sizeof head) == 0;
}

// The decompressor keeps a pointer to system.base, so system must live until the decompressor is
// destroyed at the end.
long Expand(int sourceFd, int targetFd) {
    FdSystem system{};
    system.base.open = FdOpen;
    system.base.close = FdClose;
    system.base.read = FdRead;
    system.base.write = FdWrite;
    system.base.seek = FdSeek;
    system.base.tell = FdTell;
    system.base.message = FdMessage;
    system.base.alloc = FdAlloc;
    system.base.free = FdFree;
    system.base.copy = FdCopy;
    system.source.fd = sourceFd;
    system.target.fd = targetFd;

    msszdd_decompressor* decompressor = mspack_create_szdd_decompressor(&system.base);
    if (decompressor == nullptr) {
        return LZERROR_GLOBALLOC;
    }
    // LZERROR_READ stands unless something below replaces it, so it covers a header that won't
    // open, a failed extract and a wrong length. If the header promises 5000 bytes and 4096 were
    // written, the result is LZERROR_READ.
    long result = LZERROR_READ;
    if (msszddd_header* header = decompressor->open(decompressor, "source")) {
        int error = decompressor->extract(decompressor, header, "target");
        // Asked before the library's error, since a failed write also makes extract fail and would
        // otherwise be reported as a bad source.
        if (system.target.failed) {
            result = LZERROR_WRITE;
        } else if (error == MSPACK_ERR_OK && system.target.written == header->length) {
            result = system.target.written;
        }
        decompressor->close(decompressor, header);
    }
    mspack_destroy_szdd_decompressor(decompressor);
    return result;
}

// Copies the whole source with copy_file_range, or by reading and writing where the kernel
// cannot copy between these two files.
long PlainCopy(int sourceFd, int targetFd) {
    // Both ways of copying work from these offsets and not from the descriptors' own, so the
    // fallback can take over at the byte where the kernel copy stopped.
    off_t in = 0;
    off_t out = 0;
    bool kernelCopy = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t done;
        if (kernelCopy) {
            // Moves at most 1 GiB per call and advances in and out itself; the loop goes on until
            // a call copies nothing.
            done = copy_file_range(sourceFd, &in, targetFd, &out, 1 << 30, 0);
            if (done < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
            if (done < 0 && errno == EINTR) {
                continue;
            }
            if (done < 0) {
                return errno == EIO ? LZERROR_READ : LZERROR_WRITE;
            }
        } else {
            done = pread(sourceFd, buffer, sizeof buffer, in);
            if (done < 0 && errno == EINTR) {
                continue;
            }
            if (done < 0) {
                return LZERROR_READ;
            }
            for (ssize_t put = 0; put < done;) {
                ssize_t step =
                    pwrite(targetFd, buffer + put, static_cast<size_t>(done - put), out + put);
                if (step < 0 && errno == EINTR) {
                    continue;
                }
                if (step <= 0) {
                    return LZERROR_WRITE;
                }
                put += step;
            }
            in += done;
            out += done;
        }
        // Zero bytes mean the end of the source. An empty source ends here on the first pass with
        // a result of 0, which counts as success.
        if (done == 0) {
            return static_cast<long>(out);
        }
    }
}

// DOS has no execute permission, so a program is known by its contents: an ELF image or a
// script keeps the right to run after it is installed.
bool IsProgram(int fd) {
    // Two bytes are read first so that a script shorter than four bytes is still recognised. The
    // ELF mark is written as two literals because E is a hex digit and would otherwise become part
    // of the \x7f escape.
    unsigned char head[4] = {};
    return ReadFully(fd, 0, head, 2) &&
           (std::memcmp(head, "#!", 2) == 0 || (ReadFully(fd, 0, head, 4) && std::memcmp(head,
                                                                                         "\x7f"
                                                                                         "ELF",
                                                                                         4) == 0));
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int OpenSourceFile(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the type check
    // below then turns it away.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Chosen before close, which may change errno.
        int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

long ExpandOrCopyFd(int sourceFd, int targetFd) {
    // Bytes left in the target beyond the new end would survive a shorter copy, so it is emptied
    // first.
    if (ftruncate(targetFd, 0) != 0) {
        return LZERROR_WRITE;
    }
    return IsSzdd(sourceFd) ? Expand(sourceFd, targetFd) : PlainCopy(sourceFd, targetFd);
}

int StageTarget(const std::string& target, StagedTarget& staged) {
    // A record used again gives up its earlier temporary file and descriptor here, so neither is
    // leaked.
    DiscardStagedTarget(staged);
    std::string place = target;
    struct stat entry {};
    // lstat sees the name itself, even a dangling link, while stat below follows it. When lstat
    // fails the target is taken as new, and any real trouble with the folder shows up when the
    // temporary file is made.
    if (lstat(target.c_str(), &entry) == 0) {
        struct stat st {};
        // A dangling link, a FIFO or a device bears the name too; the copy must not take
        // its place.
        if (stat(target.c_str(), &st) != 0) {
            return EACCES;
        }
        if (S_ISDIR(st.st_mode)) {
            return EISDIR;
        }
        // Read-only is the owner's missing write bit, enforced here even for root.
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
            return EACCES;
        }
        // A link keeps pointing where it did: the file it names is the one replaced.
        char real[PATH_MAX];
        if (S_ISLNK(entry.st_mode)) {
            if (realpath(target.c_str(), real) == nullptr) {
                return errno;
            }
            place = real;
        }
    }
    // The layer's own temporary name: no directory search reports it, so a copy cut short
    // by a crash leaves nothing a Synq would take for a file.
    std::string temp;
    // Made in the folder of the resolved file, not of the link, because a rename works only within
    // one file system.
    int fd = CreateLayerTempFile(FolderOf(place), temp);
    if (fd < 0) {
        return errno;
    }
    staged.target = place;
    staged.temp = temp;
    staged.fd = fd;
    return 0;
}

int CommitStagedTarget(StagedTarget& staged, int sourceFd) {
    struct stat source {};
    struct stat old {};
    mode_t mode;
    if (stat(staged.target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        // Installing as root over a user's copy must leave it the user's; an unprivileged
        // installer cannot change owners and need not.
        if (fchown(staged.fd, old.st_uid, old.st_gid) != 0) {
        }
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // Looks at the finished target, so a compressed program is judged by its expanded contents.
    // Each read bit brings the matching execute bit: 0644 & 0444 is 0444, shifted by two 0111,
    // which makes 0755; 0600 becomes 0700.
    if (IsProgram(staged.fd)) {
        mode |= (mode & 0444) >> 2;
    }
    int error = 0;
    if (fstat(sourceFd, &source) != 0) {
        error = errno;
    } else {
        // The times are set after all the writing, which would otherwise move the modification
        // time again. The mode follows fchown, since a change of owner can clear the set-user-ID
        // and set-group-ID bits.
        timespec times[2] = {source.st_atim, source.st_mtim};
        if (fchmod(staged.fd, mode) != 0 || futimens(staged.fd, times) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        close(staged.fd);
        unlink(staged.temp.c_str());
    } else {
        error = CommitHostReplace(staged.fd, staged.temp, staged.target);
    }
    // Emptied on success and failure alike, so a later DiscardStagedTarget finds fd at -1 and does
    // nothing.
    staged = StagedTarget{};
    return error;
}

// May be called again or on a record never staged: the fd of -1 left behind makes the next call do
// nothing.
void DiscardStagedTarget(StagedTarget& staged) {
    if (staged.fd >= 0) {
        close(staged.fd);
        unlink(staged.temp.c_str());
    }
    staged = StagedTarget{};
}

// The source is opened first, so an unreadable one leaves the target's folder untouched. It stays
// open until after the commit, which takes the times from it. Whatever reason StageTarget gives,
// the caller sees LZERROR_BADOUTHANDLE.
long LzCopyHostFile(const std::string& source, const std::string& target) {
    int sourceFd = OpenSourceFile(source);
    if (sourceFd < 0) {
        return LZERROR_BADINHANDLE;
    }
    StagedTarget staged;
    long result = LZERROR_BADOUTHANDLE;
    if (StageTarget(target, staged) == 0) {
        result = ExpandOrCopyFd(sourceFd, staged.fd);
        if (result < 0) {
            DiscardStagedTarget(staged);
        } else if (CommitStagedTarget(staged, sourceFd) != 0) {
            result = LZERROR_WRITE;
        }
    }
    close(sourceFd);
    return result;
}
