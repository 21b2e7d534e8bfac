// ChooseUiBackend: the backend the program shows its windows with, picked at start-up.
#pragma once

#include "platform/ui/backend.h"

#include <functional>

// The console backend when DIRSYNQR_UI asks for it or when no display is there (DISPLAY and
// WAYLAND_DISPLAY empty); otherwise the backend makeGraphical makes, or the console one when
// it makes none (no display could be opened). Under DIRSYNQR_UI=scripted, the backend a test
// installed. The caller installs the result with SetUiBackend.
UiBackend* ChooseUiBackend(const std::function<UiBackend*()>& makeGraphical = {});
