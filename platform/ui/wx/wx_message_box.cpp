// A message box made of ordinary widgets rather than the toolkit's own, so that both looks
// share one layout, every button carries its result as its id, and Escape follows Windows.
#include "platform/ui/wx/wx_message_box.h"

#include "platform/ascii_case.h"
#include "platform/bwcc/bwcc.h"
#include "platform/ui/wx/wx_dialog.h"
#include "platform/ui/wx/wx_text.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcgraph.h>
#include <wx/dialog.h>
#include <wx/graphics.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

// The id is both the widget's id and the box's result. The '&' in a label marks the access letter
// that OnKey looks for.
struct BoxButton {
    int id;
    const char* label;
};

// The order is the order on screen, and the default button bits of the style index into it. An
// unknown type falls back to a lone OK, so the list is never empty.
std::vector<BoxButton> ButtonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// Escape and the close box answer Cancel where there is one and OK in a box that has only
// OK; boxes that ask Yes/No or Abort/Retry/Ignore must be answered with a button.
int EscapeAnswer(const std::vector<BoxButton>& buttons) {
    for (const BoxButton& button : buttons) {
        if (button.id == IDCANCEL)
            return IDCANCEL;
    }
    // 0 stands for "no answer by Escape": a lone OK gives IDOK, while Yes/No gives 0.
    return buttons.size() == 1 ? buttons.front().id : 0;
}

// Red is taken from the high byte and blue from the low one, the reverse of a Windows COLORREF:
// 0x0000FF is blue here.
wxColour Colour(DWORD rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A transparent bitmap drawn by the module's painter.
template <typename Paint> wxBitmap PaintedBitmap(int size, Paint paint) {
    wxImage image(size, size);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), size * size, 0);
    bool drawn = false;
    {
        // The device context owns the graphics context, and both must be gone before the image is
        // read: the drawing reaches the image only then.
        wxGCDC dc(wxGraphicsContext::Create(image));
        drawn = paint(dc, wxRect(0, 0, size, size));
    }
    // A painter that reports false gives a null bitmap, which callers test with IsOk and leave
    // out.
    return drawn ? wxBitmap(image) : wxNullBitmap;
}

// A style without icon bits gives a null bitmap, and the text then stands alone in its row.
wxBitmap PlainIcon(UINT style) {
    wxArtID art;
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        art = wxART_ERROR;
        break;
    case MB_ICONQUESTION:
        art = wxART_QUESTION;
        break;
    case MB_ICONEXCLAMATION:
        art = wxART_WARNING;
        break;
    case MB_ICONASTERISK:
        art = wxART_INFORMATION;
        break;
    default:
        return wxNullBitmap;
    }
    return wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX);
}

// Buttons, access letters, Escape and the close box all end the modal loop through EndModal with a
// button id, and Run hands that id back.
class MessageBoxWindow : public wxDialog {
public:
    MessageBoxWindow(wxWindow* parent, std::string_view text, std::string_view caption, UINT style,
                     const BwccLook* look)
        : wxDialog(parent, wxID_ANY, ProgramText(caption), wxDefaultPosition, wxDefaultSize,
                   DialogStyle(style), kMessageBoxWindowName),
          buttons_(ButtonsOf(style)), escape_(EscapeAnswer(buttons_)) {
        auto* panel = new wxPanel(this);
        if (look != nullptr) {
            panel->SetBackgroundColour(Colour(look->faceColour));
            panel->SetForegroundColour(Colour(look->textColour));
            // The font must be settled before the measures below: the gap, the wrapping width and
            // the button sizes all come from the panel's character size.
            if (look->boldText)
                panel->SetFont(panel->GetFont().Bold());
        }
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* body = new wxBoxSizer(wxHORIZONTAL);
        const int gap = panel->GetCharHeight();

        wxBitmap icon =
            look != nullptr
                ? PaintedBitmap(gap * 2 + gap / 2,
                                [&](wxDC& dc, const wxRect& area) {
                                    return look->PaintIcon(dc, area, style & MB_ICONMASK);
                                })
                : PlainIcon(style);
        if (icon.IsOk())
            body->Add(new wxStaticBitmap(panel, wxID_ANY, icon), 0, wxRIGHT, gap);

        auto* label = new wxStaticText(panel, wxID_ANY, wxString());
        // SetLabelText shows an '&' in the message as it is, where the constructor's label would
        // take it for an access letter mark. Wrap works on the text already set, so it comes
        // after.
        label->SetLabelText(ProgramText(text));
        label->Wrap(panel->GetCharWidth() * 60);
        body->Add(label, 1, wxALIGN_CENTER_VERTICAL);
        column->Add(body, 1, wxEXPAND | wxALL, gap);

        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // The default button bits start at bit 8: MB_DEFBUTTON2 is 0x100 and gives index 1. An
        // index past the last button falls back to the first, as with MB_DEFBUTTON3 (index 2) in
        // an OK/Cancel box.
        const std::size_t defaultIndex =
            ((style & MB_DEFMASK) >> 8) < buttons_.size() ? (style & MB_DEFMASK) >> 8 : 0;
        const wxSize buttonSize = panel->ConvertDialogToPixels(wxSize(40, 14));
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            auto* button = new wxButton(panel, buttons_[i].id, ProgramText(buttons_[i].label),
                                        wxDefaultPosition, wxDefaultSize);
            // Forty dialog units is only the least width; a longer label or a larger font widens
            // the button, and the height is left to the toolkit.
            button->SetMinSize(wxSize(std::max(buttonSize.x, button->GetBestSize().x), -1));
            if (look != nullptr) {
                wxBitmap glyph =
                    PaintedBitmap(panel->GetCharHeight(), [&](wxDC& dc, const wxRect& area) {
                        return look->PaintGlyph(dc, area, buttons_[i].id);
                    });
                if (glyph.IsOk())
                    button->SetBitmap(glyph);
            }
            button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { EndModal(event.GetId()); });
            row->Add(button, 0, wxLEFT | wxRIGHT, gap / 3);
            if (i == defaultIndex) {
                // The default button also gets the first focus, in Run.
                button->SetDefault();
                first_ = button;
            }
        }
        column->Add(row, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, gap);
        panel->SetSizer(column);
        auto* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(panel, 1, wxEXPAND);
        SetSizerAndFit(outer);
        // Without an answer for Escape, wxID_NONE keeps the dialog from choosing a button for it
        // by its own rules.
        SetEscapeId(escape_ != 0 ? escape_ : wxID_NONE);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            if (escape_ != 0) {
                EndModal(escape_);
            } else {
                // The window stays open, since closing it would leave the question without an
                // answer.
                event.Veto();
            }
        });
        // The hook sees a key before the focused button does, so Escape and the letters work
        // wherever the focus is.
        Bind(wxEVT_CHAR_HOOK, &MessageBoxWindow::OnKey, this);
        CentreOnParent();
    }

    int Run() {
        if (first_ != nullptr)
            first_->SetFocus();
        return ShowModal();
    }

private:
    // Static because it runs for the base class's constructor, before buttons_ and escape_ exist;
    // hence it works the answer out from the style again.
    static long DialogStyle(UINT style) {
        long flags = wxCAPTION;
        if (EscapeAnswer(ButtonsOf(style)) != 0)
            flags |= wxCLOSE_BOX | wxSYSTEM_MENU;
        if ((style & (MB_SYSTEMMODAL | MB_TASKMODAL)) != 0)
            flags |= wxSTAY_ON_TOP;
        return flags;
    }

    // Escape as Windows has it, and a button's access letter without Alt, as a message box
    // takes it.
    void OnKey(wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE) {
            if (escape_ != 0)
                EndModal(escape_);
            // Escape ends here even when it has no answer, so the toolkit does not act on it as
            // well.
            return;
        }
        // The bound comes first because the toolkit's special keys have codes above the range that
        // isalpha accepts.
        if (key < 128 && std::isalpha(key) && !event.ControlDown()) {
            for (const BoxButton& button : buttons_) {
                const char* amp = std::strchr(button.label, '&');
                // For "&Yes" this compares 'Y' with the key in either case. OK and Cancel have no
                // mark, so their letters go on to the toolkit.
                if (amp != nullptr && AsciiUpper(amp[1]) == AsciiUpper(static_cast<char>(key))) {
                    EndModal(button.id);
                    return;
                }
            }
        }
        event.Skip();
    }

    std::vector<BoxButton> buttons_;
    // Must stay declared after buttons_, from which it is initialised.
    int escape_;
    wxButton* first_ = nullptr;
};

} // namespace

int ShowWxMessageBox(wxWindow* parent, std::string_view text, std::string_view caption, UINT style,
                     const BwccLook* look) {
    // The box is a dialog of the window in front, or else of the program's first window.
    if (parent == nullptr)
        parent = wxGetActiveWindow();
    if (parent == nullptr && !wxTopLevelWindows.empty())
        parent = wxTopLevelWindows.GetFirst()->GetData();
    // A weak reference, because the window may be destroyed while the box is open; it then reads
    // as null and RestoreFocus does nothing.
    wxWeakRef<wxWindow> focusBefore = wxWindow::FindFocus();
    int answer = 0;
    {
        MessageBoxWindow box(parent, text, caption, style, look);
        // The windows behind are disabled while the box waits, and look it.
        wxWindowDisabler others(&box);
        answer = box.Run();
    }
    RestoreFocus(focusBefore);
    // A result that is no button id becomes the Escape answer, which is still 0 for Yes/No and
    // Abort/Retry/Ignore.
    return answer > 0 ? answer : EscapeAnswer(ButtonsOf(style));
}
