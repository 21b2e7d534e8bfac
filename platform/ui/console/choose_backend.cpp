// The chooser lives beside the console backend, which every program links; the graphical
// backend is a separate library and comes in through the caller's factory.
#include "platform/ui/choose_backend.h"

#include "platform/ui/console/console_backend.h"

#include <cstdlib>

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

UiBackend* ChooseUiBackend(const std::function<UiBackend*()>& makeGraphical) {
    switch (ChosenUiBackend()) {
    case UiBackendChoice::Console:
        return &ConsoleUi();
    case UiBackendChoice::Scripted:
        if (UiBackend* installed = ActiveUiBackend())
            return installed;
        return &ConsoleUi();
    case UiBackendChoice::Wx:
    case UiBackendChoice::Default:
        break;
    }
    if (!HasDisplay() || !makeGraphical)
        return &ConsoleUi();
    if (UiBackend* graphical = makeGraphical())
        return graphical;
    return &ConsoleUi();
}
