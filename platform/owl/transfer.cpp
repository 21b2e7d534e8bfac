// TransferRecord: moving values between a record's fields and the dialog's controls.
#include "platform/owl/transfer.h"

#include "platform/owl/controls.h"

// Only addresses are kept, so the control and the field must outlive every later Run. The one
// field pointer that is set tells Run which kind of binding it has.
void TransferRecord::BindText(Control& control, std::string& field, int width) {
    bindings_.push_back(Binding{&control, &field, width, nullptr, nullptr});
}

void TransferRecord::BindCheck(Control& control, WORD& field) {
    bindings_.push_back(Binding{&control, nullptr, 0, &field, nullptr});
}

void TransferRecord::BindSelection(Control& control, int& field) {
    bindings_.push_back(Binding{&control, nullptr, 0, nullptr, &field});
}

void TransferRecord::Run(TransferDirection direction) const {
    const bool toControls = direction == TransferDirection::ToControls;
    for (const Binding& binding : bindings_) {
        if (binding.text != nullptr) {
            if (toControls) {
                binding.control->SetText(*binding.text);
            } else {
                std::string text = binding.control->GetText();
                // width counts the terminator: with width 13, a 20-character text is cut to 12. A
                // width of 0 or less turns the cut off.
                if (binding.width > 0 && static_cast<int>(text.size()) > binding.width - 1) {
                    text.resize(static_cast<std::size_t>(binding.width - 1));
                }
                *binding.text = std::move(text);
            }
        } else if (binding.check != nullptr) {
            // The cast is unchecked, so a control bound with BindCheck has to be a CheckBox or
            // derived from it.
            auto* box = static_cast<CheckBox*>(binding.control);
            if (toControls) {
                box->SetCheck(*binding.check);
            } else {
                *binding.check = static_cast<WORD>(box->GetCheck());
            }
        } else if (binding.selection != nullptr) {
            // Unchecked as well: BindSelection relies on its caller to pass a ListBox.
            auto* list = static_cast<ListBox*>(binding.control);
            if (toControls) {
                list->SetSelIndex(*binding.selection);
            } else {
                *binding.selection = list->GetSelIndex();
            }
        }
    }
}
