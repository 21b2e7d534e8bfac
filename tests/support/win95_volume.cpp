/*
 * Keeps one map per host folder from long file names to short aliases and uses it to rewrite
 * listings and translate paths. Refresh brings a folder's map in line with the disk, and listing,
 * path translation and alias lookups all go through it. Operations that change a folder run in the
 * host volume first and then pass through Changed, which refreshes the map. The maps live only in
 * the volume object, so an alias number depends on the order in which that object first saw the
 * names.
 */
#include "tests/support/win95_volume.h"

#include "platform/dos/drive_map.h"
#include "platform/user/version.h"
#include "tests/support/temp_windows.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters only. Bytes from 0x80 up pass unchanged, so accented letters that differ in
// case stay different names.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return upper;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UpperText(a) == UpperText(b);
}

bool IsShortChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Each byte of a multi-byte character is accepted by itself, so such a character uses up
    // several of the eight places in IsShortName.
    if (byte >= 0x80)
        return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// The characters of a long name that survive into the basis, in upper case; the ones a
// short name cannot hold become "_".
std::string BasisPart(std::string_view text) {
    // "My file" gives MYFILE and "a+b" gives A_B. A text of spaces and periods alone gives an
    // empty string, which MakeAlias has to handle.
    std::string part;
    for (char c : text) {
        if (c == ' ' || c == '.')
            continue;
        part += IsShortChar(c) ? Upper(c) : '_';
    }
    return part;
}

// The visible names of a host folder in byte order, as the host volume shows them: no
// temporary files of the layer, no second spelling of a name, files and folders only.
std::vector<std::string> VisibleNames(const std::string& hostFolder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no names instead of an exception.
    for (const auto& entry : fs::directory_iterator(hostFolder, error)) {
        std::string name = entry.path().filename().string();
        if (!IsDosVisibleName(name) || IsLayerTempName(name))
            continue;
        const fs::file_status status = fs::status(entry.path(), error);
        if (error || !(fs::is_regular_file(status) || fs::is_directory(status)))
            continue;
        names.push_back(std::move(name));
    }
    // Sorting comes first, so of A.TXT and a.txt the one lower in byte order, A.TXT, is kept.
    // Refresh also relies on this order for its binary search.
    std::sort(names.begin(), names.end());
    std::set<std::string> seen;
    std::erase_if(names,
                  [&](const std::string& name) { return !seen.insert(UpperText(name)).second; });
    return names;
}

// The components of a volume path ("\\a\\b" gives a and b, the root none).
std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ParentOf(std::string_view path) {
    const auto slash = path.find_last_of('\\');
    if (slash == std::string_view::npos || slash == 0)
        return "\\";
    return std::string(path.substr(0, slash));
}

} // namespace

bool IsShortName(std::string_view name) {
    // The split is at the first period. A second one lands in the extension, where IsShortChar
    // refuses it, so "a.b.c" is not a short name. Neither are "a." and ".x".
    const auto period = name.find('.');
    const std::string_view base = name.substr(0, period);
    const std::string_view extension =
        period == std::string_view::npos ? std::string_view() : name.substr(period + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3)
        return false;
    if (period != std::string_view::npos && extension.empty())
        return false;
    return std::all_of(base.begin(), base.end(), IsShortChar) &&
           std::all_of(extension.begin(), extension.end(), IsShortChar);
}

std::string MakeAlias(std::string_view longName, const std::vector<std::string>& taken) {
    std::string_view trimmed = longName;
    // Without this, ".profile" would be all extension. With the period removed it becomes
    // PROFIL~1.
    while (!trimmed.empty() && trimmed.front() == '.')
        trimmed.remove_prefix(1);
    const auto period = trimmed.rfind('.');
    std::string base = BasisPart(trimmed.substr(0, period));
    std::string extension =
        period == std::string_view::npos ? std::string() : BasisPart(trimmed.substr(period + 1));
    // A name such as " .txt" leaves nothing for the basis and becomes _~1.TXT.
    if (base.empty())
        base = "_";
    if (extension.size() > 3)
        extension.resize(3);
    for (int number = 1;; ++number) {
        const std::string tail = "~" + std::to_string(number);
        // The tail counts toward the eight characters, so the basis shrinks as the number grows:
        // "Long File Name.html" gives LONGFI~1.HTM, and with nine taken, LONGF~10.HTM.
        std::string alias = base.substr(0, 8 - tail.size()) + tail;
        if (!extension.empty())
            alias += "." + extension;
        if (std::find(taken.begin(), taken.end(), alias) == taken.end())
            return alias;
    }
}

Win95Volume::Win95Volume(std::string hostRoot) : HostVolume(std::move(hostRoot)) {}

Win95Volume::Aliases& Win95Volume::Refresh(const std::string& hostFolder) {
    const std::vector<std::string> names = VisibleNames(hostFolder);
    Aliases& aliases = folders_[hostFolder];
    // A name that has left the folder loses its alias. If it returns after this, it counts as new
    // and may get another number.
    std::erase_if(aliases, [&](const auto& item) {
        return !std::binary_search(names.begin(), names.end(), item.first);
    });
    // Short names already in use are collected before any new alias is made. "LONG NAME.TXT" sorts
    // ahead of a real file LONGNA~1.TXT, yet must get LONGNA~2.TXT.
    std::vector<std::string> taken;
    for (const auto& name : names) {
        auto known = aliases.find(name);
        if (known != aliases.end() && !known->second.empty()) {
            taken.push_back(known->second);
        } else if (IsShortName(name)) {
            taken.push_back(UpperText(name));
        }
    }
    for (const auto& name : names) {
        if (aliases.count(name) != 0)
            continue;
        if (IsShortName(name)) {
            // The empty alias records that the name was seen and serves as its own short name.
            aliases[name] = "";
            continue;
        }
        std::string alias = MakeAlias(name, taken);
        // Two long names that are new in the same pass must not get the same number.
        taken.push_back(alias);
        aliases[name] = std::move(alias);
    }
    return aliases;
}

std::string Win95Volume::HostNamesPath(std::string_view path) {
    // Each component is turned into the long name it stands for; the host volume then
    // resolves the long path with its own rules.
    std::string longPath = "\\";
    // Advances together with longPath, always by the long name, so that each component is looked
    // up in the map of its real parent folder.
    std::string hostFolder = HostRoot();
    bool translating = true;
    for (auto part : Components(path)) {
        std::string name(part);
        if (translating) {
            const Aliases& aliases = Refresh(hostFolder);
            auto found = std::find_if(aliases.begin(), aliases.end(), [&](const auto& item) {
                return SameIgnoringCase(item.first, part);
            });
            if (found == aliases.end()) {
                found = std::find_if(aliases.begin(), aliases.end(), [&](const auto& item) {
                    return !item.second.empty() && SameIgnoringCase(item.second, part);
                });
            }
            if (found != aliases.end()) {
                name = found->first;
            } else {
                // Nothing below an unknown component can be looked up, so the rest of the path is
                // kept as spelled. This is the usual case for a file about to be created.
                translating = false;
            }
        }
        longPath += (longPath.back() == '\\' ? "" : "\\") + name;
        hostFolder += "/" + name;
    }
    return longPath;
}

// The result is a key of folders_, compared as plain text. It must be spelled as HostNamesPath
// builds it, or one folder would have two separate alias maps.
std::string Win95Volume::HostFolderOf(std::string_view path) {
    std::string host;
    Resolve(path, host);
    return host;
}

int Win95Volume::List(std::string_view folder, std::vector<VolumeEntry>& entries) {
    if (int err = HostVolume::List(folder, entries))
        return err;
    const Aliases& aliases = Refresh(HostFolderOf(folder));
    for (auto& entry : entries) {
        auto found = aliases.find(entry.Name);
        if (found != aliases.end() && !found->second.empty())
            entry.Name = found->second;
    }
    return 0;
}

int Win95Volume::ListLong(std::string_view folder, std::vector<LongVolumeEntry>& entries) {
    entries.clear();
    std::vector<VolumeEntry> plain;
    if (int err = HostVolume::List(folder, plain))
        return err;
    const Aliases& aliases = Refresh(HostFolderOf(folder));
    for (auto& entry : plain) {
        // The lookup has to come before entry.Name is moved into the new entry.
        auto found = aliases.find(entry.Name);
        std::string alias = found != aliases.end() ? found->second : std::string();
        entries.push_back(
            {std::move(entry.Name), std::move(alias), entry.Attr, entry.Mtime, entry.Size});
    }
    return 0;
}

bool Win95Volume::SetAlias(std::string_view path, std::string_view alias) {
    std::string host;
    if (Resolve(path, host) != Resolution::Found || Components(path).empty())
        return false;
    // Taken from the resolved host path, not from the argument, because the caller may have
    // spelled the entry by its alias while the map is keyed by long name.
    const std::string hostName = host.substr(host.find_last_of('/') + 1);
    Aliases& aliases = Refresh(HostFolderOf(ParentOf(path)));
    auto own = aliases.find(hostName);
    if (own == aliases.end() || own->second.empty())
        return false;
    for (const auto& [name, other] : aliases) {
        const std::string shortName = other.empty() ? UpperText(name) : other;
        // The entry itself is skipped, so setting the alias it already has succeeds.
        if (name != hostName && shortName == UpperText(alias))
            return false;
    }
    // Stored in upper case because MakeAlias compares taken names exactly.
    own->second = UpperText(alias);
    return true;
}

std::string Win95Volume::AliasOf(std::string_view path) {
    std::string host;
    if (Resolve(path, host) != Resolution::Found || Components(path).empty())
        return {};
    const Aliases& aliases = Refresh(HostFolderOf(ParentOf(path)));
    auto found = aliases.find(host.substr(host.find_last_of('/') + 1));
    return found != aliases.end() ? found->second : std::string();
}

// Passes the result through and refreshes only after success. Refreshing at once makes numbers
// follow creation order: "Long name b.txt" created before "Long name a.txt" gets LONGNA~1.TXT,
// while a later refresh for both would give that to a.
int Win95Volume::Changed(int result, std::string_view path) {
    if (result == 0)
        Refresh(HostFolderOf(ParentOf(path)));
    return result;
}

int Win95Volume::Create(std::string_view path, int& fd) {
    return Changed(HostVolume::Create(path, fd), path);
}
int Win95Volume::PlaceUnnamed(int fd, std::string_view path) {
    return Changed(HostVolume::PlaceUnnamed(fd, path), path);
}
// The map goes by name, so a target that already existed keeps its alias when its contents are
// replaced.
int Win95Volume::Replace(std::string_view temp, std::string_view target) {
    return Changed(HostVolume::Replace(temp, target), target);
}
int Win95Volume::Rename(std::string_view from, std::string_view to) {
    const int result = HostVolume::Rename(from, to);
    Changed(result, from);
    return Changed(result, to);
}
int Win95Volume::Erase(std::string_view path) {
    return Changed(HostVolume::Erase(path), path);
}
int Win95Volume::MakeDir(std::string_view path) {
    return Changed(HostVolume::MakeDir(path), path);
}
int Win95Volume::RemoveDir(std::string_view path) {
    return Changed(HostVolume::RemoveDir(path), path);
}

Windows95Session::Windows95Session() {
    SetReportedVersion(kWindows95Version);
}

// Sets 0 rather than the version reported before, so sessions must not overlap: the first to end
// would reset it for the other.
Windows95Session::~Windows95Session() {
    SetReportedVersion(0);
}

Win95Volume& Windows95Session::Mount(TempWindows& windows, char letter) {
    auto volume = std::make_shared<Win95Volume>(windows.MapDrive(letter));
    MountVolume(letter, volume);
    // The local pointer ends here, so the reference is good only while the mounted volume lives.
    return *volume;
}

std::vector<std::string> HostNames(const TempWindows& windows, const std::string& dosFolder) {
    std::vector<std::string> names;
    // Unlike VisibleNames, this filters nothing and throws when the folder cannot be opened.
    for (const auto& entry : fs::directory_iterator(windows.Host(dosFolder))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
