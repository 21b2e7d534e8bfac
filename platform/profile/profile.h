// The INI profile functions of Windows: private profiles, WIN.INI and the Windows directory.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>
#include <vector>

// fileName: a bare name means the Windows directory; a DOS path is resolved through the drive
// map, its last component found ignoring case. Sections and keys compare ignoring case.
// Returns the number of characters copied (cut to size - 1), the default when the key or the
// file is missing.
int GetPrivateProfileString(std::string_view section, std::string_view key,
                            std::string_view defaultValue, char* buffer, int size,
                            std::string_view fileName);
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int size,
                                    std::string_view fileName);
// The key names of section, as GetPrivateProfileString with no key name lists them; empty
// when the file or the section is missing or the section holds no key.
std::vector<std::string> GetPrivateProfileKeyNames(std::string_view section,
                                                   std::string_view fileName);
UINT GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                          std::string_view fileName);

// Keeps an existing key where it is, appends a new key at the end of its section and a new
// section at the end of the file; creates the file. Each write replaces the file atomically.
[[nodiscard]] BOOL WritePrivateProfileString(std::string_view section, std::string_view key,
                                             std::string_view value, std::string_view fileName);

// The same on WIN.INI.
int GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                     char* buffer, int size);
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, int size);
UINT GetProfileInt(std::string_view section, std::string_view key, int defaultValue);
[[nodiscard]] BOOL WriteProfileString(std::string_view section, std::string_view key,
                                      std::string_view value);

// Writes the Windows directory's DOS form into buffer; returns its length, 0 when no drive
// maps it.
[[nodiscard]] UINT GetWindowsDirectory(char* buffer, UINT size);
[[nodiscard]] std::string GetWindowsDirectory();
