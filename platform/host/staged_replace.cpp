#include "platform/host/staged_replace.h"

#include "platform/host/staged_flusher.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <set>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Process state of the test seam; the layer may keep such state, as Windows does.
struct TestSeam {
    StagedReplaceObserver observer;
    StagedStep failStep = StagedStep::Discarded;
    std::string failNameEnd;
    bool failArmed = false;
    bool failVolumeArmed = false;
    std::size_t volumeFlushes = 0;
    bool filesAlone = false;
};

TestSeam& Seam() {
    static TestSeam seam;
    return seam;
}

void Observe(StagedStep step, const std::string& name) {
    if (Seam().observer)
        Seam().observer(step, name);
}

bool FailureArmedFor(StagedStep step, const std::string& name) {
    TestSeam& seam = Seam();
    if (!seam.failArmed || seam.failStep != step || !name.ends_with(seam.failNameEnd))
        return false;
    seam.failArmed = false;
    return true;
}

// A new name on a volume flushed whole at the end of its run loses nothing by waiting for that
// flush, its folder's entry included.
bool WaitsForTheVolume(const StagedFile& file) {
    return file.Target == StagedTargetKind::NewName && file.VolumeFlushedLater;
}

bool NeedsFlush(const StagedFile& file) {
    return !file.DataFlushed && !WaitsForTheVolume(file);
}

// 0 or the errno value. The stamp is part of a copy, so the whole file goes, not only its
// data. A file that cannot be flushed because its medium holds nothing in memory (a pipe, a
// special file system) has nothing to wait for.
int FlushData(int fd) {
    if (fsync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

// A disk file system of this machine writes what a whole-volume flush asks for itself.
// Through FUSE or a network, a flush of the volume may do nothing, and FAT is left to each
// file's flush as before.
// The flush of a volume also writes what other programs have left unwritten on it; while a Synq
// runs, its write-back keeps that small.
bool VolumeFlushWritesAll(const struct statfs& fs) {
    return fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == XFS_SUPER_MAGIC ||
           fs.f_type == BTRFS_SUPER_MAGIC;
}

// 0 or the errno value. Without a journal (ext2, and ext4 made without one, which report the
// same type), the volume's flush asks the disk to keep what it was given before the file
// system's last writes of its tables; the second flush asks again after them.
int FlushVolumeOf(int fd) {
    TestSeam& seam = Seam();
    ++seam.volumeFlushes;
    if (seam.failVolumeArmed) {
        seam.failVolumeArmed = false;
        return EIO;
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (syncfs(fd) != 0)
            return errno;
    }
    return 0;
}

// The files of the group on one volume flushed whole are flushed by one flush of it; where
// that fails, each of them on its own, so that only a file that cannot be written fails.
void FlushVolumesOnce(std::span<StagedFile> group, std::vector<int>& errors,
                      std::vector<bool>& flushed) {
    auto waitsForItsVolume = [&](std::size_t k) {
        return !flushed[k] && NeedsFlush(group[k]) && !group[k].Flushing &&
               FlushedWithItsVolume(group[k]);
    };
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (!waitsForItsVolume(i))
            continue;
        std::vector<std::size_t> onVolume;
        for (std::size_t j = i; j < group.size(); ++j) {
            if (waitsForItsVolume(j) && group[j].VolumeId == group[i].VolumeId)
                onVolume.push_back(j);
        }
        const int error = FlushVolumeOf(group[i].Fd);
        for (std::size_t j : onVolume) {
            const StagedFlush flush = TakeStagedFlush(group[j]);
            errors[j] = error != 0 ? RunStagedFlush(flush) : flush.FailsForTest ? EIO : 0;
            flushed[j] = true;
        }
    }
}

// Flushes of single files one after another each wait on the disk; at once, the file system
// gathers them into few commits of its journal.
constexpr std::size_t kFlushThreads = 32;

// The flushes of the files not started early, all at once.
void FlushEachAtOnce(std::span<StagedFile> group, std::vector<int>& errors,
                     const std::vector<bool>& flushed) {
    std::vector<std::size_t> waiting;
    std::vector<StagedFlush> flushes(group.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (!flushed[i] && NeedsFlush(group[i]) && !group[i].Flushing) {
            waiting.push_back(i);
            flushes[i] = TakeStagedFlush(group[i]);
        }
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < waiting.size(); k = next++)
            errors[waiting[k]] = RunStagedFlush(flushes[waiting[k]]);
    };
    std::vector<std::thread> threads;
    const std::size_t count = std::min(kFlushThreads, waiting.size());
    for (std::size_t t = 1; t < count; ++t) {
        // Where no more threads may be made, this one flushes what is left.
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
}

// 0 or the caller's error code.
int Close(StagedFile& file) {
    WithdrawStagedFlush(file);
    int result = 0;
    if (file.Close)
        result = file.Close();
    else if (close(file.Fd) != 0)
        result = file.FromErrno(errno);
    file.Fd = -1;
    return result;
}

// Renames a file whose data is on the medium (or that takes a new name), then discards it on
// failure. 0 or the caller's error code. Where held is given, the replaced file is held open
// and its descriptor added there: it is freed when its last name goes unless it is still open,
// and freeing it can take the disk as long as the rename itself.
int RenameStaged(StagedFile& file, std::vector<int>* held = nullptr) {
    int error = file.Fd >= 0 ? Close(file) : 0;
    const bool hold = error == 0 && held && file.Target == StagedTargetKind::ReplacesFile;
    int replaced = hold && !file.RenameHolding && file.HoldReplaced ? file.HoldReplaced() : -1;
    if (error == 0 && FailureArmedFor(StagedStep::Renamed, file.Name))
        error = file.FromErrno(EIO);
    else if (error == 0)
        error = hold && file.RenameHolding ? file.RenameHolding(replaced) : file.Rename();
    if (replaced >= 0)
        held->push_back(replaced);
    if (error != 0) {
        DiscardStagedFile(file);
        return error;
    }
    Observe(StagedStep::Renamed, file.Name);
    return 0;
}

// A descriptor of the file's folder for the flush of its entry, or -1 where none is needed or
// none can be had.
int FolderToFlush(StagedFile& file) {
    if (WaitsForTheVolume(file))
        return -1;
    const int fd = file.OpenFolder ? file.OpenFolder() : -1;
    Observe(StagedStep::FolderFlushed, file.Folder);
    return fd;
}

void FlushFolderOf(StagedFile& file) {
    if (const int fd = FolderToFlush(file); fd >= 0)
        FlushFolders(std::span(&fd, 1));
}

// Of a flush that was to happen: what the disk said.
int FlushResult(StagedFile& file, int error) {
    if (error == 0) {
        file.DataFlushed = true;
        Observe(StagedStep::DataFlushed, file.Name);
    }
    return error;
}

std::string FolderOfHostPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

bool FlushesBeforeRename(const StagedFile& file) {
    return NeedsFlush(file);
}

void FlushFolders(std::span<const int> folders) {
    for (int fd : folders) {
        (void)fsync(fd);
        close(fd);
    }
}

bool FlushedWithItsVolume(StagedFile& file) {
    using Kind = StagedFile::VolumeFlush;
    if (file.ByVolume == Kind::Untold) {
        struct statfs fs;
        const bool whole = !Seam().filesAlone && file.Fd >= 0 && fstatfs(file.Fd, &fs) == 0 &&
                           VolumeFlushWritesAll(fs);
        file.ByVolume = whole ? Kind::WithVolume : Kind::Alone;
        if (whole) {
            std::uint64_t id = 0;
            static_assert(sizeof(fs.f_fsid) == sizeof(id));
            std::memcpy(&id, &fs.f_fsid, sizeof(id));
            file.VolumeId = id;
        }
    }
    return file.ByVolume == Kind::WithVolume;
}

StagedFlush TakeStagedFlush(const StagedFile& file) {
    return {file.Fd, FailureArmedFor(StagedStep::DataFlushed, file.Name)};
}

int RunStagedFlush(const StagedFlush& flush) {
    const int error = FlushData(flush.Fd);
    return error == 0 && flush.FailsForTest ? EIO : error;
}

int PlaceStagedFile(StagedFile& file) {
    if (NeedsFlush(file)) {
        // The flush started early, where one was, or one run now.
        if (int error = FlushResult(file, AwaitStagedFlush(file))) {
            DiscardStagedFile(file);
            return file.FromErrno(error);
        }
    }
    if (int error = RenameStaged(file))
        return error;
    FlushFolderOf(file);
    return 0;
}

namespace {

// What a group leaves to be done once its files are renamed: the flushes of its folders'
// entries, then the letting go of the files it replaced; on the helpers' threads where there
// are helpers, here otherwise, whether the placing ends or fails.
class GroupEnd {
public:
    GroupEnd(std::span<StagedFile> group, StagedFlusher* helpers)
        : group_(group), helpers_(helpers) {}
    GroupEnd(const GroupEnd&) = delete;
    GroupEnd& operator=(const GroupEnd&) = delete;
    ~GroupEnd() {
        std::vector<int> folders;
        try {
            for (std::size_t i : firstOfFolder_) {
                if (const int fd = FolderToFlush(group_[i]); fd >= 0)
                    folders.push_back(fd);
            }
            if (helpers_) {
                // At most the last group is still giving back its room while the next is
                // staged, as the free-space check counts.
                AwaitFinishedGroups();
                helpers_->FinishGroup(folders, held_);
                return;
            }
        } catch (...) {
            // Out of memory: what was gathered is flushed here, the replaced files let go.
        }
        FlushFolders(folders);
        for (int fd : held_)
            close(fd);
    }

    // Where the replaced files are held; none without helpers.
    std::vector<int>* Held() { return helpers_ ? &held_ : nullptr; }
    void Renamed(std::size_t i) {
        if (!WaitsForTheVolume(group_[i]) && folders_.insert(group_[i].Folder).second)
            firstOfFolder_.push_back(i);
    }

private:
    std::span<StagedFile> group_;
    StagedFlusher* helpers_;
    std::vector<int> held_;
    std::set<std::string> folders_;
    std::vector<std::size_t> firstOfFolder_;
};

} // namespace

void PlaceStagedGroup(std::span<StagedFile> group,
                      const std::function<void(std::size_t, int)>& placed, StagedFlusher* helpers) {
    std::vector<int> errors(group.size(), 0);
    std::vector<bool> flushed(group.size(), false);
    FlushVolumesOnce(group, errors, flushed);
    FlushEachAtOnce(group, errors, flushed);
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i].Flushing)
            errors[i] = AwaitStagedFlush(group[i]);
    }
    // Every file of the group is on the medium before the first rename.
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (NeedsFlush(group[i]))
            errors[i] = FlushResult(group[i], errors[i]);
    }
    GroupEnd end(group, helpers);
    for (std::size_t i = 0; i < group.size(); ++i) {
        StagedFile& file = group[i];
        int error = errors[i];
        if (error != 0) {
            DiscardStagedFile(file);
            error = file.FromErrno(error);
        } else {
            error = RenameStaged(file, end.Held());
        }
        if (error == 0)
            end.Renamed(i);
        try {
            placed(i, error);
        } catch (...) {
            // The files not come to yet leave nothing staged behind.
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                if (group[j].Fd >= 0)
                    DiscardStagedFile(group[j]);
            }
            throw;
        }
    }
}

void DiscardStagedFile(StagedFile& file) {
    if (file.Fd >= 0)
        Close(file);
    if (file.Discard)
        file.Discard();
    Observe(StagedStep::Discarded, file.Name);
}

int CommitHostReplace(int fd, const std::string& tempHost, const std::string& targetHost) {
    struct stat old;
    StagedFile file;
    file.Fd = fd;
    file.Target = lstat(targetHost.c_str(), &old) == 0 ? StagedTargetKind::ReplacesFile
                                                       : StagedTargetKind::NewName;
    file.Name = targetHost;
    file.Folder = FolderOfHostPath(targetHost);
    file.Rename = [&] {
        return std::rename(tempHost.c_str(), targetHost.c_str()) == 0 ? 0 : errno;
    };
    file.Discard = [&] { unlink(tempHost.c_str()); };
    file.OpenFolder = [&] { return open(file.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); };
    return PlaceStagedFile(file);
}

void SetStagedReplaceObserver(StagedReplaceObserver observer) {
    Seam().observer = std::move(observer);
}

void FailNextStagedStep(StagedStep step, std::string nameEnd) {
    TestSeam& seam = Seam();
    seam.failStep = step;
    seam.failNameEnd = std::move(nameEnd);
    seam.failArmed = true;
}

void FailNextVolumeFlush() {
    Seam().failVolumeArmed = true;
}

std::size_t VolumeFlushesSoFar() {
    return Seam().volumeFlushes;
}

void FlushGroupFilesAlone(bool alone) {
    Seam().filesAlone = alone;
}
