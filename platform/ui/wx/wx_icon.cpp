// Two folders and the arrows between them: the picture of a pair kept in step.
#include "platform/ui/wx/wx_icon.h"

#include <algorithm>
#include <memory>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

// Traces one closed outline clockwise from the left edge: the tab rises to y, the body's top edge
// lies at 18% of h, and the path itself stays within the given rectangle. The outline is a darker
// shade of the face and at least one pixel wide, so it still shows at small sizes.
void Folder(wxGraphicsContext& gc, double x, double y, double w, double h, const wxColour& face) {
    const double tab = w * 0.4;
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(x, y + h * 0.18);
    path.AddLineToPoint(x + tab * 0.15, y);
    path.AddLineToPoint(x + tab, y);
    path.AddLineToPoint(x + tab * 1.15, y + h * 0.18);
    path.AddLineToPoint(x + w, y + h * 0.18);
    path.AddLineToPoint(x + w, y + h);
    path.AddLineToPoint(x, y + h);
    path.CloseSubpath();
    gc.SetBrush(wxBrush(face));
    gc.SetPen(wxPen(face.ChangeLightness(55), std::max(1.0, w / 16)));
    gc.DrawPath(path);
}

void Arrow(wxGraphicsContext& gc, double x1, double x2, double y, double head, const wxColour& c) {
    gc.SetPen(wxPen(c, std::max(1.0, head / 2.5)));
    gc.StrokeLine(x1, y, x2, y);
    // dir points from the tip back towards x1, so the same code serves both directions: with x2
    // right of x1 it is -1, which puts the base of the head at x2 - head and its point slightly
    // beyond x2.
    const double dir = x2 > x1 ? -1 : 1;
    wxGraphicsPath tip = gc.CreatePath();
    tip.MoveToPoint(x2 - dir * head * 0.2, y);
    tip.AddLineToPoint(x2 + dir * head, y - head * 0.8);
    tip.AddLineToPoint(x2 + dir * head, y + head * 0.8);
    tip.CloseSubpath();
    gc.SetBrush(wxBrush(c));
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.FillPath(tip);
}

} // namespace

wxBitmap ProgramIcon(std::string_view name, int size) {
    // A request below 16 still gives a 16 pixel bitmap, so the result can be larger than asked.
    size = std::max(size, 16);
    // The length test keeps the substr position in range; the suffix alone, with nothing before
    // it, counts as plain.
    const bool styled = name.size() > 5 && name.substr(name.size() - 5) == "_BWCC";
    wxImage image(size, size);
    image.InitAlpha();
    // Everything starts transparent, so only what is drawn below covers the background.
    std::fill_n(image.GetAlpha(), size * size, 0);
    {
        // The context writes its drawing back to the image when it is destroyed, so this block
        // must end before the bitmap is made.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        const double s = size;
        if (styled) {
            // The styled look's icon sits on a raised grey tile.
            gc->SetBrush(wxBrush(wxColour(192, 192, 192)));
            gc->SetPen(wxPen(wxColour(128, 128, 128), 1));
            gc->DrawRectangle(0.5, 0.5, s - 1, s - 1);
            gc->SetPen(wxPen(*wxWHITE, 1));
            gc->StrokeLine(1.5, s - 1.5, 1.5, 1.5);
            gc->StrokeLine(1.5, 1.5, s - 1.5, 1.5);
        }
        const wxColour left(styled ? wxColour(230, 190, 60) : wxColour(245, 200, 70));
        const wxColour right(styled ? wxColour(90, 140, 210) : wxColour(110, 160, 230));
        Folder(*gc, s * 0.06, s * 0.30, s * 0.40, s * 0.34, left);
        Folder(*gc, s * 0.54, s * 0.30, s * 0.40, s * 0.34, right);
        const wxColour arrow(styled ? wxColour(0, 110, 0) : wxColour(30, 140, 60));
        Arrow(*gc, s * 0.30, s * 0.72, s * 0.78, s * 0.08, arrow);
        Arrow(*gc, s * 0.70, s * 0.28, s * 0.14, s * 0.08, arrow);
    }
    return wxBitmap(image);
}
