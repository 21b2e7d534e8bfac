// The looks at the entries of a listed folder (a stat and a read of the stored attribute each),
// spread over a few threads kept for the purpose when the folder is large: each look waits on
// the kernel alone, and the looks of a folder of hundreds are most of what a run of a tree in
// step costs (platform/dos only).
#pragma once

#include <cstddef>
#include <functional>

// Calls look(i) once for every i below count and returns when every call has returned. With a
// count of at least the spread's threshold the calls are shared between this thread and the
// helper threads; otherwise, and in a child forked from a process that had them, they all run
// here, in order. look must be safe to call from several threads at once and must write only
// what belongs to its own i. An exception a call throws is thrown here, after the other calls
// have returned (some may then not have been made).
void LookAtEach(std::size_t count, const std::function<void(std::size_t)>& look);

// How the looks are spread: the number of helper threads besides the caller (0: every look on
// the calling thread) and the smallest count that is spread. For tests, which also set a call
// made at the start of each LookAtEach (between a folder's reading and the looks at its
// names). Returns the spread that held before.
struct LookSpread {
    int helpers = 0;
    std::size_t threshold = 0;
    std::function<void()> beforeLooks;
};
LookSpread SetLookSpreadForTests(LookSpread spread);
LookSpread DefaultLookSpread();
