/*
 * Converts program text for widgets, taking an empty UTF-8 result from non-empty input as failure.
 */
#include "platform/ui/wx/wx_text.h"

wxString ProgramText(std::string_view text) {
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    if (converted.empty() && !text.empty()) {
        converted = wxString(text.data(), wxConvISO8859_1, text.size());
    }
    return converted;
}
