// RestoreFocus (platform/ui/wx/wx_dialog.h) stands alone: the styled look's module shows its
// message boxes with it too, and holds no dialog of the backend's.
#include "platform/ui/wx/wx_dialog.h"

#include <wx/toplevel.h>
#include <wx/window.h>

bool RestoreFocus(wxWindow* focus) {
    if (focus == nullptr || focus->IsBeingDeleted())
        return false;
    wxWindow* top = wxGetTopLevelParent(focus);
    if (top == nullptr || top->IsBeingDeleted() || !top->IsShown() || !top->IsEnabled())
        return false;
    top->Raise();
    focus->SetFocus();
    return true;
}
