// VerifyDirectory and CreateDirectoryPath: a pair's directories exist before they are read.
#pragma once

#include <string_view>

struct SynqContext;

// Makes sure path exists, offering to create it (or creating it under CreateNewDir). Its result
// is program.run.DirsOk, cleared when the directory stays missing, and program.run.StopBatch,
// set when the user chooses to end the whole Synq. The caller sets DirsOk before verifying.
void VerifyDirectory(SynqContext& program, std::string_view path);

// Creates every missing level of path; 1 when the whole path can be entered afterwards, else 0.
int CreateDirectoryPath(SynqContext& program, std::string_view path);
