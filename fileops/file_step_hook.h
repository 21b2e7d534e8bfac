// A test hook of the file operations: called after each block a copy writes and after each
// backup, so that a test can slow a run down and act at a chosen moment of it (rewrite a
// source under its copy, kill the run half-way).
#pragma once

#include <functional>

// An empty hook (the default) does nothing.
void SetFileStepHook(std::function<void()> hook);
void RunFileStepHook();
