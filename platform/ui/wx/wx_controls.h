// The native widget of each control kind, in the plain look or in the module's styled look.
#pragma once

#include "platform/types.h"
#include "platform/ui/wx/wx_text.h"
#include "platform/user/window_object.h"

#include <wx/dc.h>
#include <wx/window.h>

struct BwccLook;
class wxButton;

// What a control does with the user, which decides the events it reports.
enum class ControlFamily { Button, Check, Radio, Edit, List, Combo, Passive };
ControlFamily ControlFamilyOf(ControlKind kind);

// The widget of control at area (pixels) on panel; null for a panel the dialog paints
// (BorShade). A radio button joins the radio buttons made just before it unless newGroup.
wxWindow* MakeControlWidget(wxWindow* panel, const WindowObject& control, const wxRect& area,
                            bool newGroup);
// The module's glyph on a push button of the styled look, where its text stays whole beside it.
void AddButtonGlyph(wxButton* button, const WindowObject& control, const BwccLook& look);
// Sets the widget from the model: Text, Check, Items, Selection or Limit.
void SyncControlWidget(wxWindow* widget, const WindowObject& control, WindowChange change);
// A BorShade panel of that form, by the module when it is loaded, else a plain etched frame.
void PaintShadePanel(wxDC& dc, const wxRect& area, DWORD form, const BwccLook* look);
