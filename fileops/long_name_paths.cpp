/*
 * Lists the subdirectories of a directory and turns typed texts into lower-case short paths. Both
 * work by making directories current, so a call can leave the process in another directory than
 * before. A text that cannot be entered still gives a path, its drive root, and the valid flags
 * tell the two cases apart.
 */
#include "fileops/long_name_paths.h"

#include "fileops/long_names.h"
#include "fileops/win32_functions.h"
#include "platform/ascii_case.h"
#include "platform/types.h"

#include <optional>

namespace {

constexpr DWORD kCurrentPathBuffer = 261;
constexpr DWORD kLowestListed = 0x10;
constexpr DWORD kHighestListed = 0x15;

std::string RootOf(std::string_view text) {
    return text.empty() ? std::string() : std::string(1, text[0]) + ":\\";
}

// The short path of a text, or its drive root when the text names no directory.
bool Derive(FileContext& program, std::string_view text, std::string& path) {
    std::optional<std::string> shortPath = ShortPathOf(program, text);
    // For "D:\Nowhere" that cannot be entered the path is "d:\" and the result false; an empty
    // text gives an empty path.
    path = AsciiLower(shortPath ? *shortPath : RootOf(text));
    return shortPath.has_value();
}

} // namespace

LongNameListing ListLongNameDirectories(FileContext& program, std::string_view path,
                                        ListingFallback fallback) {
    LongNameListing listing;
    listing.entered = SetCurrentDirectory(program, std::string(path)) != 0;
    if (!listing.entered && fallback == ListingFallback::RootC) {
        SetCurrentDirectory(program, "c:\\");
    }
    char buffer[kCurrentPathBuffer] = {};
    const DWORD length = GetCurrentDirectory(program, kCurrentPathBuffer, buffer);
    // GetCurrentDirectory returns 0 on failure and the size it needs when the buffer is too small;
    // in both cases path and items stay empty.
    if (length == 0 || length >= kCurrentPathBuffer) {
        return listing;
    }
    listing.currentPath = AsciiLower(buffer);

    std::string pattern = listing.currentPath;
    // A root such as "c:\" has three characters and ends in its backslash already; "c:\work" needs
    // one before the pattern.
    if (pattern.size() > 3) {
        pattern += "\\";
    }
    pattern += "*.*";
    WIN32_FIND_DATA data;
    const DWORD search = FindFirstFile(program, pattern, data);
    if (search == INVALID_HANDLE_VALUE32) {
        return listing;
    }
    // FindFirstFile has already filled data with the first entry, so the test for more comes at
    // the end.
    do {
        const std::string_view name = data.cFileName;
        if (data.dwFileAttributes >= kLowestListed && data.dwFileAttributes <= kHighestListed &&
            name != ".") {
            listing.items.push_back("[" + AsciiLower(name) + "]");
        }
    } while (FindNextFile(program, search, data) != 0);
    FindClose(program, search);
    return listing;
}

DerivedPaths DerivePairPaths(FileContext& program, std::string_view dir1Text,
                             std::string_view dir2Text, Dir2Source dir2Source) {
    DerivedPaths paths;
    paths.valid1 = Derive(program, dir1Text, paths.dir1Path);
    if (dir2Source == Dir2Source::OwnText) {
        paths.valid2 = Derive(program, dir2Text, paths.dir2Path);
        return paths;
    }
    // Dir2 is not entered here: with Dir1Path "c:\work" and a Dir2 text on D:, the result is
    // "d:\work", valid whatever Dir1 gave.
    paths.valid2 = true;
    paths.dir2Path = paths.dir1Path;
    if (!paths.dir2Path.empty() && !dir2Text.empty()) {
        paths.dir2Path[0] = AsciiLower(dir2Text.substr(0, 1))[0];
    }
    return paths;
}
