// NotReadyVolume: a drive with no disk in it (a mount folder with nothing mounted, or a
// remembered removable volume that is absent). It cannot be entered, and nothing is ever
// created on it: the empty mount folder must not receive what belongs on the volume.
#pragma once

#include "platform/dos/volume.h"

class NotReadyVolume : public Volume {
public:
    // Every path on the drive is missing, as on a drive whose root is missing.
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
    // Nothing was ever written to it.
    int Flush() override;
    EntryKind KindOf(std::string_view path, std::int64_t& size) override;
    int FolderIdOf(std::string_view path, FolderId& id) override;
    int ListLeftOut(std::string_view folder, std::vector<LeftOutEntry>& entries) override;
};
