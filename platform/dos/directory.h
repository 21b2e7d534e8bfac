// Directories: MkDir, RmDir, ChDir, GetDir with one current directory per drive.
#pragma once

#include <string>
#include <string_view>

// All return 0 or the DOS error code and set DosError. The current drive and the current
// directory of each drive are held by the layer; the host's cwd is never changed.
[[nodiscard]] int MkDir(std::string_view path);
[[nodiscard]] int RmDir(std::string_view path);
// "x:" changes only the drive; "x:\a" the drive and its dir.
[[nodiscard]] int ChDir(std::string_view path);

// drive: 0 = current, 1 = A, ...; dir receives the full DOS path ("c:\work").
[[nodiscard]] int GetDir(int drive, std::string& dir);
char CurrentDrive(); // lower case letter
// The current directory of a drive inside it ("\" or "\a\b"); the root when never changed.
std::string CurrentDirOfDrive(char letter);

// FileSearch: name in the current directory, then in each ";"-separated directory of dirList.
// The full DOS path of the first match, or empty.
std::string FileSearch(std::string_view name, std::string_view dirList);

// Back to a fresh state (drive c, every drive at its root); for tests and start-up.
void ResetCurrentDirectories();
