// The subdirectory walk: Dir1 and its subdirectories, level by level, each paired with the
// same path on Dir2's drive.
#pragma once

#include <string>
#include <string_view>

struct SynqContext;

// The most directories one walk handles, Dir1 included.
inline constexpr int SubdirLimit = 20;

// Appends the walkable subdirectories of SubdirList entry `entry` to SubdirList.
void AcquireSubdirs(SynqContext& program, int entry);

// Runs the walk from program.pair.Dir1Path (UseDir1And, or UseSubOnly without Dir1 itself).
void RunSubdirWalk(SynqContext& program);

// path with each existing folder spelled as it is on disk (the DOS view ignores case).
std::string SpellingOnDisk(std::string_view path);

// path moved to another drive letter, keeping the rest.
std::string OnDrive(std::string_view path, char letter);
