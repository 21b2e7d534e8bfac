#include "platform/host/ini_file.h"

#include "platform/ascii_case.h"
#include "platform/host/atomic_file.h"
#include "platform/host/held_writes.h"

#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class LineKind { Other, Section, Key };

// One line of an INI file as it stands in the file, with what it means.
struct IniLine {
    size_t start = 0;        // offset of the line in the file
    std::string_view text;   // the line without its ending
    std::string_view ending; // "\n", "\r\n" or empty on a last line without one
    LineKind kind = LineKind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed and unquoted
};

std::string_view Trim(std::string_view text) {
    auto begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return {};
    auto end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Lines holding a NUL byte are binary, not INI text; they mean nothing, so a binary file reads
// as one without keys. Lines that are neither a header nor key=value mean nothing either.
void Classify(IniLine& line) {
    if (line.text.find('\0') != std::string_view::npos)
        return;
    std::string_view text = line.text;
    // Editors that save UTF-8 may put a byte order mark first; it is no part of the header.
    if (line.start == 0 && text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    text = Trim(text);
    if (text.empty() || text.front() == ';')
        return;
    if (text.front() == '[') {
        auto close = text.find(']');
        if (close == std::string_view::npos)
            return;
        line.kind = LineKind::Section;
        line.name = Trim(text.substr(1, close - 1));
        return;
    }
    auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return;
    std::string_view key = Trim(text.substr(0, equals));
    if (key.empty())
        return;
    line.kind = LineKind::Key;
    line.name = key;
    line.value = Unquote(Trim(text.substr(equals + 1)));
}

std::vector<IniLine> ParseIni(std::string_view bytes) {
    std::vector<IniLine> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        IniLine line;
        line.start = pos;
        auto newline = bytes.find('\n', pos);
        size_t next = newline == std::string_view::npos ? bytes.size() : newline + 1;
        std::string_view whole = bytes.substr(pos, next - pos);
        size_t endingSize = 0;
        if (!whole.empty() && whole.back() == '\n') {
            endingSize = whole.size() >= 2 && whole[whole.size() - 2] == '\r' ? 2 : 1;
        }
        line.text = whole.substr(0, whole.size() - endingSize);
        line.ending = whole.substr(whole.size() - endingSize);
        Classify(line);
        lines.push_back(line);
        pos = next;
    }
    return lines;
}

// Where a section stands in the parsed file: its header line and its last key line.
struct SectionPlace {
    size_t header = 0;
    size_t lastKey = 0;
};

// The line of key in the sections named section (all of them, first match wins), and the
// first such section, which takes a new key.
struct KeyPlace {
    std::optional<size_t> keyLine;
    std::optional<SectionPlace> section;
};

KeyPlace FindKey(const std::vector<IniLine>& lines, std::string_view section,
                 std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    bool inFirstSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (line.kind == LineKind::Section) {
            inSection = EqualsIgnoringCase(line.name, section);
            inFirstSection = inSection && !place.section;
            if (inFirstSection)
                place.section = SectionPlace{i, i};
        } else if (line.kind == LineKind::Key && inSection) {
            if (inFirstSection)
                place.section->lastKey = i;
            if (EqualsIgnoringCase(line.name, key)) {
                place.keyLine = i;
                return place;
            }
        }
    }
    return place;
}

bool HasAny(std::string_view text, std::string_view chars) {
    return text.find_first_of(chars) != std::string_view::npos;
}

// Names and values that would change what the file means when written: a line break or NUL
// would start lines of its own, "]" would end a header early, "=" would split a key, and a
// key starting with ";" or "[" would read as a comment or a header.
bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view breaks("\r\n\0", 3);
    if (section.empty() || key.empty())
        return false;
    if (HasAny(section, breaks) || HasAny(key, breaks) || HasAny(value, breaks))
        return false;
    if (HasAny(section, "]") || HasAny(key, "="))
        return false;
    return key.front() != ';' && key.front() != '[';
}

std::string EditedText(std::string_view old, std::string_view section, std::string_view key,
                       std::string_view value) {
    std::vector<IniLine> lines = ParseIni(old);
    KeyPlace place = FindKey(lines, section, key);
    std::string text(old);

    if (place.keyLine) {
        // The key keeps its own spelling and place; only its line is rewritten.
        const IniLine& line = lines[*place.keyLine];
        std::string replacement =
            std::string(line.name) + "=" + std::string(value) + std::string(kLineEnd);
        text.replace(line.start, line.text.size() + line.ending.size(), replacement);
        return text;
    }
    std::string newKey = std::string(key) + "=" + std::string(value) + std::string(kLineEnd);
    if (place.section) {
        const IniLine& after = lines[place.section->lastKey];
        size_t at = after.start + after.text.size() + after.ending.size();
        if (after.ending.empty())
            newKey = std::string(kLineEnd) + newKey;
        text.insert(at, newKey);
        return text;
    }
    if (!lines.empty()) {
        const IniLine& last = lines.back();
        if (last.ending.empty())
            text += kLineEnd;
        if (!Trim(last.text).empty())
            text += kLineEnd;
    }
    text += "[" + std::string(section) + "]" + std::string(kLineEnd) + newKey;
    return text;
}

} // namespace

std::optional<std::string> ReadIniValue(const std::string& hostPath, std::string_view section,
                                        std::string_view key) {
    FileBytes file = ReadWholeFile(hostPath);
    if (file.result != FileRead::Read)
        return std::nullopt;
    std::vector<IniLine> lines = ParseIni(file.bytes);
    KeyPlace place = FindKey(lines, Trim(section), Trim(key));
    if (!place.keyLine)
        return std::nullopt;
    return std::string(lines[*place.keyLine].value);
}

std::vector<std::string> ReadIniKeyNames(const std::string& hostPath, std::string_view section) {
    std::vector<std::string> names;
    FileBytes file = ReadWholeFile(hostPath);
    if (file.result != FileRead::Read)
        return names;
    section = Trim(section);
    bool inSection = false;
    for (const IniLine& line : ParseIni(file.bytes)) {
        if (line.kind == LineKind::Section) {
            inSection = EqualsIgnoringCase(line.name, section);
        } else if (line.kind == LineKind::Key && inSection) {
            names.emplace_back(line.name);
        }
    }
    return names;
}

bool WriteIniValue(const std::string& hostPath, std::string_view section, std::string_view key,
                   std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (ProfileWritesHeld())
        return IsWritable(section, key, value);
    if (!IsWritable(section, key, value))
        return false;

    FileBytes file = ReadWholeFile(hostPath);
    // A file that exists but cannot be read would be lost by writing a new one in its place.
    if (file.result == FileRead::Unreadable)
        return false;
    if (file.result == FileRead::Read && IsReadOnlyFile(hostPath))
        return false;

    std::string text = EditedText(file.bytes, section, key, value);
    if (file.result == FileRead::Read && text == file.bytes)
        return true;
    return ReplaceFileAtomically(hostPath, text);
}
