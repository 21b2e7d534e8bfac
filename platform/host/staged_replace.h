// The one way a file is put in place in the tree, whatever kind of path names it (a drive's
// file, a settings or option file, the installer's expansion, a menu file). The new contents
// lie complete in a temporary file beside the target. The file, its data, mode and times,
// reaches the medium before the rename that puts it in the target's place, so that a power
// loss never leaves a name on a file without its contents, and the folder's entry follows the
// rename; only a new name on a volume that is flushed whole at the end of its run loses
// nothing by waiting for that flush. On any failure the temporary file is removed and the
// target stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

// Whether the rename takes the place of an existing file or gives a new name.
enum class StagedTargetKind { NewName, ReplacesFile };

// A flush started ahead of the file's placing (see staged_flusher.h).
struct EarlyFlush;

// One file staged beside its target, with the steps of the caller's kind of path. Error codes
// are the caller's: Rename returns them, and FromErrno turns the flush's and close's errno
// values into them.
struct StagedFile {
    int Fd = -1; // the open temporary file; closed when placed or discarded
    StagedTargetKind Target = StagedTargetKind::ReplacesFile;
    bool VolumeFlushedLater = false; // the run flushes the whole volume before it ends
    std::string Name;                // the target, as observers and tests know it
    std::string Folder;         // the target's folder: files of one folder flush its entry once
    std::function<int()> Close; // when empty, Fd is closed as a host descriptor
    std::function<int()> Rename;
    std::function<void()> Discard;
    // A descriptor of the target's folder for the flush of its entry, or -1 where it cannot be
    // had (a failure that is not reported: the new file is in place by then).
    std::function<int()> OpenFolder;
    // A host descriptor of the file this one replaces, or -1, so that its freeing comes after
    // the rename, on another thread.
    std::function<int()> HoldReplaced;
    // Where set, takes Rename's place where the replaced file is to be held: the rename itself
    // hands over a host descriptor of the file it replaced, or -1, so that the file need not
    // be looked up before it.
    std::function<int(int& replaced)> RenameHolding;
    std::function<int(int)> FromErrno = [](int error) { return error; };
    bool DataFlushed = false;
    std::shared_ptr<EarlyFlush> Flushing; // the flush under way, where one was started early
    // Of a file placed in a group: whether its volume is flushed whole for the group (told
    // once, at the first question).
    enum class VolumeFlush { Untold, Alone, WithVolume } ByVolume = VolumeFlush::Untold;
    std::uint64_t VolumeId = 0; // the file system's identity, where flushed with it
};

// Whether the rule flushes the file's data before its rename: a file that replaces another,
// or a new name on a volume that is not flushed whole later.
[[nodiscard]] bool FlushesBeforeRename(const StagedFile& file);

// One flush of a staged file's data as the rule has it: taken on the placing thread (where a
// test's armed failure is taken too), run on any thread while the file stays open.
struct StagedFlush {
    int Fd = -1;
    bool FailsForTest = false;
};
[[nodiscard]] StagedFlush TakeStagedFlush(const StagedFile& file);
// 0 or the errno value.
[[nodiscard]] int RunStagedFlush(const StagedFlush& flush);

// Whether a group's placing flushes the file with the whole volume it lies on: on a disk file
// system of this machine, one flush of the volume writes every file of the group at once, at
// the cost of one or two waits on the disk instead of one for each file. Such a file is not
// flushed early on its own.
[[nodiscard]] bool FlushedWithItsVolume(StagedFile& file);

// The single form: flush (where the rule asks for it), close, rename, flush the folder.
// 0 or the caller's error code; on failure the temporary file is gone.
[[nodiscard]] int PlaceStagedFile(StagedFile& file);

// The batched form for a group: every file that needs it flushed at once (the files of a
// volume flushed whole by one flush of it; where that fails, each file on its own, to tell
// which failed),
// then each file renamed in order, placed(i, result) told after each, then each folder's
// entry flushed once. A file whose flush failed is not renamed: it is discarded and placed()
// gets the error. With helpers (the group's flusher) the flushes they started are waited for,
// and the folders' flushes and the letting go of the replaced files are left to their threads
// (see AwaitFinishedGroups), once the last group's are over.
class StagedFlusher;
void PlaceStagedGroup(std::span<StagedFile> group,
                      const std::function<void(std::size_t, int)>& placed,
                      StagedFlusher* helpers = nullptr);

// Flushes the entries of the folders open as folders, then closes them. A failure is not
// reported: the files renamed in them are in place already.
void FlushFolders(std::span<const int> folders);

// Removes a staged file that is not to be placed.
void DiscardStagedFile(StagedFile& file);

// A staged replace on host paths: fd is the open temporary file tempHost, beside targetHost.
// 0 or the errno value.
[[nodiscard]] int CommitHostReplace(int fd, const std::string& tempHost,
                                    const std::string& targetHost);

// What a test sees of each staged replace, in the order the steps happen; in a group with a
// flusher, FolderFlushed is seen as the folder's flush is handed to its threads.
enum class StagedStep { DataFlushed, Renamed, FolderFlushed, Discarded };
using StagedReplaceObserver = std::function<void(StagedStep, const std::string& name)>;
// An empty observer (the default) sees nothing.
void SetStagedReplaceObserver(StagedReplaceObserver observer);
// The next flush or rename of a staged file whose name ends in nameEnd fails with EIO, as a
// failing disk would; the step can be DataFlushed or Renamed.
void FailNextStagedStep(StagedStep step, std::string nameEnd);
// The next flush of a whole volume for a group fails with EIO.
void FailNextVolumeFlush();
// How many flushes of a whole volume groups have made so far.
[[nodiscard]] std::size_t VolumeFlushesSoFar();
// Tests of the flushes of single files in a group: every file is flushed on its own.
void FlushGroupFilesAlone(bool alone);
