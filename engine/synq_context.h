// SynqContext: what a Synq run reads and sets: the file operations' state, the filters of the
// directory being read, and the windows of the run, owned by the program above it.
#pragma once

#include "engine/file_filters.h"
#include "engine/run_view.h"
#include "fileops/file_context.h"
#include "platform/types.h"

struct SynqContext : FileContext {
    FilterState filters; // the filters' state for the directory being read
    HWND mainWindow = nullptr;

    RunView& View() { return *view_; }

protected:
    // The windows the run talks to, for the whole life of the context.
    void SetView(RunView& view) {
        view_ = &view;
        fileView_ = &view;
    }

private:
    RunView* view_ = nullptr;
};
