// The styled look's drawing: chiselled grey panels, the glyphs of the standard buttons and
// the icons of the message box, all drawn with lines so that they scale with the font.
#include "platform/bwcc/bwcc.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

namespace {

// The face grey must stay equal to faceColour in kLook, 0xC0C0C0, or panels would stand out from
// the dialog behind them.
const wxColour kFace(192, 192, 192);
const wxColour kShadow(128, 128, 128);
const wxColour kLight(255, 255, 255);

// A groove (recessed) or a ridge (raised): two one-pixel lines side by side.
void Line2(wxDC& dc, int x1, int y1, int x2, int y2, bool raised, bool horizontal) {
    // Light falls from the top left, so a ridge has its light line first and a groove its dark
    // one. The second line lies one pixel below, or to the right when vertical.
    const wxColour& first = raised ? kLight : kShadow;
    const wxColour& second = raised ? kShadow : kLight;
    dc.SetPen(wxPen(first));
    dc.DrawLine(x1, y1, x2, y2);
    dc.SetPen(wxPen(second));
    if (horizontal) {
        dc.DrawLine(x1, y1 + 1, x2, y2 + 1);
    } else {
        dc.DrawLine(x1 + 1, y1, x2 + 1, y2);
    }
}

// Fills the face without an outline, then draws the edges over it. The inner edge uses the outer
// edge's shades swapped, which gives the chiselled look.
void Panel(wxDC& dc, const wxRect& r, bool raised) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kFace));
    dc.DrawRectangle(r);
    // The chisel: an outer edge and an inner edge in opposite shades.
    const wxColour& topLeft = raised ? kLight : kShadow;
    const wxColour& bottomRight = raised ? kShadow : kLight;
    // rr and b are the last column and row inside the rectangle: x = 10 with width 20 gives rr =
    // 29. DrawLine leaves out its end point, which is why the bottom line runs to rr + 1 to fill
    // the corner.
    const int l = r.x, t = r.y, rr = r.x + r.width - 1, b = r.y + r.height - 1;
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(l, t, rr, t);
    dc.DrawLine(l, t, l, b);
    dc.DrawLine(rr - 1, t + 2, rr - 1, b - 1);
    dc.DrawLine(l + 2, b - 1, rr, b - 1);
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(l, b, rr + 1, b);
    dc.DrawLine(rr, t, rr, b);
    dc.DrawLine(l + 1, t + 1, rr - 1, t + 1);
    dc.DrawLine(l + 1, t + 1, l + 1, b - 1);
}

// Compares the whole form value, without masking. BSS_GROUP, 0 and unknown values all reach the
// default, the recessed panel.
void PaintShade(wxDC& dc, const wxRect& area, DWORD form) {
    const int midY = area.y + area.height / 2;
    const int midX = area.x + area.width / 2;
    switch (form) {
    case BSS_HDIP:
        Line2(dc, area.x, midY, area.x + area.width, midY, false, true);
        break;
    case BSS_HBUMP:
        Line2(dc, area.x, midY, area.x + area.width, midY, true, true);
        break;
    case BSS_VDIP:
        Line2(dc, midX, area.y, midX, area.y + area.height, false, false);
        break;
    case BSS_VBUMP:
        Line2(dc, midX, area.y, midX, area.y + area.height, true, false);
        break;
    case BSS_RGROUP:
        Panel(dc, area, true);
        break;
    default:
        Panel(dc, area, false);
        break;
    }
}

// The pen is a fraction of the width but at least 2 pixels: with part 6, a width of 32 gives 5,
// and a width of 10 gives 2 instead of 1. part must not be zero.
wxPen Stroke(const wxColour& colour, const wxRect& area, int part) {
    wxPen pen(colour, std::max(2, area.width / part));
    pen.SetCap(wxCAP_ROUND);
    pen.SetJoin(wxJOIN_ROUND);
    return pen;
}

// In a 30 by 30 area at the origin the stroke runs (5,15), (12,24), (25,6). Multiplying before
// dividing keeps the integer fractions from falling to zero.
void CheckMark(wxDC& dc, const wxRect& a, const wxColour& colour) {
    dc.SetPen(Stroke(colour, a, 6));
    const wxPoint points[] = {{a.x + a.width / 6, a.y + a.height / 2},
                              {a.x + a.width * 2 / 5, a.y + a.height * 4 / 5},
                              {a.x + a.width * 5 / 6, a.y + a.height / 5}};
    dc.DrawLines(3, points);
}

// The inset comes from the width for both axes: a 30 by 30 area gives 6, so the strokes run
// between 6 and 24.
void Cross(wxDC& dc, const wxRect& a, const wxColour& colour) {
    dc.SetPen(Stroke(colour, a, 6));
    const int inset = a.width / 5;
    dc.DrawLine(a.x + inset, a.y + inset, a.x + a.width - inset, a.y + a.height - inset);
    dc.DrawLine(a.x + a.width - inset, a.y + inset, a.x + inset, a.y + a.height - inset);
}

void Letter(wxDC& dc, const wxRect& a, const wxString& text, const wxColour& colour) {
    wxFont font(wxFontInfo(std::max(6, a.height * 3 / 4)).Bold().Family(wxFONTFAMILY_SWISS));
    // The pixel height replaces the point size given above, so the letter follows the area and not
    // the screen's resolution: a height of 20 gives 18. Width 0 leaves the proportions to the
    // font.
    font.SetPixelSize(wxSize(0, std::max(6, a.height * 9 / 10)));
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    // Measured after SetFont, since the extent depends on the font selected in the dc.
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, a.x + (a.width - extent.x) / 2, a.y + (a.height - extent.y) / 2);
}

// Returns false without touching the dc for an id with no glyph, so the caller can tell that
// nothing was drawn.
bool PaintGlyph(wxDC& dc, const wxRect& area, int buttonId) {
    switch (buttonId) {
    case IDOK:
    case IDYES:
        CheckMark(dc, area, wxColour(0, 128, 0));
        return true;
    case IDCANCEL:
    case IDNO:
        Cross(dc, area, wxColour(192, 0, 0));
        return true;
    case IDABORT: {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(192, 0, 0)));
        dc.DrawCircle(area.x + area.width / 2, area.y + area.height / 2, area.width * 2 / 5);
        return true;
    }
    case IDRETRY:
        Letter(dc, area, "R", wxColour(0, 0, 160));
        return true;
    case IDIGNORE:
        Letter(dc, area, "I", wxColour(96, 96, 96));
        return true;
    case 998:
        Letter(dc, area, "?", wxColour(0, 0, 160));
        return true;
    default:
        return false;
    }
}

bool PaintIcon(wxDC& dc, const wxRect& area, UINT iconStyle) {
    const wxPoint centre(area.x + area.width / 2, area.y + area.height / 2);
    const int radius = area.width * 9 / 20;
    // The mask drops the button bits, so a complete message box style can be passed in.
    switch (iconStyle & MB_ICONMASK) {
    case MB_ICONHAND:
        dc.SetPen(wxPen(wxColour(96, 0, 0)));
        dc.SetBrush(wxBrush(wxColour(208, 0, 0)));
        dc.DrawCircle(centre, radius);
        // The cross gets an area smaller by a sixth on each side: 40 pixels shrink to 28, which
        // keeps the strokes within the disc.
        Cross(dc, wxRect(area).Deflate(area.width / 6), *wxWHITE);
        return true;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK:
        dc.SetPen(wxPen(wxColour(0, 0, 96)));
        dc.SetBrush(wxBrush(wxColour(0, 64, 192)));
        dc.DrawCircle(centre, radius);
        Letter(dc, wxRect(area).Deflate(area.width / 6),
               (iconStyle & MB_ICONMASK) == MB_ICONQUESTION ? "?" : "i", *wxWHITE);
        return true;
    case MB_ICONEXCLAMATION: {
        // For a 40 by 40 area the apex is at (20,3) and the base runs from 2 to 38 at y = 36.
        const wxPoint triangle[] = {{centre.x, area.y + area.height / 12},
                                    {area.x + area.width * 19 / 20, area.y + area.height * 11 / 12},
                                    {area.x + area.width / 20, area.y + area.height * 11 / 12}};
        dc.SetPen(wxPen(wxColour(96, 80, 0)));
        dc.SetBrush(wxBrush(wxColour(240, 200, 0)));
        dc.DrawPolygon(3, triangle);
        // The box starts a fifth of the way down, which moves the mark into the wider part of the
        // triangle: at 40 pixels it is centred on 23, not 20.
        Letter(dc, wxRect(area.x, area.y + area.height / 5, area.width, area.height * 3 / 4), "!",
               *wxBLACK);
        return true;
    }
    default:
        return false;
    }
}

// The values are positional and must follow the field order of BwccLook. A changed layout there
// needs a matching change here.
const BwccLook kLook{kBwccLookVersion, 0xC0C0C0, 0x000000, true, PaintShade, PaintGlyph, PaintIcon};

} // namespace

// The caller gets a pointer to the module's own constant. It must not free it, nor use it after
// the module is unloaded.
extern "C" const BwccLook* BWCCGETLOOK() {
    return &kLook;
}
