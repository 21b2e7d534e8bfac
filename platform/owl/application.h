// Application: the program's application object, which owns the main window and runs the
// message loop until that window is destroyed.
#pragma once

#include "platform/owl/dialog_window.h"

#include <memory>

class Application {
public:
    virtual ~Application() = default;

    // Makes the main window, creates it, and dispatches messages until it is destroyed or
    // WM_QUIT arrives. Returns the exit code (WM_QUIT's, else 0); -1 when there was no main
    // window or it could not be created.
    int Run();

    DialogWindow* MainWindow() const { return mainWindow_.get(); }

protected:
    // Sets the main window (SetMainWindow); called by Run.
    virtual void InitMainWindow() = 0;
    void SetMainWindow(std::unique_ptr<DialogWindow> window) { mainWindow_ = std::move(window); }

private:
    std::unique_ptr<DialogWindow> mainWindow_;
};
