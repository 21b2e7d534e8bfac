// FileView: what the file operations of a run need of the windows: the message pump of long
// work, the end of the program, and the texts of the open status dialog.
#pragma once

#include <string>
#include <string_view>

// Ids of the status dialogs' variable texts: source path, its description, target path, its
// description, and the copy's progress line under the texts of DIALOG_TRANSFERSTATUS.
enum : int {
    StatusSource = 161,
    StatusSourceInfo = 162,
    StatusTarget = 163,
    StatusTargetInfo = 164,
    StatusProgress = 165,
};

class FileView {
public:
    virtual ~FileView() = default;

    // Hands every waiting window message on. A quit message ends the program at once with
    // exit code 0; nothing after it is dispatched.
    virtual void PumpMessages() = 0;
    // Ends the program at once with exitCode.
    virtual void EndProgram(int exitCode) = 0;

    // At most one status dialog is open; without one the texts are empty and setting them
    // does nothing.
    virtual bool StatusOpen() const = 0;
    virtual void SetStatusText(int id, std::string_view text) = 0; // id 161..165
    virtual std::string StatusText(int id) const = 0;
};
