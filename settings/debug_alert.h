// The debug alert: a message box that only debug mode (/D) shows.
#pragma once

#include <string_view>

struct SettingsContext;

// An information box without owner, shown only in debug mode.
void DebugAlert(const SettingsContext& program, std::string_view text, std::string_view caption);
