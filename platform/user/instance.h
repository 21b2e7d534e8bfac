// hPrevInstance and the windows of another copy of the program.
//
// Windows tells a program started a second time that a previous instance runs, and lets it
// find that instance's main window by class. Here a lock file in the user's Windows directory
// says whether another copy runs; the first copy publishes its main window under
// its class name on a Unix socket, through which a later copy asks whether the window is
// minimised and asks for it to be restored or brought to the top.
#pragma once

#include "platform/types.h"

#include <string_view>

// Whether another copy of the program moduleName ("DIRSYN42", "SETWISE") runs for this user
// and Windows directory. The first call in a copy that finds none takes the lock for as long
// as the copy runs; later calls in that copy return FALSE.
BOOL HasPreviousInstance(std::string_view moduleName);

// The first copy: later copies that look for className (a class name or a caption) reach
// window. Replaces what was
// published before; null withdraws it.
void PublishWindow(HWND window, std::string_view className);

// The first copy, on its own thread: carries out what later copies asked for since the last
// call (ShowWindow(SW_SHOWNORMAL) or BringWindowToTop on the published window). Backends and
// message loops call it whenever they look at input.
void ServeOtherCopies();
// A descriptor that becomes readable when a request of a later copy waits, for a backend that
// blocks on other input (-1 when nothing is published). ServeOtherCopies empties it.
int OtherCopyRequestFd();

// What a later copy learns of the first copy's window of className.
struct OtherCopyWindow {
    bool found = false;
    bool iconic = false;
};
OtherCopyWindow FindOtherCopyWindow(std::string_view className);
// Asks the first copy to restore its window (SW_SHOWNORMAL) or to bring it to the top;
// FALSE when it cannot be reached.
BOOL RestoreOtherCopyWindow(std::string_view className);
BOOL RaiseOtherCopyWindow(std::string_view className);

// What a later copy does with the first copy's window of className: restores it when it is
// minimised, else brings it to the top. FALSE when no such window answers.
BOOL ShowOtherCopyWindow(std::string_view className);
