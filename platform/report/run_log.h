// The run log: one line per action of every Synq, appended to a file of the user's state
// folder ($XDG_STATE_HOME/dirsynqr/synq.log, else ~/.local/state/dirsynqr/synq.log).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The log is kept below this size: a line that would reach it first moves the log to
// synq.log.1 (replacing an older one) and starts a new one.
inline constexpr std::int64_t kRunLogLimit = 2 * 1024 * 1024;

// The host path of the log; empty when neither XDG_STATE_HOME nor HOME names a folder.
std::string RunLogPath();

// Appends the lines, each after the local date and time, creating the folders it needs.
// False when the log could not be written (the lines are then lost, the run is not).
[[nodiscard]] bool AppendRunLog(const std::vector<std::string>& lines);
