// LoadFileArrays: reads both directories of a pair into their file tables.
#pragma once

#include <string>
#include <string_view>

struct Program;

// The full path of name inside dir: no "\" is added after a root such as "a:\".
std::string PathInDirectory(std::string_view dir, std::string_view name);

// Verifies both directories, then fills program.pair.Files1 and, when Dir1 loaded, Files2 with
// the entries the filters accept. Shows its own messages; a failure sets AbortPair.
void LoadFileArrays(Program& program);

// Frees exactly the tables that were allocated.
void ReleaseFileTables(Program& program);
