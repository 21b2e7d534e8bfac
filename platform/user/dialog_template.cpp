// The registry of dialog templates.
#include "platform/user/dialog_template.h"

#include "platform/user/window_internal.h"

#include <memory>

namespace {

struct Registry {
    // Held by pointer so that a template keeps its address when the vector grows;
    // FindDialogTemplate hands that address out.
    std::vector<std::unique_ptr<DialogTemplate>> current;
    // A replaced template stays alive: windows made from it still point at it.
    std::vector<std::unique_ptr<DialogTemplate>> replaced;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

// Several controls may share the id -1, so asking for -1 gives just the first of them.
const ControlTemplate* DialogTemplate::Control(int id) const {
    for (const ControlTemplate& control : controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
    Registry& registry = TheRegistry();
    auto made = std::make_unique<DialogTemplate>(std::move(dialogTemplate));
    for (auto& entry : registry.current) {
        if (EqualsIgnoringCase(entry->name, made->name)) {
            // The old template is moved out before its slot is overwritten, since the assignment
            // would otherwise delete it. The new one takes the same slot, so a name occurs once in
            // current.
            registry.replaced.push_back(std::move(entry));
            entry = std::move(made);
            return;
        }
    }
    registry.current.push_back(std::move(made));
}

const DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (const auto& entry : TheRegistry().current) {
        if (EqualsIgnoringCase(entry->name, name))
            return entry.get();
    }
    return nullptr;
}
