// Settings and option files as lists of key lines, for the tests that write and compare them.
#pragma once

#include <string>
#include <vector>

namespace ini_lines {

using Lines = std::vector<std::string>;

// The file the profile functions write from nothing: one section, CR LF line ends.
inline std::string IniText(const Lines& lines, const char* section = "DIRSYNQR") {
    std::string text = std::string("[") + section + "]\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline bool IsKeyLine(const std::string& line, const std::string& key) {
    return line.rfind(key + "=", 0) == 0;
}

inline Lines Without(Lines lines, const std::string& key) {
    std::erase_if(lines, [&](const std::string& line) { return IsKeyLine(line, key); });
    return lines;
}

inline Lines With(Lines lines, const std::string& key, const std::string& value) {
    for (std::string& line : lines) {
        if (IsKeyLine(line, key))
            line = key + "=" + value;
    }
    return lines;
}

} // namespace ini_lines
