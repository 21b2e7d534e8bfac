// The graphical UI backend over wxWidgets (GTK): real windows made from the dialog templates.
#pragma once

#include "platform/types.h"
#include "platform/ui/backend.h"

class wxWindow;

// Opens the display and returns the backend, or null with one line on standard error when
// no display can be opened (the program then takes the console backend). Made once; later
// calls return the same backend. The factory ChooseUiBackend takes.
UiBackend* MakeWxBackend();
// Closes every window and the display; for the end of the program and of tests.
void StopWxBackend();

// The native window that shows a dialog or a control (null when none does); for tests and
// the screenshots, which press buttons and read pixels as a user's eye would.
wxWindow* WxWindowOf(HWND window);
