/*
 * Shows an information box in debug mode and returns without doing anything when DebugMode is 0.
 */
#include "settings/debug_alert.h"

#include "platform/user/message_box.h"
#include "settings/settings_context.h"

void DebugAlert(const SettingsContext& program, std::string_view text, std::string_view caption) {
    if (program.flags.DebugMode == 0)
        return;
    MessageBox(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}
