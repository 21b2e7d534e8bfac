#include "platform/ui/wx/wx_toolkit_call.h"

#include <dlfcn.h>

void* ToolkitCall(const char* name) {
    // The handle stays open: the library is the toolkit's and is never unloaded.
    static void* const gtk = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return gtk != nullptr ? dlsym(gtk, name) : nullptr;
}
