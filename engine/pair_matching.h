// GenerateFileIndices: pairs the files of the two tables by name and plans each pair.
#pragma once

#include <cstdint>

struct SynqContext;

// Writes the action codes of both tables, the six byte totals and NothingToDo of
// program.pair; asks the size warning itself.
void GenerateFileIndices(SynqContext& program);

// The size warning's test, newer * 10 < older, made without the multiplication so that no
// size can overflow it.
bool MuchSmaller(std::int64_t newer, std::int64_t older);
