/*
 * Finds the long form of a short path level by level and creates new directories under the long
 * names used on the pair's other side. LongParentOf supplies the long form of the part that
 * exists; CreateLongLevel then adds one level at a time from the top down, each result being the
 * longParent of the next call. Lookups and alias candidates go by short paths, the creation by the
 * long one. Creating a level also changes the current directory to its short parent.
 */
#include "fileops/long_directories.h"

#include "fileops/alias_creation.h"
#include "fileops/file_context.h"
#include "fileops/win32_functions.h"
#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"

namespace {

// No backslash is added after the root.
std::string Below(const std::string& parent, const std::string& name) {
    return !parent.empty() && parent.back() == '\\' ? parent + name : parent + "\\" + name;
}

// The long name FindFirstFile reports for a path; empty when it finds nothing.
std::string LongNameOf(FileContext& program, const std::string& path) {
    WIN32_FIND_DATA data;
    const DWORD search = FindFirstFile(program, path, data);
    if (search == INVALID_HANDLE_VALUE32) {
        return {};
    }
    FindClose(program, search);
    return data.cFileName;
}

// The same path on the other side of the pair.
std::string Counterpart(const PairState& pair, std::string path) {
    const std::string& dir1 = pair.Dir1Path;
    const std::string& dir2 = pair.Dir2Path;
    if (path.empty() || dir1.empty() || dir2.empty()) {
        return path;
    }
    // Only the drive letter changes: with Dir1 on c: and Dir2 on d:, "C:\WORK" becomes "d:\WORK",
    // and a path on d: goes to c:.
    path[0] = AsciiLower(path[0]) == AsciiLower(dir1[0]) ? dir2[0] : dir1[0];
    return path;
}

void MakeDirectoryIn(FileContext& program, const std::string& shortParent,
                     const std::string& longPath) {
    // A parent that cannot be entered makes the creation fail, which reports it.
    (void)ChDir(shortParent);
    // Drops an error left by the change of directory, so that it is not taken for one of the
    // creation.
    SetDosError(DOS_OK);
    CreateDirectory(program, longPath);
}

} // namespace

std::string LongParentOf(FileContext& program, std::string_view shortPath) {
    const std::size_t rootEnd = shortPath.find('\\');
    if (rootEnd == std::string_view::npos) {
        return std::string(shortPath);
    }
    std::string shortPrefix(shortPath.substr(0, rootEnd + 1));
    std::string longPath = shortPrefix;
    std::size_t start = rootEnd + 1;
    while (start < shortPath.size()) {
        std::size_t end = shortPath.find('\\', start);
        if (end == std::string_view::npos) {
            end = shortPath.size();
        }
        const std::string component(shortPath.substr(start, end - start));
        // A doubled or trailing backslash yields an empty component, which adds no level.
        if (!component.empty()) {
            shortPrefix = Below(shortPrefix, component);
            // The lookup goes through the short prefix, so a level that is not found does not
            // spoil the lookups below it.
            const std::string longName = LongNameOf(program, shortPrefix);
            longPath = Below(longPath, longName.empty() ? component : longName);
        }
        start = end + 1;
    }
    return longPath;
}

std::string CreateLongLevel(FileContext& program, const std::string& shortParent,
                            const std::string& component, const std::string& longParent) {
    std::string longName =
        LongNameOf(program, Counterpart(program.pair, Below(shortParent, component)));
    if (longName.empty()) {
        longName = component;
    }
    const std::string longPath = Below(longParent, longName);
    const int wanted = AliasNumber(component);
    // Number 1 needs no alias scheme; for other numbers CreateWithAlias gets the creation as a
    // callback.
    if (wanted == 1) {
        MakeDirectoryIn(program, shortParent, longPath);
        return longPath;
    }
    AliasScheme scheme;
    scheme.candidate = [&](int number) {
        return Below(shortParent, WithAliasNumber(component, number));
    };
    scheme.placeholder = [&](int counter) {
        const std::string name = PlaceholderName(longName, counter);
        // An empty name is passed on as it is; joined to the parent it would name the parent
        // directory itself.
        return name.empty() ? name : Below(shortParent, name);
    };
    scheme.kind = PlaceholderKind::Directory;
    scheme.create = [&] { MakeDirectoryIn(program, shortParent, longPath); };
    CreateWithAlias(program, wanted, scheme);
    return longPath;
}
