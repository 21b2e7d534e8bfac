// Control widgets: which wx class shows which control kind, and how the model's state is set
// on it. Sizes come from the template in dialog units; the toolkit draws the rest.
#include "platform/ui/wx/wx_controls.h"

#include "platform/bwcc/bwcc.h"
#include "platform/ui/wx/wx_icon.h"
#include "platform/ui/wx/wx_toolkit_call.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The order of the model's items is kept, so an index in the widget's list is the same index in
// control.items; SyncControlWidget passes selections across on that footing.
wxArrayString Items(const WindowObject& control) {
    wxArrayString items;
    items.reserve(control.items.size());
    for (const std::string& item : control.items)
        items.push_back(ProgramText(item));
    return items;
}

// The module draws a button's glyph (a check mark on OK, a cross on Cancel ...) beside its text.
void AddGlyph(wxButton* button, int id, const BwccLook& look) {
    // The glyph is a square as high as a line of the button's text, but at least 12 pixels: a
    // height of 9 gives 12, a height of 17 gives 17.
    const int size = std::max(12, button->GetCharHeight());
    wxImage image(size, size);
    image.InitAlpha();
    // Starting fully transparent, the image lets the button's own face show wherever the module
    // draws nothing.
    std::fill_n(image.GetAlpha(), size * size, 0);
    bool drawn = false;
    {
        // The inner block matters: the drawing context writes its pixels back to the image when it
        // is destroyed, so it must be gone before the bitmap is made.
        wxGCDC dc(wxGraphicsContext::Create(image));
        drawn = look.PaintGlyph(dc, wxRect(0, 0, size, size), id);
    }
    if (drawn)
        button->SetBitmap(wxBitmap(image));
}

// The width the toolkit asks for a button like this one with its glyph; -1 where it cannot
// say. Its margins are its theme's, whatever the size of the font.
int WidthWithGlyph(const wxButton& button, int id, const BwccLook& look) {
    using PreferredWidth = void (*)(void* widget, int* least, int* natural);
    // The function is looked up by name once, on the first call, and the answer, null included, is
    // kept for the rest of the run.
    static const auto preferred = ToolkitCallOf<PreferredWidth>("gtk_widget_get_preferred_width");
    if (preferred == nullptr)
        return -1;
    // Measuring on a separate button leaves the real one untouched when the glyph turns out not to
    // fit. The probe needs the same parent, label and font, or its width would say nothing about
    // the real button.
    auto* probe = new wxButton(button.GetParent(), wxID_ANY, button.GetLabel(), wxDefaultPosition,
                               wxDefaultSize, wxBU_EXACTFIT);
    probe->Hide();
    probe->SetFont(button.GetFont());
    AddGlyph(probe, id, look);
    int least = 0;
    // Stays -1 when the probe has no native handle, which sends the caller to its own estimate
    // just as a missing toolkit function does.
    int natural = -1;
    if (probe->GetHandle() != nullptr)
        preferred(probe->GetHandle(), &least, &natural);
    probe->Destroy();
    return natural;
}

} // namespace

// WxDialog::Build calls this after FitLabels, because a label that changes from bold to regular
// weight changes the width measured here.
void AddButtonGlyph(wxButton* button, const WindowObject& control, const BwccLook& look) {
    // A glyph only where the text, in the face it has now, stays whole beside it. The toolkit
    // says what it needs, measured on a hidden probe with the glyph; else the button's own
    // margins, the glyph and the gap between are taken as about three characters.
    int needed = WidthWithGlyph(*button, control.id, look);
    // The estimate adds text, glyph and three characters: a text of 40 pixels, a character height
    // of 16 and a width of 7 need 40 + 16 + 21 = 77, so a button 80 wide gets its glyph and one 75
    // wide does not.
    if (needed < 0) {
        const wxString text = wxControl::RemoveMnemonics(ProgramText(control.text));
        needed =
            button->GetTextExtent(text).x + button->GetCharHeight() + button->GetCharWidth() * 3;
    }
    if (needed <= button->GetSize().x)
        AddGlyph(button, control.id, look);
}

namespace {

long StaticAlign(ControlKind kind) {
    switch (kind) {
    case ControlKind::StaticCenter:
        return wxALIGN_CENTRE_HORIZONTAL;
    case ControlKind::StaticRight:
        return wxALIGN_RIGHT;
    default:
        return wxALIGN_LEFT;
    }
}

} // namespace

// Kinds not named here, such as static texts, group boxes, icons and shades, fall to Passive, for
// which WxDialog::BuildControl binds no handler but the focus one. A new kind that takes input
// needs a case here, or its events never reach the model.
ControlFamily ControlFamilyOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return ControlFamily::Button;
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::ThreeState:
    case ControlKind::AutoThreeState:
        return ControlFamily::Check;
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
        return ControlFamily::Radio;
    case ControlKind::Edit:
        return ControlFamily::Edit;
    case ControlKind::ListBox:
        return ControlFamily::List;
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropDownList:
        return ControlFamily::Combo;
    default:
        return ControlFamily::Passive;
    }
}

// The panel owns the widget returned. Lists, edit fields and static texts are made empty;
// WxDialog::Build fills them afterwards through SyncControlWidget.
wxWindow* MakeControlWidget(wxWindow* panel, const WindowObject& control, const wxRect& area,
                            bool newGroup) {
    const wxPoint at = area.GetPosition();
    const wxSize size = area.GetSize();
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new wxButton(panel, wxID_ANY, ProgramText(control.text), at, size);
        if (control.kind == ControlKind::DefPushButton)
            button->SetDefault();
        return button;
    }
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
        return new wxCheckBox(panel, wxID_ANY, ProgramText(control.text), at, size, wxCHK_2STATE);
    case ControlKind::ThreeState:
    case ControlKind::AutoThreeState:
        // Without the second flag only the program could set the third state. What a click leaves
        // on the widget is provisional, since the dialog sets it again from the model.
        return new wxCheckBox(panel, wxID_ANY, ProgramText(control.text), at, size,
                              wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
        // Groups follow the order of creation: a button without wxRB_GROUP joins the group before
        // it. The hidden button that WxDialog::Build adds after each group relies on this too.
        return new wxRadioButton(panel, wxID_ANY, ProgramText(control.text), at, size,
                                 newGroup ? wxRB_GROUP : 0);
    case ControlKind::GroupBox:
        return new wxStaticBox(panel, wxID_ANY, ProgramText(control.text), at, size);
    case ControlKind::StaticLeft:
    case ControlKind::StaticCenter:
    case ControlKind::StaticRight: {
        // The texts the program sets (paths) lose their middle rather than their end when
        // they do not fit; fixed labels are sized to fit.
        long style = wxST_NO_AUTORESIZE | StaticAlign(control.kind);
        // An id of 0 or more marks a text the program may set; SyncControlWidget uses the same
        // test to choose how the label is written.
        if (control.id >= 0)
            style |= wxST_ELLIPSIZE_MIDDLE;
        return new wxStaticText(panel, wxID_ANY, wxString(), at, size, style);
    }
    case ControlKind::Icon: {
        // The icon is square, on the shorter side of its area but never under 32 pixels: 48 by 60
        // gives 48, while 40 by 20 gives 32 and runs past its area.
        const int side = std::max(32, std::min(size.x, size.y));
        return new wxStaticBitmap(panel, wxID_ANY, ProgramIcon(control.text, side), at,
                                  wxSize(side, side));
    }
    case ControlKind::Edit: {
        long style = (control.flags & CF_READONLY) != 0 ? wxTE_READONLY : 0;
        return new wxTextCtrl(panel, wxID_ANY, wxString(), at, size, style);
    }
    case ControlKind::ListBox: {
        return new wxListBox(panel, wxID_ANY, at, size, 0, nullptr,
                             wxLB_SINGLE | wxLB_NEEDED_SB | wxLB_HSCROLL);
    }
    case ControlKind::ComboDropDown:
        // The template's height includes the dropped list; the closed box takes its own.
        return new wxComboBox(panel, wxID_ANY, wxString(), at, wxSize(size.x, -1), 0, nullptr,
                              wxCB_DROPDOWN);
    case ControlKind::ComboDropDownList:
        return new wxChoice(panel, wxID_ANY, at, wxSize(size.x, -1));
    // With no widget, the control's native pointer stays null; WxDialog::SyncControl takes that as
    // the sign to repaint the panel when visibility changes.
    case ControlKind::Shade:
        return nullptr;
    }
    return nullptr;
}

// The widget's actual class, found by dynamic_cast, picks the call. ChangeValue is used for texts
// because, unlike SetValue, it sends no text event that would come back as typing.
void SyncControlWidget(wxWindow* widget, const WindowObject& control, WindowChange change) {
    switch (change) {
    case WindowChange::Text:
        if (auto* edit = dynamic_cast<wxTextCtrl*>(widget)) {
            // Equal text is not written again, since that would disturb the caret of a user who is
            // typing in the field.
            if (edit->GetValue().utf8_string() != control.text)
                edit->ChangeValue(ProgramText(control.text));
        } else if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
            if (combo->GetValue().utf8_string() != control.text)
                combo->ChangeValue(ProgramText(control.text));
        } else if (auto* label = dynamic_cast<wxStaticText*>(widget)) {
            // Texts the program sets are shown as they are; fixed labels keep their access letter.
            if (control.id >= 0) {
                // SetLabelText escapes ampersands, so a folder named R&D is shown whole instead of
                // losing the & to an underlined D.
                label->SetLabelText(ProgramText(control.text));
            } else {
                label->SetLabel(ProgramText(control.text));
            }
        } else if (dynamic_cast<wxChoice*>(widget) == nullptr &&
                   dynamic_cast<wxStaticBitmap*>(widget) == nullptr) {
            // Push buttons, check boxes, radio buttons and group boxes take their label here, with
            // & marking the access letter. A wxChoice shows its selected item instead, and a
            // bitmap has no text.
            widget->SetLabel(ProgramText(control.text));
        }
        break;
    case WindowChange::Check:
        // Radio buttons do not pass this test; WxDialog::SyncRadioGroup sets them, as a whole
        // group.
        if (auto* check = dynamic_cast<wxCheckBox*>(widget)) {
            if (check->Is3State()) {
                check->Set3StateValue(control.check == 2   ? wxCHK_UNDETERMINED
                                      : control.check == 1 ? wxCHK_CHECKED
                                                           : wxCHK_UNCHECKED);
            } else {
                check->SetValue(control.check != 0);
            }
        }
        break;
    case WindowChange::Items:
        if (auto* list = dynamic_cast<wxListBox*>(widget)) {
            list->Set(Items(control));
        } else if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
            combo->Set(Items(control));
            combo->ChangeValue(ProgramText(control.text));
        } else if (auto* choice = dynamic_cast<wxChoice*>(widget)) {
            choice->Set(Items(control));
        }
        // Replacing the items loses the widget's selection, so the model's selection must be
        // applied again.
        [[fallthrough]];
    case WindowChange::Selection: {
        const int count = static_cast<int>(control.items.size());
        // An index outside the list counts as no selection: with 3 items, 2 is kept, while 3 and
        // -1 become wxNOT_FOUND. The toolkit asserts on an index it does not have.
        const int selection =
            control.selection >= 0 && control.selection < count ? control.selection : wxNOT_FOUND;
        if (auto* list = dynamic_cast<wxListBox*>(widget)) {
            if (selection == wxNOT_FOUND) {
                list->SetSelection(wxNOT_FOUND);
            } else {
                list->SetSelection(selection);
                list->EnsureVisible(selection);
            }
        } else if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
            if (selection != wxNOT_FOUND)
                combo->SetSelection(selection);
            // Selecting an item writes its text into the box, so the model's text goes in last and
            // wins, even where it matches no item.
            combo->ChangeValue(ProgramText(control.text));
        } else if (auto* choice = dynamic_cast<wxChoice*>(widget)) {
            choice->SetSelection(selection);
        }
        break;
    }
    case WindowChange::Limit:
        if (auto* edit = dynamic_cast<wxTextCtrl*>(widget)) {
            // A negative limit would turn into a huge unsigned number, so it is raised to 0, which
            // the toolkit takes as no limit.
            edit->SetMaxLength(static_cast<unsigned long>(std::max(control.limit, 0)));
        } else if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
            combo->SetMaxLength(static_cast<unsigned long>(std::max(control.limit, 0)));
        }
        break;
    // Enabled and Visible are handled by WxDialog::SyncControl before it gets here; other changes
    // mean nothing to a control's widget.
    default:
        break;
    }
}

void PaintShadePanel(wxDC& dc, const wxRect& area, DWORD form, const BwccLook* look) {
    if (look != nullptr && look->PaintShade != nullptr) {
        look->PaintShade(dc, area, form);
        return;
    }
    // Without the module, a quiet etched frame keeps the layout readable.
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    // The rectangles must not be filled: the second overlaps the first and would wipe out its
    // right and bottom edges.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(dark));
    dc.DrawRectangle(area.x, area.y, area.width - 1, area.height - 1);
    dc.SetPen(wxPen(light));
    // Shifted by one pixel, the light frame still ends inside the area: at x 10 and width 100, the
    // dark one spans 10 to 108 and the light one 11 to 109.
    dc.DrawRectangle(area.x + 1, area.y + 1, area.width - 1, area.height - 1);
}
