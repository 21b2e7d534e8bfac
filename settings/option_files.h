// LoadDirectoryOptions / WriteOptionFile: EXCLUDE.SYQ and OPTIONS.SYQ in Dir1.
#pragma once

struct Program;

// For the pair at hand (program.pair.Dir1Path): sets AbortPair when Dir1 holds EXCLUDE.SYQ,
// else takes the overridable options from Dir1's OPTIONS.SYQ or from SessionOptions.
void LoadDirectoryOptions(Program& program);

// Writes the overridable working values into Dir1's OPTIONS.SYQ; true when every key was
// written (and the user told so), false when the failures have been reported.
bool WriteOptionFile(Program& program);
