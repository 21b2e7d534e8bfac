#include "platform/profile/profile.h"

#include "platform/ascii_case.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/entry_kind.h"
#include "platform/dos/windows_directory.h"
#include "platform/host/ini_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <optional>

namespace {

constexpr std::string_view kWinIni = "WIN.INI";

// The entry of folder that name means in the DOS view: the exact name if it is there, else the
// first entry in byte order equal to it ignoring case, else the name as given (a new file).
std::string EntryIgnoringCase(const std::string& folder, std::string_view name) {
    std::optional<std::string> best;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string_view found = entry->d_name;
            if (found == name) {
                best = std::string(found);
                break;
            }
            if (EqualsIgnoringCase(found, name) && (!best || found < *best)) {
                best = std::string(found);
            }
        }
        closedir(dir);
    }
    return folder + "/" + (best ? *best : std::string(name));
}

// The host file a profile name stands for: a bare name lies in the Windows directory, anything
// with a drive or a folder in it is a DOS path through the drive map.
std::optional<std::string> ProfileHostPath(std::string_view fileName) {
    if (fileName.empty())
        return std::nullopt;
    if (fileName.find_first_of(":\\/") != std::string_view::npos) {
        // A file named through the drive map may lie on somebody else's disk: it is read and
        // written only as the plain file it is, never through a link, a folder or a device.
        const EntryKind kind = DosEntryKind(fileName);
        if (kind != EntryKind::File && kind != EntryKind::None)
            return std::nullopt;
        return HostPathOf(fileName);
    }
    if (fileName == "." || fileName == ".." ||
        fileName.size() > static_cast<std::size_t>(kMaxName)) {
        return std::nullopt;
    }
    return EntryIgnoringCase(WindowsDirectoryHost(), fileName);
}

std::string ProfileValue(std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::string_view fileName) {
    if (auto host = ProfileHostPath(fileName)) {
        if (auto value = ReadIniValue(*host, section, key))
            return *value;
    }
    return std::string(defaultValue);
}

// Copies text into a buffer of size characters, cut to size - 1 and terminated; the number
// of characters copied.
int CopyCut(std::string_view text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

std::string Cut(std::string text, int size) {
    text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(size - 1, 0))));
    return text;
}

// Leading blanks, an optional sign and the decimal digits up to the first non-digit; 0 when
// there are no digits. Values past the range of int stop at its ends.
int ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative)
        value = -value;
    return static_cast<int>(
        std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

} // namespace

int GetPrivateProfileString(std::string_view section, std::string_view key,
                            std::string_view defaultValue, char* buffer, int size,
                            std::string_view fileName) {
    return CopyCut(ProfileValue(section, key, defaultValue, fileName), buffer, size);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int size,
                                    std::string_view fileName) {
    return Cut(ProfileValue(section, key, defaultValue, fileName), size);
}

std::vector<std::string> GetPrivateProfileKeyNames(std::string_view section,
                                                   std::string_view fileName) {
    if (auto host = ProfileHostPath(fileName))
        return ReadIniKeyNames(*host, section);
    return {};
}

UINT GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                          std::string_view fileName) {
    std::optional<std::string> value;
    if (auto host = ProfileHostPath(fileName))
        value = ReadIniValue(*host, section, key);
    // An empty value reads as missing, as Windows has it, so "Key=" gets the caller's
    // out-of-range default and is repaired rather than taken for 0.
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(ParseProfileInt(*value));
}

BOOL WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) {
    auto host = ProfileHostPath(fileName);
    return host && WriteIniValue(*host, section, key, value) ? TRUE : FALSE;
}

int GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                     char* buffer, int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, int size) {
    return GetPrivateProfileString(section, key, defaultValue, size, kWinIni);
}

UINT GetProfileInt(std::string_view section, std::string_view key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    return WritePrivateProfileString(section, key, value, kWinIni);
}

std::string GetWindowsDirectory() {
    auto dos = DosPathOfHost(WindowsDirectoryHost());
    return dos ? *dos : std::string();
}

// As Windows does, a buffer too small for the path receives nothing and the answer is the
// size it would need, terminator included.
UINT GetWindowsDirectory(char* buffer, UINT size) {
    std::string dos = GetWindowsDirectory();
    if (dos.empty()) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    if (buffer == nullptr || size <= dos.size())
        return static_cast<UINT>(dos.size() + 1);
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return static_cast<UINT>(dos.size());
}
