// One dialog of the window model shown as a native top-level window (a frame, so that the
// main window can be minimised like any application window): its controls laid out in dialog
// units, kept in step with the model, and the user's actions reported back to it.
#pragma once

#include "platform/types.h"
#include "platform/user/window_object.h"

#include <vector>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>

struct BwccLook;

// Whether a window takes the dialog keys (Escape, Enter, F1, access letters): modal dialogs
// and windows with a system menu (the main window) do; a status dialog does not, so that a
// stray Escape while the engine pumps does not cancel the run.
bool TakesDialogKeys(const WindowObject& model);

// Gives the keyboard back to a control that had it before a nested window opened; false
// when that control or its window is gone, hidden or disabled.
bool RestoreFocus(wxWindow* focus);

class WxDialog : public wxFrame {
public:
    // look is the module's styled look for dialogs of the Bor* classes, else null.
    WxDialog(WindowObject* model, wxWindow* parent, const BwccLook* look);
    ~WxDialog() override;

    // The model's dialog is gone: events no longer reach it.
    void Detach();
    WindowObject* Model() const { return model_; }
    const BwccLook* Look() const { return look_; }

    // Mirrors one change of the dialog or of one of its controls.
    void Sync(WindowObject* window, WindowChange change);
    // Shows the dialog with the focus on the control the model names.
    void ShowAsModel();
    void FocusModelControl();
    // Runs the dialog's own loop, the other windows disabled, until the model ends it.
    void RunModalLoop();
    // Gives the keyboard to the owner's control that its model names.
    void FocusOwner();

private:
    void Build();
    void BuildControl(WindowObject& control, std::size_t index, bool newRadioGroup);
    void SyncRadioGroup(std::size_t index);
    void FitLabels();
    void ActivateLater();
    void SyncControl(WindowObject& control, WindowChange change);
    void SyncDialog(WindowChange change);
    WindowObject* ControlAt(std::size_t index) const;
    void OnKey(wxKeyEvent& event);
    bool AccessKey(int key);
    void Paint(wxPaintEvent& event);

    WindowObject* model_;
    wxModalEventLoop* modalLoop_ = nullptr;
    const BwccLook* look_;
    wxPanel* panel_ = nullptr;
    bool syncing_ = false; // the backend is setting a widget: its events are not the user's
    std::vector<wxWindow*> widgets_; // by control index; null for painted panels
    // The toolkit's radio groups always have one button on; a hidden one of each group
    // stands for "none checked", which the model allows. By control index.
    std::vector<wxWindow*> radioNone_;
};
