// LoadCursor / SetCursor: the mouse pointer over the program's windows.
#pragma once

#include "platform/types.h"

#include <cstdint>

struct CursorObject;
using HCURSOR = const CursorObject*;

enum CursorId : std::uintptr_t { IDC_ARROW = 32512, IDC_WAIT = 32514 };

// The system cursor of that id; instance is 0 for the system's cursors.
HCURSOR LoadCursor(UINT instance, CursorId id);
// Shows cursor (null: the arrow) and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
