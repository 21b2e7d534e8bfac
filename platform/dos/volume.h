// Volume: what stands behind a drive letter. HostVolume is a Linux folder; tests mount others
// (a simulated Windows 95 volume with short aliases) by deriving from it.
#pragma once

#include "platform/dos/file_io.h"
#include "platform/types.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// One entry of a folder as the DOS view reports it.
struct VolumeEntry {
    std::string Name;
    WORD Attr = 0;
    std::time_t Mtime = 0;
    std::int64_t Size = 0;
};

// How far a path inside a volume exists.
enum class Resolution {
    Found,         // every component exists
    LastMissing,   // the folder exists, the last component does not
    FolderMissing, // a folder on the way is missing
    NotAFolder,    // a component on the way exists but is a file
};

// Paths inside a volume are DOS paths without the drive: "\" for the root, else "\a\b",
// already made absolute and normalised by FullDosPath. Every operation returns 0 or the DOS
// error code; none sets DosError (the DOS services do).
class Volume {
public:
    virtual ~Volume() = default;

    // The host path a volume path names (missing components as given).
    virtual Resolution Resolve(std::string_view path, std::string& host) = 0;
    // The visible entries of a folder in byte order of their names, without "." and "..".
    virtual int List(std::string_view folder, std::vector<VolumeEntry>& entries) = 0;
    virtual int Stat(std::string_view path, VolumeEntry& entry) = 0;
    virtual int SetAttr(std::string_view path, WORD attr) = 0;

    // File descriptors of the host, owned by the caller.
    virtual int Open(std::string_view path, OpenAccess access, int& fd) = 0;
    virtual int Create(std::string_view path, int& fd) = 0;
    // A new hidden temporary file in folder; its volume path is returned in tempPath.
    virtual int CreateTemp(std::string_view folder, std::string& tempPath, int& fd) = 0;
    // Atomically puts temp in the place of target (which may exist, not read-only).
    virtual int Replace(std::string_view temp, std::string_view target) = 0;

    virtual int Rename(std::string_view from, std::string_view to) = 0;
    virtual int Erase(std::string_view path) = 0;
    virtual int MakeDir(std::string_view path) = 0;
    virtual int RemoveDir(std::string_view path) = 0;
    virtual int SetMtime(std::string_view path, std::time_t mtime) = 0;
    virtual std::int64_t FreeBytes() = 0; // -1 when the root is missing

    // Makes linkPath a second name of the existing file at path (a hard link), in one step
    // replacing a file of that name (not a read-only one, nor a folder), so that a backup
    // takes nothing from the file's own name. 1 where the volume has no hard links.
    virtual int LinkOver(std::string_view path, std::string_view linkPath) = 0;
    // Writes everything the volume holds in memory to its medium (syncfs).
    virtual int Flush() = 0;
};

// A Linux folder with the DOS rules of the layer: names resolved ignoring ASCII case,
// attributes from permissions and user.DOSATTRIB, read-only enforced even for root.
class HostVolume : public Volume {
public:
    explicit HostVolume(std::string hostRoot);
    const std::string& HostRoot() const { return root_; }

    Resolution Resolve(std::string_view path, std::string& host) override;
    int List(std::string_view folder, std::vector<VolumeEntry>& entries) override;
    int Stat(std::string_view path, VolumeEntry& entry) override;
    int SetAttr(std::string_view path, WORD attr) override;
    int Open(std::string_view path, OpenAccess access, int& fd) override;
    int Create(std::string_view path, int& fd) override;
    int CreateTemp(std::string_view folder, std::string& tempPath, int& fd) override;
    int Replace(std::string_view temp, std::string_view target) override;
    int Rename(std::string_view from, std::string_view to) override;
    int Erase(std::string_view path) override;
    int MakeDir(std::string_view path) override;
    int RemoveDir(std::string_view path) override;
    int SetMtime(std::string_view path, std::time_t mtime) override;
    std::int64_t FreeBytes() override;
    int LinkOver(std::string_view path, std::string_view linkPath) override;
    int Flush() override;

protected:
    // The entry of an existing host path; false when it is invisible or missing.
    static bool StatHost(const std::string& host, std::string_view name, VolumeEntry& entry);
    // As StatHost, with the state the last resolution found for host when it is that one.
    bool StatResolved(const std::string& host, std::string_view name, VolumeEntry& entry);
    // Whether host is a folder, by the last resolution's look when it found host.
    bool IsResolvedFolder(const std::string& host);
    // Resolves and demands that the path exists (2 or 3 otherwise).
    int Existing(std::string_view path, std::string& host);
    // Resolves an existing path and reads its entry.
    int Lookup(std::string_view path, std::string& host, VolumeEntry& entry);

private:
    std::string root_;
    // What the last resolution that found its path saw of it, so that the look that follows
    // at once need not ask the kernel again.
    std::string resolvedHost_;
    struct stat resolvedState_ {};
};

// True for the names of the layer's own temporary files, which no search reports.
bool IsLayerTempName(std::string_view name);

// A new file in the host folder under a name IsLayerTempName knows, opened for reading and
// writing and locked until it is closed: its descriptor, with its host path in hostPath; -1
// with errno set on failure. Such files of the folder that nobody holds (left by a killed
// run) are removed first.
int CreateLayerTempFile(const std::string& hostFolder, std::string& hostPath);

// True for a name the DOS view can show: no backslash, no colon, no control character, not "." or
// "..".
bool IsDosVisibleName(std::string_view name);
