// The message box window of both looks: its icon, its text and the buttons of its MB_ style.
// Compiled into the backend (plain look) and into BWCC.DLL (styled look).
#pragma once

#include "platform/types.h"

#include <string_view>

class wxWindow;
struct BwccLook;

// The name every message box window carries, so that tests and screenshots can find it.
inline constexpr const char* kMessageBoxWindowName = "dsq_messagebox";

// Runs a modal message box above parent (null: above nothing) and returns the id of the
// button pressed (IDOK ... IDNO). look null gives the plain look.
int ShowWxMessageBox(wxWindow* parent, std::string_view text, std::string_view caption, UINT style,
                     const BwccLook* look);
