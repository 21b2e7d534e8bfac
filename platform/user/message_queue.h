// The message queue: PostMessage, PeekMessage, GetMessage, DispatchMessage, PostQuitMessage.
#pragma once

#include "platform/types.h"
#include "platform/user/messages.h"

enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001 };

// Queues a message for a window (null: for the program itself); FALSE for a destroyed window.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers a message at once: to a dialog's procedure, or to a control's own handling.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Lets the backend take in waiting input, then takes the first queued message for window
// (null: any) with a number from first to last (both 0: any). Never blocks.
BOOL PeekMessage(MSG& msg, HWND window, UINT first, UINT last, UINT removeFlag);
// Waits for a message; returns 0 for WM_QUIT, nonzero otherwise.
BOOL GetMessage(MSG& msg, HWND window, UINT first, UINT last);
BOOL TranslateMessage(const MSG& msg);
LRESULT DispatchMessage(const MSG& msg);
// Queues WM_QUIT with exitCode in wParam, behind the messages already waiting.
void PostQuitMessage(int exitCode);
// Drops every queued message; for tests and start-up.
void ClearMessageQueue();
