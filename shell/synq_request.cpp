/*
 * Gathers the Synq command's input from the main window's controls, filling either the two
 * directory texts or the list of pairs and leaving the other part of the request as it was
 * constructed.
 */
#include "shell/synq_request.h"

#include "platform/user/controls.h"
#include "platform/user/list_box.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"

namespace {

constexpr int kFieldBuffer = kMaxPath + 2; // 260 characters and the terminator

} // namespace

SynqRequest SynqRequestOf(const Program& program) {
    SynqRequest request;
    const HWND window = program.mainWindow;
    if (!program.options.UseBatchFile) {
        GetDlgItemText(window, kDir1Edit, request.Dir1Text, kFieldBuffer);
        GetDlgItemText(window, kDir2Edit, request.Dir2Text, kFieldBuffer);
        return request;
    }
    const int count =
        static_cast<int>(SendDlgItemMessage(window, kDir1List, LB_GETCOUNT, 0, LPARAM{0}));
    // Entries keep the order of the list box; a count of zero or below leaves DirPairs empty.
    for (int i = 0; i < count; ++i) {
        std::string entry;
        SendDlgItemMessage(window, kDir1List, LB_GETTEXT, static_cast<WPARAM>(i), entry);
        request.DirPairs.push_back(std::move(entry));
    }
    return request;
}
