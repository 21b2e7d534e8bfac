// Building a native window from a dialog of the model and keeping the two in step.
#include "platform/ui/wx/wx_dialog.h"

#include "platform/bwcc/bwcc.h"
#include "platform/ui/wx/wx_combo_list.h"
#include "platform/ui/wx/wx_controls.h"
#include "platform/ui/wx/wx_icon.h"
#include "platform/user/messages.h"
#include "platform/user/user_input.h"
#include "platform/user/window.h"

#include <cctype>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

long FrameStyle(const WindowObject& model, wxWindow* parent) {
    long flags = 0;
    if ((model.style & WS_CAPTION) != 0)
        flags |= wxCAPTION;
    if ((model.style & WS_SYSMENU) != 0)
        flags |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if ((model.style & WS_MINIMIZEBOX) != 0)
        flags |= wxMINIMIZE_BOX;
    if ((model.style & WS_MAXIMIZEBOX) != 0 && model.menuHasMaximize)
        flags |= wxMAXIMIZE_BOX;
    if ((model.style & WS_THICKFRAME) != 0 && model.menuHasSize)
        flags |= wxRESIZE_BORDER;
    // Owned windows stay above their owner and out of the task bar.
    if (parent != nullptr)
        flags |= wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR;
    if (model.topmost)
        flags |= wxSTAY_ON_TOP;
    return flags;
}

// The push button that cancels, where it is not the standard one with id 2.
WindowObject* CancelButton(const WindowObject& model) {
    if (model.Control(2) != nullptr)
        return nullptr;
    for (const auto& control : model.controls) {
        if (ControlFamilyOf(control->kind) != ControlFamily::Button || !control->enabled)
            continue;
        const wxString text = wxControl::RemoveMnemonics(ProgramText(control->text));
        if (text.StartsWith("Cancel"))
            return control.get();
    }
    return nullptr;
}

} // namespace

WxDialog::WxDialog(WindowObject* model, wxWindow* parent, const BwccLook* look)
    : model_(model), look_(look) {
    // A key that this window does not use goes no further: not to its owner, whose access
    // letters and dialog keys are not the user's to press now. An owned window is a dialog
    // to the window manager, transient for its owner.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS |
                  (parent != nullptr ? wxTOPLEVEL_EX_DIALOG : 0));
    Create(parent, wxID_ANY, ProgramText(model->text), wxDefaultPosition, wxDefaultSize,
           FrameStyle(*model, parent));
    panel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
    if (look_ != nullptr) {
        const DWORD face = look_->faceColour;
        panel_->SetBackgroundColour(wxColour((face >> 16) & 0xFF, (face >> 8) & 0xFF, face & 0xFF));
        const DWORD text = look_->textColour;
        panel_->SetForegroundColour(wxColour((text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF));
        if (look_->boldText)
            panel_->SetFont(panel_->GetFont().Bold());
    }
    Build();

    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (model_ == nullptr || !event.CanVeto()) {
            event.Skip();
            return;
        }
        // The model decides: its procedure destroys the window, or not. Closing the frame
        // of a window whose Cancel button has an id of its own is that Cancel.
        event.Veto();
        if (WindowObject* cancel = CancelButton(*model_)) {
            UserPressed(cancel);
        } else {
            UserClosed(model_);
        }
    });
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        if (model_ != nullptr)
            UserIconised(model_, event.IsIconized());
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (model_ != nullptr && event.GetActive())
            UserActivated(model_);
    });
    Bind(wxEVT_CHAR_HOOK, &WxDialog::OnKey, this);
    panel_->Bind(wxEVT_PAINT, &WxDialog::Paint, this);

    // F1 reaches the dialog as the Help command through an accelerator, where there is a
    // Help button to stand for.
    if (model_->Control(998) != nullptr && TakesDialogKeys(*model_)) {
        wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, 998);
        SetAcceleratorTable(wxAcceleratorTable(1, &help));
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent&) {
                if (model_ != nullptr)
                    UserKey(model_, VK_F1);
            },
            998);
    }
}

WxDialog::~WxDialog() {
    // The toolkit may take a window with its parent; the model must not keep pointing at it.
    Detach();
}

void WxDialog::Build() {
    const wxSize client =
        panel_->ConvertDialogToPixels(wxSize(model_->rect.width, model_->rect.height));
    SetClientSize(client);
    panel_->SetSize(client);
    if (!model_->dialogTemplate->iconName.empty()) {
        wxIcon icon;
        icon.CopyFromBitmap(ProgramIcon(model_->dialogTemplate->iconName, 32));
        SetIcon(icon);
    }
    const auto& controls = model_->controls;
    widgets_.assign(controls.size(), nullptr);
    radioNone_.assign(controls.size(), nullptr);
    auto isRadio = [&](std::size_t i) {
        return i < controls.size() && ControlFamilyOf(controls[i]->kind) == ControlFamily::Radio;
    };
    std::size_t groupStart = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const bool newGroup =
            isRadio(i) && (!isRadio(i - 1) || i == 0 || (controls[i]->flags & CF_GROUP) != 0);
        if (newGroup)
            groupStart = i;
        BuildControl(*controls[i], i, newGroup);
        const bool groupEnds =
            isRadio(i) && (!isRadio(i + 1) || (controls[i + 1]->flags & CF_GROUP) != 0);
        if (groupEnds) {
            auto* none = new wxRadioButton(panel_, wxID_ANY, wxString());
            none->Hide();
            for (std::size_t j = groupStart; j <= i; ++j)
                radioNone_[j] = none;
        }
    }
    for (const auto& control : controls) {
        for (WindowChange change :
             {WindowChange::Text, WindowChange::Items, WindowChange::Selection, WindowChange::Check,
              WindowChange::Limit, WindowChange::Enabled, WindowChange::Visible}) {
            SyncControl(*control, change);
        }
    }
    FitLabels();
    for (wxWindow* widget : widgets_) {
        if (widget != nullptr)
            ListTakesFontOfBox(widget);
    }
    if (look_ != nullptr) {
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            if (auto* button = dynamic_cast<wxButton*>(widgets_[i]))
                AddButtonGlyph(button, *controls[i], *look_);
        }
    }
    if (GetParent() != nullptr) {
        CentreOnParent();
    } else {
        CentreOnScreen();
    }
}

void WxDialog::FitLabels() {
    // The styled look's bold face is wider than the one the template was laid out for. A
    // label that would be cut takes the regular weight; when one check box or radio button
    // (or one push button) must, they all do, so that the buttons of a dialog look alike.
    if (look_ == nullptr)
        return;
    auto cut = [&](std::size_t i) {
        const WindowObject& control = *model_->controls[i];
        const int width = panel_->ConvertDialogToPixels(wxSize(control.rect.width, 0)).x;
        const ControlFamily family = ControlFamilyOf(control.kind);
        // Check boxes and radio buttons draw their box before the text; push buttons have
        // their padding and perhaps a glyph.
        int extra = 0;
        if (family == ControlFamily::Check || family == ControlFamily::Radio) {
            extra = widgets_[i]->GetCharHeight() * 2;
        } else if (auto* button = dynamic_cast<wxButton*>(widgets_[i])) {
            extra = button->GetCharWidth() * 3;
            if (button->GetBitmap().IsOk())
                extra += button->GetBitmap().GetWidth() + button->GetCharWidth();
        }
        const wxString text = wxControl::RemoveMnemonics(ProgramText(control.text));
        return widgets_[i]->GetTextExtent(text).x + extra > width;
    };
    auto isButtonLike = [&](std::size_t i) {
        const ControlFamily family = ControlFamilyOf(model_->controls[i]->kind);
        return family == ControlFamily::Check || family == ControlFamily::Radio;
    };
    auto isPushButton = [&](std::size_t i) {
        return ControlFamilyOf(model_->controls[i]->kind) == ControlFamily::Button;
    };
    bool anyButtonCut = false;
    bool anyPushCut = false;
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (widgets_[i] == nullptr || !cut(i))
            continue;
        if (isButtonLike(i))
            anyButtonCut = true;
        if (isPushButton(i))
            anyPushCut = true;
    }
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        wxWindow* widget = widgets_[i];
        if (widget == nullptr || widget->GetFont().GetWeight() != wxFONTWEIGHT_BOLD)
            continue;
        const bool passive = ControlFamilyOf(model_->controls[i]->kind) == ControlFamily::Passive;
        if ((isButtonLike(i) && anyButtonCut) || (isPushButton(i) && anyPushCut) ||
            (passive && cut(i))) {
            widget->SetFont(widget->GetFont().GetBaseFont());
        }
    }
}

WindowObject* WxDialog::ControlAt(std::size_t index) const {
    if (model_ == nullptr || index >= model_->controls.size())
        return nullptr;
    return model_->controls[index].get();
}

void WxDialog::BuildControl(WindowObject& control, std::size_t index, bool newRadioGroup) {
    const wxRect area(
        panel_->ConvertDialogToPixels(wxPoint(control.rect.x, control.rect.y)),
        panel_->ConvertDialogToPixels(wxSize(control.rect.width, control.rect.height)));
    wxWindow* widget = MakeControlWidget(panel_, control, area, newRadioGroup);
    widgets_[index] = widget;
    control.native = widget;
    if (widget == nullptr)
        return;
    // The toolkit cannot draw a check box or radio button narrower than its text; one that
    // does not fit runs the few pixels it needs past its place.
    const ControlFamily family = ControlFamilyOf(control.kind);
    if ((family == ControlFamily::Check || family == ControlFamily::Radio) &&
        widget->GetBestSize().x > area.width) {
        widget->SetSize(widget->GetBestSize().x, area.height);
    }

    // Every handler finds its control again through the model, which may be gone by then.
    auto item = [this, index]() { return ControlAt(index); };
    auto resync = [this, index]() {
        if (WindowObject* now = ControlAt(index))
            SyncControl(*now, WindowChange::Check);
    };
    switch (ControlFamilyOf(control.kind)) {
    case ControlFamily::Button:
        widget->Bind(wxEVT_BUTTON, [item](wxCommandEvent&) {
            if (WindowObject* c = item())
                UserPressed(c);
        });
        break;
    case ControlFamily::Check:
        // The widget toggled itself; the model says what the state really is.
        widget->Bind(wxEVT_CHECKBOX, [item, resync](wxCommandEvent&) {
            if (WindowObject* c = item())
                UserPressed(c);
            resync();
        });
        break;
    case ControlFamily::Radio:
        widget->Bind(wxEVT_RADIOBUTTON, [item, resync](wxCommandEvent&) {
            if (WindowObject* c = item())
                UserPressed(c);
            resync();
        });
        break;
    case ControlFamily::Edit:
        widget->Bind(wxEVT_TEXT, [this, item](wxCommandEvent& event) {
            if (syncing_)
                return;
            if (WindowObject* c = item())
                UserTyped(c, event.GetString().utf8_string());
        });
        break;
    case ControlFamily::List:
        widget->Bind(wxEVT_LISTBOX, [this, item](wxCommandEvent& event) {
            if (syncing_)
                return;
            if (WindowObject* c = item())
                UserSelected(c, event.GetSelection());
        });
        // The toolkit reported the first click's selection already; the double click
        // selects again and notifies, as the model's double click does.
        widget->Bind(wxEVT_LISTBOX_DCLICK, [item](wxCommandEvent& event) {
            if (WindowObject* c = item())
                UserDoubleClicked(c, event.GetSelection());
        });
        break;
    case ControlFamily::Combo:
        widget->Bind(wxEVT_COMBOBOX, [this, item](wxCommandEvent& event) {
            if (syncing_)
                return;
            if (WindowObject* c = item())
                UserSelected(c, event.GetSelection());
        });
        widget->Bind(wxEVT_CHOICE, [this, item](wxCommandEvent& event) {
            if (syncing_)
                return;
            if (WindowObject* c = item())
                UserSelected(c, event.GetSelection());
        });
        widget->Bind(wxEVT_TEXT, [this, item](wxCommandEvent& event) {
            if (syncing_)
                return;
            WindowObject* c = item();
            if (c != nullptr && c->kind == ControlKind::ComboDropDown) {
                UserTyped(c, event.GetString().utf8_string());
            }
        });
        break;
    case ControlFamily::Passive:
        break;
    }
    widget->Bind(wxEVT_SET_FOCUS, [item](wxFocusEvent& event) {
        event.Skip();
        if (WindowObject* c = item())
            ::SetFocus(c);
    });
}

void WxDialog::SyncRadioGroup(std::size_t index) {
    wxWindow* none = radioNone_[index];
    if (none == nullptr)
        return;
    wxWindow* checked = none;
    for (std::size_t i = 0; i < radioNone_.size(); ++i) {
        if (radioNone_[i] == none && model_->controls[i]->check == 1 && widgets_[i] != nullptr) {
            checked = widgets_[i];
            break;
        }
    }
    static_cast<wxRadioButton*>(checked)->SetValue(true);
}

void WxDialog::SyncControl(WindowObject& control, WindowChange change) {
    wxWindow* widget = static_cast<wxWindow*>(control.native);
    if (widget == nullptr) {
        // A painted panel: only its visibility shows.
        if (change == WindowChange::Visible)
            panel_->Refresh();
        return;
    }
    syncing_ = true;
    switch (change) {
    case WindowChange::Check:
        if (ControlFamilyOf(control.kind) == ControlFamily::Radio) {
            for (std::size_t i = 0; i < widgets_.size(); ++i) {
                if (widgets_[i] == widget)
                    SyncRadioGroup(i);
            }
        } else {
            SyncControlWidget(widget, control, change);
        }
        break;
    case WindowChange::Enabled:
        widget->Enable(control.enabled);
        // The styled look sets its own text colour, which the toolkit then keeps in every
        // state: a disabled control must be greyed here, or it looks live.
        if (look_ != nullptr && ControlFamilyOf(control.kind) != ControlFamily::Edit)
            widget->SetForegroundColour(control.enabled ? panel_->GetForegroundColour()
                                                        : wxColour(128, 128, 128));
        break;
    case WindowChange::Visible:
        widget->Show(control.visible);
        break;
    default:
        SyncControlWidget(widget, control, change);
        break;
    }
    syncing_ = false;
}

void WxDialog::SyncDialog(WindowChange change) {
    switch (change) {
    case WindowChange::Text:
        SetTitle(ProgramText(model_->text));
        break;
    case WindowChange::Enabled:
        Enable(model_->enabled);
        break;
    case WindowChange::Visible:
        if (model_->visible && !IsShown()) {
            ShowAsModel();
        } else if (!model_->visible && IsShown()) {
            Hide();
        }
        break;
    case WindowChange::Iconic:
        if (IsIconized() != model_->iconic)
            Iconize(model_->iconic);
        if (!model_->iconic) {
            Raise();
            ActivateLater();
        }
        break;
    case WindowChange::Topmost:
        SetWindowStyleFlag(model_->topmost ? GetWindowStyleFlag() | wxSTAY_ON_TOP
                                           : GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
        if (model_->topmost)
            Raise();
        break;
    case WindowChange::BroughtToTop:
        if (IsIconized())
            Iconize(false);
        Raise();
        ActivateLater();
        break;
    case WindowChange::Ended:
        if (modalLoop_ != nullptr)
            modalLoop_->ScheduleExit();
        break;
    default:
        break;
    }
}

void WxDialog::ActivateLater() {
    // Restoring or raising a window activates it, and the window hears of it (its caption
    // follows), whether or not a window manager reports the activation too.
    if (model_ != nullptr && !model_->iconic)
        UserActivated(model_);
}

void WxDialog::Sync(WindowObject* window, WindowChange change) {
    if (model_ == nullptr)
        return;
    if (window == model_) {
        SyncDialog(change);
        return;
    }
    SyncControl(*window, change);
}

void WxDialog::Detach() {
    if (model_ != nullptr) {
        model_->native = nullptr;
        for (const auto& control : model_->controls)
            control->native = nullptr;
    }
    model_ = nullptr;
    if (modalLoop_ != nullptr)
        modalLoop_->ScheduleExit();
}

void WxDialog::FocusModelControl() {
    if (model_ == nullptr)
        return;
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (model_->controls[i]->id != model_->focusId || widgets_[i] == nullptr)
            continue;
        widgets_[i]->SetFocus();
        // An edit field that gets the focus from the dialog shows its text selected.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(widgets_[i]))
            edit->SelectAll();
        return;
    }
}

void WxDialog::ShowAsModel() {
    Show();
    Raise();
    FocusModelControl();
}

void WxDialog::RunModalLoop() {
    if (model_ == nullptr || model_->ended)
        return;
    // The control that has the keyboard now gets it back when this window has closed, so
    // that the window below takes its keys at once, without a click.
    wxWeakRef<wxWindow> focusBefore = wxWindow::FindFocus();
    {
        wxWindowDisabler others(this);
        ShowAsModel();
        wxModalEventLoop loop(this);
        modalLoop_ = &loop;
        if (model_ != nullptr && !model_->ended)
            loop.Run();
        modalLoop_ = nullptr;
    }
    Hide();
    if (!RestoreFocus(focusBefore))
        FocusOwner();
}

void WxDialog::FocusOwner() {
    // The control that had the keyboard is gone with its window: the owner's own control
    // that the model names takes it.
    auto* owner = dynamic_cast<WxDialog*>(GetParent());
    if (owner == nullptr || owner->IsBeingDeleted() || !owner->IsShown() || !owner->IsEnabled())
        return;
    owner->Raise();
    owner->FocusModelControl();
}

void WxDialog::Paint(wxPaintEvent&) {
    wxPaintDC dc(panel_);
    if (model_ == nullptr)
        return;
    for (const auto& control : model_->controls) {
        if (control->kind != ControlKind::Shade || !control->visible)
            continue;
        const wxRect area(
            panel_->ConvertDialogToPixels(wxPoint(control->rect.x, control->rect.y)),
            panel_->ConvertDialogToPixels(wxSize(control->rect.width, control->rect.height)));
        PaintShadePanel(dc, area, control->style, look_);
    }
}
