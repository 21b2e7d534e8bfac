/*
 * Carries out the kernel32 file calls on the volumes of the drive map. Searches, current-directory
 * calls and the check before creating a folder resolve a path by listing each folder on the way
 * and matching one component at a time; the remaining calls hand the path straight to the volume.
 * A search copies its matches when it starts, so later changes on disk do not alter it, and its
 * handle stays good until it is closed. Open searches and the last error live in one shared state;
 * success overwrites that error too, so a caller must read it before the next file call.
 */
#include "platform/win32/kernel32_files.h"

#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/find.h"
#include "platform/dos/host_files.h"
#include "platform/dos/staged_write.h"
#include "platform/dos/volume.h"
#include "platform/win32/long_name_volume.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The folder bit is left out because it says what an entry is; callers cannot turn a file into a
// folder with it.
constexpr WORD kSettableAttributes = faReadOnly | faHidden | faSysFile | faArchive;

struct Search {
    std::vector<LongVolumeEntry> entries;
    std::size_t next = 0;
};

struct Kernel32State {
    DWORD lastError = 0;
    // Counts up from 1 and is not stepped back on close, so a closed handle is refused instead of
    // reaching a newer search.
    DWORD nextSearch = 1;
    std::map<DWORD, Search> searches;
};

Kernel32State& State() {
    static Kernel32State state;
    return state;
}

// Records the outcome of a call; the DOS codes the volumes return are the system's own.
template <typename Result> Result Finish(DWORD error, Result result) {
    State().lastError = error;
    return result;
}
BOOL Succeed() {
    return Finish<BOOL>(ERROR_SUCCESS32, TRUE);
}
BOOL Fail(DWORD error) {
    return Finish<BOOL>(error, FALSE);
}

// A path made absolute, with both spellings of its existing part.
struct PathForms {
    DosLocation location;
    std::string shortInside; // "\projec~2\sub"
    std::string longInside;  // "\Project Files\sub"
    LongVolumeEntry entry;   // of the last component; a folder for the root
};

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "\\" ? folder + name : folder + "\\" + name;
}

const LongVolumeEntry* Match(const std::vector<LongVolumeEntry>& entries, std::string_view name) {
    // A long name wins over an alias that happens to spell the same.
    for (const auto& entry : entries) {
        if (EqualsIgnoringCase(entry.LongName, name))
            return &entry;
    }
    for (const auto& entry : entries) {
        if (!entry.ShortName.empty() && EqualsIgnoringCase(entry.ShortName, name))
            return &entry;
    }
    return nullptr;
}

// 0, or the error of the first component that cannot be found.
DWORD Walk(std::string_view path, PathForms& forms) {
    auto location = LocateDosPath(path);
    if (!location)
        return ERROR_PATH_NOT_FOUND32;
    forms.location = std::move(*location);
    forms.shortInside = "\\";
    forms.longInside = "\\";
    // A path with no components skips the loop, so this entry makes the root count as a folder.
    forms.entry = LongVolumeEntry{"", "", faDirectory, 0, 0};
    auto parts = SplitVolumePath(forms.location.Inside());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::vector<LongVolumeEntry> entries;
        if (ListLongEntries(*forms.location.Owner, forms.longInside, entries) != 0) {
            return ERROR_PATH_NOT_FOUND32;
        }
        const LongVolumeEntry* found = Match(entries, parts[i]);
        // With \docs\a.txt, a missing a.txt gives 2 and a missing docs gives 3; so does docs being
        // a file, since it is not the last component.
        if (found == nullptr || (!last && !(found->Attr & faDirectory))) {
            return last ? ERROR_FILE_NOT_FOUND32 : ERROR_PATH_NOT_FOUND32;
        }
        forms.shortInside = Join(forms.shortInside, found->DosName());
        forms.longInside = Join(forms.longInside, found->LongName);
        forms.entry = *found;
    }
    return ERROR_SUCCESS32;
}

// The folder of a path and its last component, which need not exist.
bool SplitLast(std::string_view path, DosLocation& folder, std::string& name) {
    auto location = LocateDosPath(path);
    if (!location)
        return false;
    std::string_view inside = location->Inside();
    const auto slash = inside.find_last_of('\\');
    name = std::string(inside.substr(slash + 1));
    if (name.empty())
        return false; // the root has no name to find or create
    folder = *location;
    folder.Full =
        folder.Full.substr(0, 2) + std::string(slash == 0 ? "\\" : inside.substr(0, slash));
    return true;
}

void Fill(const LongVolumeEntry& entry, WIN32_FIND_DATA* data) {
    *data = WIN32_FIND_DATA{};
    data->dwFileAttributes = entry.Attr;
    // A size of 0x100000005 becomes high 1 and low 5.
    data->nFileSizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(entry.Size) >> 32);
    data->nFileSizeLow = static_cast<DWORD>(entry.Size);
    // The record was cleared above and at most 259 characters are copied, so a longer name is cut
    // short and still ends in a zero.
    std::strncpy(data->cFileName, entry.LongName.c_str(), kMaxPath32 - 1);
    std::strncpy(data->cAlternateFileName, entry.ShortName.c_str(), kMaxAlternate32 - 1);
}

bool IsWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool Matches(const LongVolumeEntry& entry, std::string_view pattern) {
    if (!IsWildcard(pattern)) {
        return EqualsIgnoringCase(entry.LongName, pattern) ||
               (!entry.ShortName.empty() && EqualsIgnoringCase(entry.ShortName, pattern));
    }
    return MatchesDosPattern(entry.LongName, pattern) ||
           (!entry.ShortName.empty() && MatchesDosPattern(entry.ShortName, pattern));
}

DWORD FromDos(int dosError) {
    return static_cast<DWORD>(dosError);
}

// Runs a volume operation on the path and records its outcome as the call's.
BOOL OnVolume(const char* path,
              const std::function<int(Volume& volume, std::string_view inside)>& op) {
    auto location = path != nullptr ? LocateDosPath(path) : std::nullopt;
    if (!location)
        return Fail(ERROR_PATH_NOT_FOUND32);
    const int err = op(*location->Owner, location->Inside());
    return err == 0 ? Succeed() : Fail(FromDos(err));
}

// Copies an open file into another; false when a read or write fails or falls short.
bool CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // write may take fewer bytes than asked, so the rest is offered again. A result of 0
        // counts as failure, since repeating it could loop forever.
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (wrote <= 0)
                return false;
            done += wrote;
        }
    }
}

} // namespace

int ListLongEntries(Volume& volume, std::string_view folder,
                    std::vector<LongVolumeEntry>& entries) {
    entries.clear();
    if (auto* longNames = dynamic_cast<LongNameVolume*>(&volume)) {
        return longNames->ListLong(folder, entries);
    }
    std::vector<VolumeEntry> plain;
    if (int err = volume.List(folder, plain))
        return err;
    for (auto& entry : plain) {
        // The empty alias makes DosName() fall back to the name itself, so callers need not tell
        // the two kinds of volume apart.
        entries.push_back({std::move(entry.Name), "", entry.Attr, entry.Mtime, entry.Size});
    }
    return 0;
}

namespace kernel32 {

DWORD FindFirstFileA(const char* path, WIN32_FIND_DATA* data) {
    DosLocation folderLocation;
    std::string pattern;
    if (path == nullptr || data == nullptr || !SplitLast(path, folderLocation, pattern)) {
        return Finish(ERROR_PATH_NOT_FOUND32, INVALID_HANDLE_VALUE32);
    }
    PathForms folder;
    if (Walk(folderLocation.Full, folder) != 0 || !(folder.entry.Attr & faDirectory)) {
        return Finish(ERROR_PATH_NOT_FOUND32, INVALID_HANDLE_VALUE32);
    }
    std::vector<LongVolumeEntry> all;
    if (ListLongEntries(*folder.location.Owner, folder.longInside, all) != 0) {
        return Finish(ERROR_PATH_NOT_FOUND32, INVALID_HANDLE_VALUE32);
    }
    Search search;
    // Placed first and only for the two match-all patterns, so an empty folder below the root
    // still yields a search, while *.txt there finds nothing.
    if (IsWildcard(pattern) && folder.longInside != "\\" && (pattern == "*" || pattern == "*.*")) {
        search.entries.push_back({".", "", faDirectory, 0, 0});
        search.entries.push_back({"..", "", faDirectory, 0, 0});
    }
    for (auto& entry : all) {
        if (Matches(entry, pattern))
            search.entries.push_back(std::move(entry));
    }
    if (search.entries.empty())
        return Finish(ERROR_FILE_NOT_FOUND32, INVALID_HANDLE_VALUE32);
    // The first match goes out with the handle, so next starts at 1. Fill reads the list before it
    // is moved into the map.
    Fill(search.entries[0], data);
    search.next = 1;
    const DWORD handle = State().nextSearch++;
    State().searches.emplace(handle, std::move(search));
    return Finish(ERROR_SUCCESS32, handle);
}

BOOL FindNextFileA(DWORD handle, WIN32_FIND_DATA* data) {
    auto found = State().searches.find(handle);
    if (found == State().searches.end() || data == nullptr)
        return Fail(ERROR_INVALID_HANDLE32);
    Search& search = found->second;
    // Running out does not close the search: later calls give the same error until FindClose
    // removes it.
    if (search.next >= search.entries.size())
        return Fail(ERROR_NO_MORE_FILES32);
    Fill(search.entries[search.next++], data);
    return Succeed();
}

BOOL FindClose(DWORD handle) {
    return State().searches.erase(handle) == 1 ? Succeed() : Fail(ERROR_INVALID_HANDLE32);
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    std::string dir;
    // An unmapped current drive gives an empty path, which the walk refuses.
    (void)GetDir(0, dir);
    SetDosError(DOS_OK);
    PathForms forms;
    if (DWORD err = Walk(dir, forms))
        return Finish<DWORD>(err, 0);
    const std::string full = forms.location.Full.substr(0, 2) + forms.longInside;
    const auto length = static_cast<DWORD>(full.size());
    // C:\Project Files has 16 characters: a size of 16 returns 17 and leaves the buffer alone, a
    // size of 17 writes the text and returns 16. Both set the last error to success, so the caller
    // compares the result with its size.
    if (buffer == nullptr || size <= length)
        return Finish<DWORD>(ERROR_SUCCESS32, length + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    return Finish<DWORD>(ERROR_SUCCESS32, length);
}

BOOL SetCurrentDirectoryA(const char* path) {
    PathForms forms;
    if (path == nullptr)
        return Fail(ERROR_PATH_NOT_FOUND32);
    // A missing last component is a missing folder here, so 2 is reported as 3.
    if (DWORD err = Walk(path, forms))
        return Fail(err == ERROR_FILE_NOT_FOUND32 ? ERROR_PATH_NOT_FOUND32 : err);
    if (!(forms.entry.Attr & faDirectory))
        return Fail(ERROR_PATH_NOT_FOUND32);
    // The walk has turned each component into its alias where there is one, which keeps those long
    // names out of the 16-bit current directory.
    const int err = ChDir(forms.location.Full.substr(0, 2) + forms.shortInside);
    SetDosError(DOS_OK);
    return err == DOS_OK ? Succeed() : Fail(FromDos(err));
}

BOOL CreateDirectoryA(const char* path, void*) {
    PathForms existing;
    // The walk matches aliases as well as long names, so a folder or file under either spelling
    // blocks the call. A failed walk is not an error here; MakeDir decides.
    if (path != nullptr && Walk(path, existing) == 0)
        return Fail(ERROR_ALREADY_EXISTS32);
    return OnVolume(path,
                    [](Volume& volume, std::string_view inside) { return volume.MakeDir(inside); });
}

BOOL RemoveDirectoryA(const char* path) {
    return OnVolume(
        path, [](Volume& volume, std::string_view inside) { return volume.RemoveDir(inside); });
}

BOOL SetFileAttributesA(const char* path, DWORD attributes) {
    return OnVolume(path, [attributes](Volume& volume, std::string_view inside) {
        // Read first because the folder bit must come from the entry as it is: asking for
        // read-only on a folder passes read-only plus folder, and a folder bit asked for on a file
        // is dropped.
        VolumeEntry entry;
        if (int err = volume.Stat(inside, entry))
            return err;
        return volume.SetAttr(inside, static_cast<WORD>((attributes & kSettableAttributes) |
                                                        (entry.Attr & faDirectory)));
    });
}

DWORD GetFileAttributesA(const char* path) {
    auto location = path != nullptr ? LocateDosPath(path) : std::nullopt;
    if (!location)
        return Finish(ERROR_PATH_NOT_FOUND32, INVALID_FILE_ATTRIBUTES32);
    VolumeEntry entry;
    if (int err = location->Owner->Stat(location->Inside(), entry)) {
        return Finish(FromDos(err), INVALID_FILE_ATTRIBUTES32);
    }
    return Finish<DWORD>(ERROR_SUCCESS32, entry.Attr);
}

BOOL DeleteFileA(const char* path) {
    return OnVolume(path,
                    [](Volume& volume, std::string_view inside) { return volume.Erase(inside); });
}

BOOL CopyFileA(const char* existing, const char* newName, BOOL failIfExists) {
    auto source = existing != nullptr ? LocateDosPath(existing) : std::nullopt;
    DosLocation folder;
    std::string name;
    // SplitLast locates newName itself and refuses a root, which is why target is used below
    // without a check.
    if (!source || newName == nullptr || !SplitLast(newName, folder, name)) {
        return Fail(ERROR_PATH_NOT_FOUND32);
    }
    auto target = LocateDosPath(newName);
    Volume& from = *source->Owner;
    Volume& to = *target->Owner;
    VolumeEntry sourceEntry;
    if (int err = from.Stat(source->Inside(), sourceEntry))
        return Fail(FromDos(err));
    if (sourceEntry.Attr & faDirectory)
        return Fail(ERROR_ACCESS_DENIED32);
    VolumeEntry targetEntry;
    // A failing Stat is taken as no target. An existing one must be neither folder nor read-only,
    // even when overwriting is allowed.
    if (to.Stat(target->Inside(), targetEntry) == 0) {
        if (failIfExists)
            return Fail(ERROR_FILE_EXISTS32);
        if (targetEntry.Attr & (faDirectory | faReadOnly))
            return Fail(ERROR_ACCESS_DENIED32);
    }

    int in = -1;
    if (int err = from.Open(source->Inside(), OpenAccess::Read, in))
        return Fail(FromDos(err));
    std::string temp;
    int out = -1;
    // Made in the target's folder, on its volume; the new name is left alone until the copy is
    // complete.
    if (int err = to.CreateTemp(folder.Inside(), temp, out)) {
        close(in);
        return Fail(FromDos(err));
    }
    const bool copied = CopyBytes(in, out);
    close(in);
    // A failed read is reported as a write fault too, since CopyBytes does not tell them apart.
    // The time is set before the file takes its final name.
    int err = copied ? to.SetMtime(temp, sourceEntry.Mtime) : DOS_WRITE_FAULT;
    if (err != 0) {
        close(out);
        // The staged copy goes; the error that stopped it stands.
        (void)to.Erase(temp);
        return Fail(FromDos(err));
    }
    // temp is a path within the volume, so the target's drive is put before it. The descriptor
    // goes along, still open.
    StagedFile staged = StageDosReplace(out, std::string(1, target->Drive) + ":" + temp, newName);
    // A descriptor of the host, not a DOS handle.
    staged.Close = {};
    const int placed = DosPlaceStaged(staged);
    SetDosError(DOS_OK);
    if (placed != 0)
        return Fail(FromDos(placed));
    // The copy stands; its attributes follow where the volume lets them.
    (void)to.SetAttr(target->Inside(), static_cast<WORD>(sourceEntry.Attr & kSettableAttributes));
    return Succeed();
}

DWORD GetLastError() {
    return State().lastError;
}

int OpenSearchCount() {
    return static_cast<int>(State().searches.size());
}

} // namespace kernel32
