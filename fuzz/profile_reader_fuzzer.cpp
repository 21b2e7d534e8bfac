// The profile reader on any bytes: reads must agree with each other, and a write must change
// only the key it names. A crash, a sanitizer report or an abort() here is a finding.
#include "fuzz/fuzz_support.h"
#include "platform/host/ini_file.h"
#include "platform/profile/profile.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFileName = "FUZZ.INI";

// A section named by the input itself, so that the fuzzer can reach sections it invents.
std::string FirstSectionName(std::string_view text) {
    auto open = text.find('[');
    if (open == std::string_view::npos)
        return "DIRSYNQR";
    auto close = text.find(']', open);
    if (close == std::string_view::npos)
        return "DIRSYNQR";
    return std::string(text.substr(open + 1, close - open - 1));
}

bool Writable(std::string_view key) {
    return !key.empty() &&
           key.find_first_of(std::string_view("\r\n\0=", 4)) == std::string_view::npos &&
           key.front() != ';' && key.front() != '[';
}

bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    auto trim = [](std::string_view t) {
        auto begin = t.find_first_not_of(" \t");
        if (begin == std::string_view::npos)
            return std::string_view();
        return t.substr(begin, t.find_last_not_of(" \t") - begin + 1);
    };
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Every key of the given sections with the value the reader gives it.
Values ReadAll(const std::string& host, const std::vector<std::string>& sections) {
    Values values;
    for (const auto& section : sections) {
        for (const auto& key : ReadIniKeyNames(host, section)) {
            auto value = ReadIniValue(host, section, key);
            FuzzCheck(value.has_value(), "a listed key has a value");
            values[{section, key}] = *value;
        }
    }
    return values;
}

void CheckOnlyKeyChanged(const Values& before, const Values& after, const std::string& section,
                         const std::string& key) {
    for (const auto& [name, value] : before) {
        // The written key itself, in whatever case it was read, is the one allowed to change.
        if (SameName(name.first, section) && SameName(name.second, key))
            continue;
        auto found = after.find(name);
        FuzzCheck(found != after.end(), "a write keeps every other key");
        FuzzCheck(found->second == value, "a write keeps every other value");
    }
}

void WriteAndFuzzCheck(const std::string& host, const std::vector<std::string>& sections,
                       const std::string& section, const std::string& key,
                       const std::string& value) {
    Values before = ReadAll(host, sections);
    if (!WriteIniValue(host, section, key, value))
        return;
    auto read = ReadIniValue(host, section, key);
    FuzzCheck(read.has_value() && *read == value, "a written value reads back");
    CheckOnlyKeyChanged(before, ReadAll(host, sections), section, key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWindows& windows = FuzzWindows::Instance();
    const std::string host = windows.WindowsDir() + "/" + kFileName;
    std::string_view text = AsText(data, size);
    WriteHostFile(host, text);

    std::vector<std::string> sections = {"DIRSYNQR", "Batch1", "Drives", FirstSectionName(text)};
    for (const auto& section : sections) {
        for (const auto& key : ReadIniKeyNames(host, section)) {
            auto value = ReadIniValue(host, section, key);
            FuzzCheck(value.has_value(), "a listed key has a value");
            // The Windows form cuts to size - 1 and agrees with the host reader.
            char small[8];
            int got = GetPrivateProfileString(section, key, "*", small, sizeof small, kFileName);
            FuzzCheck(got >= 0 && got < static_cast<int>(sizeof small), "the cut fits the buffer");
            FuzzCheck(std::string(small, static_cast<std::size_t>(got)) ==
                          value->substr(0, sizeof small - 1),
                      "GetPrivateProfileString agrees with the reader");
            GetPrivateProfileInt(section, key, 2, kFileName);
        }
    }
    FuzzCheck(GetPrivateProfileString("DIRSYNQR", "NoSuchKeyAnywhere", "*", 8, kFileName) == "*" ||
                  ReadIniValue(host, "DIRSYNQR", "NoSuchKeyAnywhere").has_value(),
              "a missing key gives the default");

    // A new key, then an existing one, each written over whatever the file holds.
    WriteAndFuzzCheck(host, sections, "DIRSYNQR", "FuzzKey", "1");
    auto keys = ReadIniKeyNames(host, sections.back());
    if (!keys.empty() && Writable(keys.front())) {
        WriteAndFuzzCheck(host, sections, sections.back(), keys.front(), "fuzzed value");
    }
    return 0;
}
