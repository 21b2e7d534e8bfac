/*
 * Steers which numbered short name the system assigns to a new long name. CreateWithAlias probes
 * the numbers below the wanted one, makes placeholders until the highest free one is occupied,
 * runs the scheme's create callback and then removes what it made. The scheme's callbacks supply
 * the candidate paths and placeholder names, and the string helpers here read or replace single
 * digits in such names.
 */
#include "fileops/alias_creation.h"

#include "fileops/file_context.h"
#include "fileops/win32_functions.h"
#include "platform/ascii_case.h"
#include "platform/profile/profile.h"
#include "settings/settings_file.h"

#include <vector>

namespace {

constexpr DWORD kArchiveOnly = 0x20;

char FirstDigit(int number) {
    return std::to_string(number)[0];
}

std::string PlaceholderSource() {
    return GetWindowsDirectory() + "\\" + SettingsFile;
}

// True when the placeholder is new, made by this call.
bool MakePlaceholder(FileContext& program, PlaceholderKind kind, const std::string& name) {
    if (kind == PlaceholderKind::Directory) {
        return CreateDirectory(program, name) != 0;
    }
    // Refusing to overwrite makes the copy fail on an existing file, which therefore is not
    // recorded as made and not deleted afterwards.
    if (CopyFile(program, PlaceholderSource(), name, CopyOverwrite::Refused) == 0) {
        return false;
    }
    SetFileAttributes(program, name, kArchiveOnly);
    return true;
}

void RemovePlaceholder(FileContext& program, PlaceholderKind kind, const std::string& name) {
    if (kind == PlaceholderKind::Directory) {
        RemoveDirectory(program, name);
    } else {
        DeleteFile(program, name);
    }
}

} // namespace

bool FoundByFindFirstFile(FileContext& program, const std::string& path) {
    WIN32_FIND_DATA data;
    const DWORD search = FindFirstFile(program, path, data);
    if (search == INVALID_HANDLE_VALUE32) {
        return false;
    }
    FindClose(program, search);
    return true;
}

int AliasNumber(std::string_view namePart) {
    const std::size_t tilde = namePart.rfind('~');
    // Exactly one character must follow the last tilde: in ABCDE~10 the tilde is at 5 and the size
    // is 8, so the result is 1.
    if (tilde == std::string_view::npos || tilde + 2 != namePart.size()) {
        return 1;
    }
    const char digit = namePart[tilde + 1];
    return digit >= '2' && digit <= '9' ? digit - '0' : 1;
}

std::string WithAliasNumber(std::string_view namePart, int number) {
    std::string name(namePart);
    const std::size_t tilde = name.rfind('~');
    if (tilde != std::string::npos && tilde + 1 < name.size()) {
        // Only one character changes, so ABCDE~10 with number 2 becomes ABCDE~20.
        name[tilde + 1] = FirstDigit(number);
    }
    return name;
}

std::string PlaceholderName(std::string_view longName, int counter) {
    constexpr std::size_t kNinth = 8;
    if (longName.size() <= kNinth) {
        return {};
    }
    std::string name(longName);
    // Index 8 is the ninth character: "Project Plan" with counter 3 gives "Project 3lan".
    name[kNinth] = FirstDigit(counter);
    return EqualsIgnoringCase(name, longName) ? std::string() : name;
}

void CreateWithAlias(FileContext& program, int wanted, const AliasScheme& scheme) {
    // Probe downwards for the highest free number below the wanted one.
    int free = wanted;
    bool inUse = false;
    // With wanted 4, number 3 taken and 2 free, this stops at 2; filling 2 then leaves 4 as the
    // next number.
    do {
        --free;
        inUse = FoundByFindFirstFile(program, scheme.candidate(free));
    } while (inUse && free > 1);
    if (inUse) {
        // Every number below the wanted one is taken: the system gives the wanted one.
        scheme.create();
        return;
    }

    std::vector<std::string> made;
    for (int counter = 0; counter < kMaxPlaceholders; ++counter) {
        const std::string name = scheme.placeholder(counter);
        if (name.empty()) {
            break;
        }
        if (MakePlaceholder(program, scheme.kind, name)) {
            made.push_back(name);
        }
        if (FoundByFindFirstFile(program, scheme.candidate(free))) {
            break;
        }
    }
    // The placeholders must still exist here, since they hold the lower numbers during the real
    // creation.
    scheme.create();
    for (const std::string& name : made) {
        RemovePlaceholder(program, scheme.kind, name);
    }
}
