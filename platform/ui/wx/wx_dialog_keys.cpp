// The dialog's keyboard: Escape, Enter, access letters, as a dialog manager handles them.
#include "platform/ascii_case.h"
#include "platform/ui/wx/wx_controls.h"
#include "platform/ui/wx/wx_dialog.h"
#include "platform/user/messages.h"
#include "platform/user/user_input.h"

#include <cctype>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

char AccessLetterOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AsciiUpper(text[i + 1]);
    }
    return 0;
}

} // namespace

bool TakesDialogKeys(const WindowObject& model) {
    return model.modal || (model.style & WS_SYSMENU) != 0;
}

void WxDialog::OnKey(wxKeyEvent& event) {
    // A disabled window, or one in the background, takes no key at all.
    if (model_ == nullptr || !IsEnabled() || !IsActive())
        return;
    if (!TakesDialogKeys(*model_)) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    // The key's own window is the one with the focus; the toolkit's idea of the focus is
    // empty while another program's window has the keyboard.
    wxWindow* focus = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (focus == nullptr || focus == this)
        focus = wxWindow::FindFocus();
    if (key == WXK_ESCAPE) {
        UserKey(model_, VK_ESCAPE);
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        // Enter presses the push button that has the focus, else the default one.
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            if (widgets_[i] == focus && focus != nullptr &&
                ControlFamilyOf(model_->controls[i]->kind) == ControlFamily::Button) {
                UserPressed(model_->controls[i].get());
                return;
            }
        }
        UserKey(model_, VK_RETURN);
        return;
    }
    const bool typing = dynamic_cast<wxTextCtrl*>(focus) != nullptr ||
                        dynamic_cast<wxComboBox*>(focus) != nullptr ||
                        dynamic_cast<wxListBox*>(focus) != nullptr;
    if (key < 128 && std::isalnum(key) && !event.ControlDown() && (event.AltDown() || !typing) &&
        AccessKey(key)) {
        return;
    }
    event.Skip();
}

bool WxDialog::AccessKey(int key) {
    const char letter = AsciiUpper(static_cast<char>(key));
    auto& controls = model_->controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        WindowObject& control = *controls[i];
        if (!control.visible || !control.enabled || AccessLetterOf(control.text) != letter)
            continue;
        const ControlFamily family = ControlFamilyOf(control.kind);
        if (family == ControlFamily::Button || family == ControlFamily::Check ||
            family == ControlFamily::Radio) {
            if (widgets_[i] != nullptr)
                widgets_[i]->SetFocus();
            UserPressed(&control);
            if (WindowObject* now = ControlAt(i))
                SyncControl(*now, WindowChange::Check);
            return true;
        }
        // A label's letter moves the focus to the control it names: the next that takes it.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (widgets_[j] != nullptr && controls[j]->visible && controls[j]->enabled &&
                widgets_[j]->AcceptsFocus()) {
                widgets_[j]->SetFocus();
                return true;
            }
        }
        return false;
    }
    return false;
}
