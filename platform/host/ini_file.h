// The INI file format itself, on host paths: the parser and the atomic writer behind the
// profile functions (and the drive map, which reads WIN.INI before any DOS path exists).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of key in section of the INI file at hostPath, trimmed and with one pair of
// surrounding quotes stripped; empty optional when the file, the section or the key is
// missing or unreadable. Sections and keys compare ignoring case.
[[nodiscard]] std::optional<std::string>
ReadIniValue(const std::string& hostPath, std::string_view section, std::string_view key);

// Sets key in section (keeping it in place, or appending it at the end of its section, or a
// new section at the end of the file), writing a temporary file beside it and renaming it
// over the old one. Other lines, comments and their order stay. False when it failed; the old
// file is then unchanged.
[[nodiscard]] bool WriteIniValue(const std::string& hostPath, std::string_view section,
                                 std::string_view key, std::string_view value);

// The names of the keys in every section named section, in file order; empty when the file
// or the section is missing or unreadable, or the section holds no key.
std::vector<std::string> ReadIniKeyNames(const std::string& hostPath, std::string_view section);
