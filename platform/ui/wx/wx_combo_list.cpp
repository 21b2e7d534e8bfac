// The list is drawn by the box's own cell renderers, which also draw the item shown in the
// box; a font set on them is the font of both.
#include "platform/ui/wx/wx_combo_list.h"

#include "platform/ui/wx/wx_toolkit_call.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/font.h>

namespace {

// GLib's doubly linked list, as gtk_cell_layout_get_cells hands it out.
struct CellList {
    void* data;
    CellList* next;
    CellList* prev;
};

struct GtkCalls {
    CellList* (*cells)(void* layout) =
        ToolkitCallOf<CellList* (*)(void*)>("gtk_cell_layout_get_cells");
    void (*freeList)(CellList* list) = ToolkitCallOf<void (*)(CellList*)>("g_list_free");
    void (*setProperty)(void* object, const char* name,
                        ...) = ToolkitCallOf<void (*)(void*, const char*, ...)>("g_object_set");
    int (*isA)(void* instance, unsigned long type) =
        ToolkitCallOf<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    unsigned long (*textRendererType)() =
        ToolkitCallOf<unsigned long (*)()>("gtk_cell_renderer_text_get_type");
    bool Complete() const { return cells && freeList && setProperty && isA && textRendererType; }
};

const GtkCalls& Gtk() {
    static const GtkCalls calls;
    return calls;
}

} // namespace

void ListTakesFontOfBox(wxWindow* box) {
#ifdef __WXGTK__
    if (dynamic_cast<wxComboBox*>(box) == nullptr && dynamic_cast<wxChoice*>(box) == nullptr)
        return;
    const GtkCalls& gtk = Gtk();
    if (!gtk.Complete() || box->GetHandle() == nullptr)
        return;
    const wxCharBuffer font = box->GetFont().GetNativeFontInfoDesc().utf8_str();
    CellList* cells = gtk.cells(box->GetHandle());
    for (CellList* cell = cells; cell != nullptr; cell = cell->next) {
        if (gtk.isA(cell->data, gtk.textRendererType()) != 0)
            gtk.setProperty(cell->data, "font", font.data(), nullptr);
    }
    gtk.freeList(cells);
#else
    (void)box;
#endif
}
