// TempWindows: a fresh Windows directory and drive map in a temporary folder, for one test.
//
// While the object lives, DIRSYNQR_WINDIR points at <tmp>/windows, whose WIN.INI holds
// [Drives] Defaults=0 (no c = $HOME, no removable volumes; z = / stays), and the layer's
// current drive and directories are fresh. The destructor flushes what was written, removes
// the folder, restores the environment, clears the free-space overrides and unmounts the
// volumes tests mounted. Make one per test (a member of the test's fixture), never share one
// between tests: tests run in parallel processes.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>

class TempWindows {
public:
    TempWindows();
    ~TempWindows();
    TempWindows(const TempWindows&) = delete;
    TempWindows& operator=(const TempWindows&) = delete;

    const std::string& Root() const { return root_; }             // the temporary folder
    const std::string& WindowsDir() const { return windowsDir_; } // <tmp>/windows
    std::string WinIniPath() const { return windowsDir_ + "/WIN.INI"; }
    // XDG_STATE_HOME while the object lives; the run log is <state>/dirsynqr/synq.log.
    std::string StateHome() const { return root_ + "/state"; }
    std::string RunLogPath() const { return StateHome() + "/dirsynqr/synq.log"; }

    // Makes <tmp>/drive_<letter> (lower case letter) and maps the letter to it in WIN.INI;
    // returns that host root.
    std::string MapDrive(char letter);
    // Maps a letter to a host folder of the test's choosing (which need not exist).
    void MapDriveTo(char letter, const std::string& hostRoot);
    // Writes "<letter>=" (empty): the letter is then unmapped, even z.
    void UnmapDrive(char letter);
    // Any other [Drives] line ("Defaults", "1"); the section is rewritten, other sections stay.
    void SetDrivesEntry(const std::string& key, const std::string& value);

    // The host path of a DOS path ("c:\a\b.txt", absolute) on a drive this fixture mapped (or
    // z), spelled exactly as given: no case resolution, so fixtures get the names they ask
    // for. A host path ("/...") is returned unchanged.
    std::string Host(std::string_view dosOrHostPath) const;

    // File helpers on DOS or host paths; missing parent folders are created. A failure fails
    // the current test.
    void WriteFile(std::string_view dosOrHostPath, std::string_view contents);
    void WriteFile(std::string_view dosOrHostPath, std::string_view contents, std::time_t mtime);
    std::string ReadFile(std::string_view dosOrHostPath) const;
    void MakeDir(std::string_view dosOrHostPath);
    bool Exists(std::string_view dosOrHostPath) const;
    void SetMtime(std::string_view dosOrHostPath, std::time_t mtime);
    std::time_t Mtime(std::string_view dosOrHostPath) const;

    // A drive whose free space the test sets (DiskFree reports bytes for it).
    void SetFreeSpace(char letter, std::int64_t bytes);

private:
    void WriteDrivesSection();

    std::string root_;
    std::string windowsDir_;
    std::map<std::string, std::string> drives_; // the [Drives] entries this fixture wrote
    bool hadWinDir_ = false;
    std::string oldWinDir_;
    bool hadStateHome_ = false;
    std::string oldStateHome_;
};
