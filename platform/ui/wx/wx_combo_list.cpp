// The list is drawn by the box's own cell renderers, which also draw the item shown in the
// box; a font set on them is the font of both. The toolkit's calls are found in the GTK
// library the process has already loaded, as the build has no headers of it.
#include "platform/ui/wx/wx_combo_list.h"

#include <dlfcn.h>
#include <type_traits>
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
    CellList* (*cells)(void* layout) = nullptr;
    void (*freeList)(CellList* list) = nullptr;
    void (*setProperty)(void* object, const char* name, ...) = nullptr;
    int (*isA)(void* instance, unsigned long type) = nullptr;
    unsigned long (*textRendererType)() = nullptr;
    bool complete = false;
};

const GtkCalls& Gtk() {
    static const GtkCalls calls = [] {
        GtkCalls found;
        void* gtk = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (gtk == nullptr)
            return found;
        auto take = [gtk](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(gtk, name));
        };
        take(found.cells, "gtk_cell_layout_get_cells");
        take(found.freeList, "g_list_free");
        take(found.setProperty, "g_object_set");
        take(found.isA, "g_type_check_instance_is_a");
        take(found.textRendererType, "gtk_cell_renderer_text_get_type");
        found.complete = found.cells && found.freeList && found.setProperty && found.isA &&
                         found.textRendererType;
        // The handle stays open: the library is the toolkit's and is never unloaded.
        return found;
    }();
    return calls;
}

} // namespace

void ListTakesFontOfBox(wxWindow* box) {
#ifdef __WXGTK__
    if (dynamic_cast<wxComboBox*>(box) == nullptr && dynamic_cast<wxChoice*>(box) == nullptr)
        return;
    const GtkCalls& gtk = Gtk();
    if (!gtk.complete || box->GetHandle() == nullptr)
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
