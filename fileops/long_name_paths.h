// The main window's and the Options command's long-name paths: the directory listing with
// long names, and Dir1Path and Dir2Path derived from the typed texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FileContext;

// Where a listing goes when its directory cannot be made current.
enum class ListingFallback {
    None,  // stay where the system is (navigation ignores the result)
    RootC, // set-up: "c:\" instead
};

struct LongNameListing {
    bool entered = false;           // SetCurrentDirectory(path) succeeded
    std::string currentPath;        // GetCurrentDirectory, lower case: the edit field's text
    std::vector<std::string> items; // "[" + lower-case long name + "]" of each subdirectory
};

// SetCurrentDirectory(path), then the subdirectories of the current directory by
// FindFirstFile/FindNextFile on "*.*": every entry whose attributes lie between 0x10 and
// 0x15 (a directory, perhaps read-only, hidden or system, not archived) and whose name is
// not ".", so "[..]" leads one level up. The list box sorts the items; the drives are the
// caller's (DlgDirList with DDL_EXCLUSIVE | DDL_DRIVES).
LongNameListing ListLongNameDirectories(FileContext& program, std::string_view path,
                                        ListingFallback fallback);

// How Dir2Path follows from the texts.
enum class Dir2Source {
    OwnText,        // SelectSeparate (and every batch entry): Dir2's text made short itself
    Dir1OnItsDrive, // the other modes: Dir1Path on the drive of Dir2's text
};

struct DerivedPaths {
    bool valid1 = false; // Dir1's text could be made current
    bool valid2 = false;
    std::string dir1Path; // lower case short paths; the drive root when invalid
    std::string dir2Path;
};

// Dir1Path and Dir2Path from the typed long texts while long names are active: each path is
// its text's drive root, made current, then the text itself through SetCurrentDirectory, and
// when that succeeds the 16-bit current directory, which is the short form.
DerivedPaths DerivePairPaths(FileContext& program, std::string_view dir1Text,
                             std::string_view dir2Text, Dir2Source dir2Source);
