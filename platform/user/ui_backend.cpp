// The active UI backend and the choice DIRSYNQR_UI makes.
#include "platform/ui/backend.h"
#include "platform/user/window_internal.h"

#include <cstdlib>
#include <string_view>

namespace {
// Not owned: nothing here deletes a backend, so whoever sets one must keep it alive while it is
// active.
UiBackend* activeBackend = nullptr;
}

UiBackend* SetUiBackend(UiBackend* backend) {
    // Handed back so that the caller can restore it later; null means none was active.
    UiBackend* previous = activeBackend;
    activeBackend = backend;
    return previous;
}

UiBackend* ActiveUiBackend() {
    return activeBackend;
}

// The environment is read at each call. An unset variable and an unknown name both give Default,
// with no error reported.
UiBackendChoice ChosenUiBackend() {
    const char* value = std::getenv("DIRSYNQR_UI");
    if (value == nullptr)
        return UiBackendChoice::Default;
    const std::string_view name(value);
    if (EqualsIgnoringCase(name, "console"))
        return UiBackendChoice::Console;
    if (EqualsIgnoringCase(name, "wx"))
        return UiBackendChoice::Wx;
    if (EqualsIgnoringCase(name, "scripted"))
        return UiBackendChoice::Scripted;
    return UiBackendChoice::Default;
}
