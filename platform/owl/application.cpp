// Application: the main window's message loop.
#include "platform/owl/application.h"

#include "platform/user/message_queue.h"
#include "platform/user/window.h"

int Application::Run() {
    InitMainWindow();
    if (!mainWindow_ || !mainWindow_->Create())
        return -1;
    MSG msg;
    // Checked again after each message, because a handler may have destroyed the window.
    while (IsWindow(mainWindow_->Handle())) {
        // GetMessage gives false for WM_QUIT, whose wParam carries the exit code.
        if (!GetMessage(msg, nullptr, 0, 0))
            return static_cast<int>(msg.wParam);
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return 0;
}
