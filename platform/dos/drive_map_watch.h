// Whether the files the drive map is built from may have changed since it was built: WIN.INI,
// fstab and the kernel's mount table (platform/dos only).
#pragma once

#include <string>

// Watches the folders of WIN.INI and fstab (inotify) and the mount table (an exceptional
// condition on its descriptor), so that every DOS call need not look at each of them. Where
// a file cannot be watched for every change (a link, a remote file system, a table of a test),
// the watch is never quiet and the map is built again at each call, as without it.
class DriveMapWatch {
public:
    DriveMapWatch() = default;
    ~DriveMapWatch();
    DriveMapWatch(const DriveMapWatch&) = delete;
    DriveMapWatch& operator=(const DriveMapWatch&) = delete;

    // Starts watching, before the map is built from the files, so that a change made while it
    // is built is reported at the next look.
    void Arm(const std::string& winIni, const std::string& fstab, const std::string& mountInfo);
    // True while nothing that could change the map has been reported since the last look.
    bool Quiet();

private:
    void Close();
    bool Relevant(const char* name) const;

    int notify_ = -1;
    int mountInfo_ = -1;
    std::string winIniName_, fstabName_;
};
