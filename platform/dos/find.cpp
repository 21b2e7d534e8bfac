#include "platform/dos/find.h"

#include "platform/ascii_case.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_time.h"
#include "platform/dos/volume.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

struct SearchState {
    std::vector<VolumeEntry> entries; // what is left to report, in order
    std::size_t next = 0;
};

namespace {

constexpr WORD kRestrictingBits = faHidden | faSysFile | faDirectory;

// One part of a DOS pattern against one part of a name: "*" is any run of characters, "?" one
// character other than a dot, or none at the end of the name part.
bool MatchPart(std::string_view pattern, std::string_view text) {
    const std::size_t m = pattern.size(), n = text.size();
    // matches[j]: pattern[i..] matches text[j..], computed from the pattern's end backwards.
    std::vector<char> matches(n + 1, 0), previous(n + 1, 0);
    previous[n] = 1;
    for (std::size_t i = m; i-- > 0;) {
        for (std::size_t j = n + 1; j-- > 0;) {
            char p = pattern[i];
            bool ok;
            if (p == '*') {
                ok = previous[j] || (j < n && matches[j + 1]);
            } else if (p == '?') {
                ok = j == n ? previous[j] : (text[j] != '.' && previous[j + 1]);
            } else {
                ok = j < n && AsciiLower(p) == AsciiLower(text[j]) && previous[j + 1];
            }
            matches[j] = ok;
        }
        std::swap(matches, previous);
    }
    return previous[0];
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != text.npos;
}

bool OnlyWildcards(std::string_view pattern) {
    return !pattern.empty() && pattern.find_first_not_of("*?.") == std::string_view::npos &&
           HasWildcard(pattern);
}

// A name without wildcards that a listing could report: not "." or "..", nor one of the
// layer's own temporary files, which no listing shows.
bool IsPlainName(std::string_view name) {
    return !HasWildcard(name) && name != "." && name != ".." && !name.empty();
}

// The one entry a listing of folder would give for the exact name at path, if any: 0 with
// listed holding it or empty, or DOS_PATH_NOT_FOUND when the folder does not exist.
int ListOneName(Volume& volume, const std::string& folder, std::string_view path,
                std::vector<VolumeEntry>& listed) {
    VolumeEntry entry;
    if (volume.Stat(path, entry) == 0) {
        if (!IsLayerTempName(entry.Name))
            listed.push_back(std::move(entry));
        return 0;
    }
    VolumeEntry parent;
    bool folderExists = volume.Stat(folder, parent) == 0 && (parent.Attr & faDirectory) != 0;
    return folderExists ? 0 : DOS_PATH_NOT_FOUND;
}

// The entries of folder, looked at as closely as look asks where the volume can do so; other
// volumes (which show other names than their host folder's) are listed in full.
int ListFolder(Volume& volume, const std::string& folder, ListLook look,
               std::vector<VolumeEntry>& listed) {
    if (look != ListLook::Everything && typeid(volume) == typeid(HostVolume))
        return static_cast<HostVolume&>(volume).ListLooking(folder, look, listed);
    return volume.List(folder, listed);
}

void Fill(SearchRec& rec) {
    auto& state = *rec.state;
    if (state.next >= state.entries.size()) {
        rec.state.reset();
        SetDosError(DOS_NO_MORE_FILES);
        return;
    }
    const VolumeEntry& entry = state.entries[state.next++];
    rec.Attr = static_cast<BYTE>(entry.Attr);
    rec.Time = PackedFromHostTime(entry.Mtime);
    rec.Size = entry.Size;
    rec.Name = entry.Name;
    SetDosError(DOS_OK);
}

} // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
    if (name == "." || name == "..")
        return OnlyWildcards(pattern) || name == pattern;
    auto dot = pattern.rfind('.');
    if (dot == std::string_view::npos)
        return MatchPart(pattern, name);
    // With a dot, base and extension match apart, so "*." is the names without extension
    // and "*.*" is every name, with or without one.
    auto nameDot = name.rfind('.');
    std::string_view base = nameDot == std::string_view::npos ? name : name.substr(0, nameDot);
    std::string_view ext = nameDot == std::string_view::npos ? "" : name.substr(nameDot + 1);
    return MatchPart(pattern.substr(0, dot), base) && MatchPart(pattern.substr(dot + 1), ext);
}

// The search FindFirst starts, its entries looked at as closely as look asks; with
// ListLook::Folders only the folders are kept.
void Search(std::string_view pattern, WORD attr, ListLook look, SearchRec& rec) {
    rec.state.reset();
    auto location = LocateDosPath(pattern);
    if (!location || location->Inside() == "\\") {
        SetDosError(DOS_PATH_NOT_FOUND);
        return;
    }
    std::string_view inside = location->Inside();
    auto slash = inside.rfind('\\');
    std::string folder(slash == 0 ? std::string_view("\\") : inside.substr(0, slash));
    std::string_view name = inside.substr(slash + 1);

    Volume& volume = *location->Owner;
    std::vector<VolumeEntry> listed;
    if (IsPlainName(name) && typeid(volume) == typeid(HostVolume)) {
        // An exact name needs its own entry only, not the whole folder's: a describing or
        // checking search per file must not cost a listing of a folder of hundreds. Volumes
        // derived from the host one (the simulated Windows 95 one) report other names in
        // their listings, so they take the long way.
        if (int err = ListOneName(volume, folder, inside, listed)) {
            SetDosError(err);
            return;
        }
    } else if (ListFolder(volume, folder, look, listed) != 0) {
        SetDosError(DOS_PATH_NOT_FOUND);
        return;
    }
    auto state = std::make_shared<SearchState>();
    VolumeEntry self;
    if ((attr & faDirectory) && folder != "\\" && volume.Stat(folder, self) == 0) {
        for (const char* dots : {".", ".."}) {
            VolumeEntry entry = self;
            entry.Name = dots;
            entry.Attr = faDirectory;
            listed.insert(listed.begin() + (dots[1] ? 1 : 0), entry);
        }
    }
    for (auto& entry : listed) {
        if (look == ListLook::Folders && (entry.Attr & faDirectory) == 0)
            continue;
        if ((entry.Attr & kRestrictingBits & ~attr) == 0 && MatchesDosPattern(entry.Name, name)) {
            state->entries.push_back(std::move(entry));
        }
    }
    if (state->entries.empty()) {
        SetDosError(HasWildcard(name) ? DOS_NO_MORE_FILES : DOS_FILE_NOT_FOUND);
        return;
    }
    rec.state = std::move(state);
    Fill(rec);
}

void FindFirst(std::string_view pattern, WORD attr, SearchRec& rec) {
    Search(pattern, attr, ListLook::Everything, rec);
}

void FindFirstFolder(std::string_view pattern, WORD attr, SearchRec& rec) {
    Search(pattern, attr | faDirectory, ListLook::Folders, rec);
}

int CountFound(std::string_view pattern, WORD attr, int limit) {
    // Only with hidden and system entries let through does no attribute but the directory bit
    // decide what a search reports.
    const bool byKind = (attr & (faHidden | faSysFile)) == (faHidden | faSysFile);
    SearchRec rec;
    Search(pattern, attr, byKind ? ListLook::Kinds : ListLook::Everything, rec);
    if (DosError() != DOS_OK)
        return 0;
    const auto found = static_cast<int>(rec.state ? rec.state->entries.size() : 1);
    SetDosError(DOS_OK);
    return std::min(found, limit);
}

void FindNext(SearchRec& rec) {
    if (!rec.state) {
        SetDosError(DOS_NO_MORE_FILES);
        return;
    }
    Fill(rec);
}
