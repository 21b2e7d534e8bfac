// The toolkit's own calls, for the few things wx does not reach.
#pragma once

// The GTK (or GLib) function of that name in the copy of the library the process has loaded,
// for the caller to cast to its type; null where the toolkit is not GTK. The build has no
// headers of the toolkit, so its calls are found by name.
void* ToolkitCall(const char* name);

template <typename Call> Call ToolkitCallOf(const char* name) {
    return reinterpret_cast<Call>(ToolkitCall(name));
}
