// The entry points of the graphical backend's module (platform/ui/module/graphical_module.h).
#include "platform/ui/wx/wx_backend.h"

extern "C" {

__attribute__((visibility("default"))) UiBackend* DsqMakeGraphicalBackend() {
    return MakeWxBackend();
}

__attribute__((visibility("default"))) void DsqStopGraphicalBackend() {
    StopWxBackend();
}

__attribute__((visibility("default"))) const char* DsqGraphicalModuleMark() {
    return DSQ_BUILD_MARK;
}

} // extern "C"
