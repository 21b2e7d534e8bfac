/*
 * Makes, removes and changes folders and looks for files, around one process-wide record of the
 * current drive and each drive's directory. Relative names are made absolute by the path
 * functions, which read that same record back, so a ChDir alters how later names resolve. The
 * folder calls end in Finish, so their return value and DosError agree, while FileSearch reports a
 * miss by an empty string.
 */
#include "platform/dos/directory.h"

#include "platform/ascii_case.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/dos/staged_write.h"
#include "platform/dos/volume.h"

#include <array>
#include <cctype>

namespace {

// The process's current drive and directories, which DOS too keeps per process.
struct CurrentDirectories {
    char drive = 'c';
    std::array<std::string, 26> dirs; // inside the drive; empty means the root
};

CurrentDirectories& Current() {
    static CurrentDirectories current;
    return current;
}

// A success is recorded too, which clears the code an earlier failure left.
int Finish(int err) {
    SetDosError(err);
    return err;
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != name.npos;
}

// The full DOS path of name when it names an existing file (not a folder), else empty.
std::string ExistingFile(std::string_view path) {
    auto location = LocateDosPath(path);
    if (!location)
        return {};
    VolumeEntry entry;
    if (location->Owner->Stat(location->Inside(), entry) != 0 || (entry.Attr & faDirectory)) {
        return {};
    }
    // Full is absolute even where path was relative, so the answer still names the same file after
    // a later ChDir.
    return location->Full;
}

} // namespace

int MkDir(std::string_view path) {
    NoteDriveWritten(path);
    return Finish(WithVolume(
        path, [](Volume& volume, std::string_view inside) { return volume.MakeDir(inside); }));
}

int RmDir(std::string_view path) {
    return Finish(WithVolume(
        path, [](Volume& volume, std::string_view inside) { return volume.RemoveDir(inside); }));
}

int ChDir(std::string_view path) {
    // "x:" alone changes the drive and keeps that drive's directory.
    if (path.size() == 2 && path[1] == ':') {
        // Only the letter's mapping is checked, not the folder kept for it: with "\work" kept for
        // d, "d:" makes d:\work current without a Stat.
        char letter = AsciiLower(path[0]);
        if (letter < 'a' || letter > 'z' || !VolumeOf(letter))
            return Finish(DOS_INVALID_DRIVE);
        Current().drive = letter;
        return Finish(DOS_OK);
    }
    auto location = LocateDosPath(path);
    if (!location)
        return Finish(DOS_PATH_NOT_FOUND);
    VolumeEntry entry;
    // Drive and directory are set only past this check, so a refused path leaves both as they
    // were.
    if (location->Owner->Stat(location->Inside(), entry) != 0 || !(entry.Attr & faDirectory)) {
        return Finish(DOS_PATH_NOT_FOUND);
    }
    Current().drive = location->Drive;
    std::string inside(location->Inside());
    // The root is kept as an empty string, like a drive never changed: "c:\work\.." arrives here
    // as "\" and is stored empty.
    Current().dirs[location->Drive - 'a'] = inside == "\\" ? std::string() : inside;
    return Finish(DOS_OK);
}

int GetDir(int drive, std::string& dir) {
    char letter = drive == 0 ? Current().drive : static_cast<char>('a' + drive - 1);
    if (drive < 0 || letter > 'z' || !VolumeOf(letter)) {
        dir.clear();
        return Finish(DOS_INVALID_DRIVE);
    }
    dir = std::string(1, letter) + ":" + CurrentDirOfDrive(letter);
    return Finish(DOS_OK);
}

char CurrentDrive() {
    return Current().drive;
}

std::string CurrentDirOfDrive(char letter) {
    int lower = AsciiLower(letter);
    if (lower < 'a' || lower > 'z')
        return "\\";
    const std::string& dir = Current().dirs[lower - 'a'];
    return dir.empty() ? "\\" : dir;
}

std::string FileSearch(std::string_view name, std::string_view dirList) {
    if (name.empty() || HasWildcard(name))
        return {};
    if (std::string found = ExistingFile(name); !found.empty())
        return found;
    std::size_t start = 0;
    while (start <= dirList.size()) {
        std::size_t end = dirList.find(';', start);
        if (end == std::string_view::npos)
            end = dirList.size();
        std::string dir(dirList.substr(start, end - start));
        // After the last entry this is one past the size, which ends the loop.
        start = end + 1;
        if (dir.empty())
            continue;
        // A bare "d:" gets no backslash, so that "d:" and "a.txt" give "d:a.txt", looked for in
        // drive d's current directory and not in its root.
        if (dir.back() != '\\' && dir.back() != '/' && dir.back() != ':')
            dir += '\\';
        if (std::string found = ExistingFile(dir + std::string(name)); !found.empty()) {
            return found;
        }
    }
    return {};
}

void ResetCurrentDirectories() {
    Current() = CurrentDirectories();
}
