// The graphical backend lives in a module of its own, loaded only when a display is there:
// a program started on the console then never maps the toolkit's libraries.
#pragma once

#include "platform/ui/backend.h"

// The module's file name, searched beside the program, then in ../lib/dirsynqr/backends
// from its folder (where the package installs it), then where the build installs and made
// it; a module of another build is passed over.
inline constexpr const char* kGraphicalModuleName = "dirsynqr-wx.so";

// Loads the module and opens the display; the factory ChooseUiBackend takes. Null, with one
// line on standard error, when the module is missing or broken or no display opens (the
// program then takes the console backend).
UiBackend* MakeGraphicalBackend();
// Closes the module's windows and the display, when it was loaded.
void StopGraphicalBackend();
