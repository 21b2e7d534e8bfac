// New directory levels under the long name of their counterpart on the other side of the
// pair, with the counterpart's alias number.
#pragma once

#include <string>
#include <string_view>

struct FileContext;

// The long form of an existing short path: its root, then the long name FindFirstFile
// reports for each level (a level it cannot find keeps its short name).
std::string LongParentOf(FileContext& program, std::string_view shortPath);

// Creates component (a short name) inside the existing shortParent, whose long form is
// longParent: under the long name of the same directory on the other side of the pair (the
// drive letter swapped between Dir1's and Dir2's), with that directory's alias number. When
// the counterpart cannot be found the new directory is named by component itself. Returns the
// new directory's long path, the longParent of the next level. Whether the creation worked is
// the caller's to test, by entering the short path.
std::string CreateLongLevel(FileContext& program, const std::string& shortParent,
                            const std::string& component, const std::string& longParent);
