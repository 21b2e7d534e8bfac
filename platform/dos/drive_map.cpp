#include "platform/dos/drive_map.h"

#include "platform/ascii_case.h"
#include "platform/dos/drive_map_watch.h"
#include "platform/dos/host_files.h"
#include "platform/dos/mount_table.h"
#include "platform/dos/not_ready_volume.h"
#include "platform/dos/resolution_hold.h"
#include "platform/dos/volume.h"
#include "platform/dos/windows_directory.h"
#include "platform/host/atomic_file.h"
#include "platform/host/ini_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <map>
#include <string_view>
#include <sys/stat.h>

namespace {

constexpr int kLetters = 26;
constexpr std::string_view kUuidTag = "UUID=";
using RootTable = std::array<std::string, kLetters>; // empty: not mapped

int IndexOf(char letter) {
    int lower = AsciiLower(letter);
    return lower >= 'a' && lower <= 'z' ? lower - 'a' : -1;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// WIN.INI in the Windows directory, its name found ignoring case like any DOS name; state
// holds what stat found there (false when nothing was found by that name).
std::string WinIniPath(struct stat& state, bool& found) {
    // A WIN.INI by its exact name shows the folder is there; only else may it need making.
    std::string exact = WindowsDirectoryPath() + "/WIN.INI";
    found = stat(exact.c_str(), &state) == 0;
    if (found)
        return exact;
    std::string dir = WindowsDirectoryHost();
    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.c_str())) {
        while (dirent* entry = readdir(folder)) {
            if (EqualsIgnoringCase(entry->d_name, "WIN.INI"))
                names.emplace_back(entry->d_name);
        }
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    if (names.empty())
        return exact;
    std::string path = dir + "/" + names.front();
    found = stat(path.c_str(), &state) == 0;
    return path;
}

std::string CleanRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// The part of the map that comes from WIN.INI and the environment, read again only when the
// file or the environment changed.
struct FileMap {
    std::string path; // WIN.INI
    RootTable roots;
    RootTable uuids;                  // the remembered volume of the letter, if any
    std::array<bool, kLetters> set{}; // the letter has a line in [Drives]
    bool defaults = true;
    bool unreadable = false; // WIN.INI is there but cannot be read: no letter is mapped
};

struct CacheKey {
    std::string path, home, user, text;
    FileRead read = FileRead::Missing;
    bool operator==(const CacheKey&) const = default;
};

FileMap ReadFileMap(const std::string& winIni, FileRead read) {
    FileMap map;
    if (read == FileRead::Unreadable) {
        map.unreadable = true;
        return map;
    }
    if (auto value = ReadIniValue(winIni, "Drives", "Defaults")) {
        map.defaults = std::atoi(value->c_str()) != 0;
    }
    for (int i = 0; i < kLetters; ++i) {
        auto value = ReadIniValue(winIni, "Drives", std::string(1, static_cast<char>('a' + i)));
        if (!value)
            continue;
        map.set[i] = true;
        std::string folder = *value;
        // A remembered removable volume: "UUID=<uuid> <folder it was last mounted on>".
        if (folder.rfind(kUuidTag, 0) == 0) {
            const auto space = folder.find(' ');
            map.uuids[i] = folder.substr(kUuidTag.size(), space - kUuidTag.size());
            folder = space == std::string::npos ? "" : folder.substr(space + 1);
        }
        // Only an absolute host folder can stand behind a letter; anything else unmaps it.
        if (!folder.empty() && folder[0] == '/')
            map.roots[i] = CleanRoot(folder);
    }
    return map;
}

std::string RememberedLine(const std::string& uuid, const std::string& folder) {
    return std::string(kUuidTag) + uuid + " " + folder;
}

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

const FileMap& CurrentFileMap() {
    static CacheKey cachedKey;
    static FileMap cached;
    // Every DOS path is resolved through the map, so WIN.INI is read again only when it
    // may have changed since the text was read.
    static struct stat cachedState {};
    static bool stateSettled = false;
    CacheKey key;
    struct stat state {};
    bool found = false;
    key.path = WinIniPath(state, found);
    key.home = Environment("HOME");
    key.user = Environment("USER");
    const bool present = found && S_ISREG(state.st_mode);
    if (stateSettled && present && key.path == cachedKey.path && key.home == cachedKey.home &&
        key.user == cachedKey.user && SameState(state, cachedState)) {
        return cached;
    }
    // The text itself is the key: a rewrite within one clock tick keeps size and time.
    FileBytes file = ReadWholeFile(key.path);
    key.read = file.result;
    key.text = std::move(file.bytes);
    if (!(key == cachedKey)) {
        cached = ReadFileMap(key.path, key.read);
        cached.path = key.path;
        cachedKey = key;
    }
    cachedState = state;
    stateSettled = present && key.read == FileRead::Read && IsSettledTime(state.st_mtim) &&
                   IsSettledTime(state.st_ctim);
    return cached;
}

struct DriveTable {
    RootTable roots;
    std::array<bool, kLetters> notReady{};
};

// The letter a volume gets for good: written to [Drives] at once, where the user sees it.
// A line is written once for each change of it: where WIN.INI cannot be written (a read-only
// settings folder), the letter is simply not remembered, and the map does not try again at
// every look.
void Remember(const FileMap& file, int letter, const std::string& uuid, const std::string& folder) {
    static std::map<std::string, std::string> attempted; // WIN.INI and letter, line
    const std::string key(1, static_cast<char>('a' + letter));
    std::string line = RememberedLine(uuid, folder);
    std::string& last = attempted[file.path + "\n" + key];
    if (last == line)
        return;
    last = line;
    (void)WriteIniValue(file.path, "Drives", key, line);
}

DriveTable CurrentDrives() {
    const FileMap& file = CurrentFileMap();
    DriveTable table;
    RootTable& roots = table.roots;
    roots = file.roots;
    // Without the map no letter can be trusted to mean what the user set.
    if (file.unreadable)
        return table;
    const MountTable& mounts = MountTable::Current();
    // A remembered volume keeps its letter wherever it is mounted now; while it is absent,
    // its letter is a drive with no disk in it.
    for (int i = 0; i < kLetters; ++i) {
        if (file.uuids[i].empty())
            continue;
        const std::string now = mounts.FolderOf(file.uuids[i]);
        if (now.empty()) {
            table.notReady[i] = true;
        } else if (now != roots[i]) {
            roots[i] = now;
            Remember(file, i, file.uuids[i], now);
        }
    }
    auto defaultFor = [&](char letter, const std::string& root) {
        int i = IndexOf(letter);
        if (!file.set[i] && roots[i].empty() && !root.empty())
            roots[i] = CleanRoot(root);
    };
    defaultFor('z', "/");
    if (file.defaults) {
        defaultFor('c', Environment("HOME"));
        int next = IndexOf('d');
        for (const auto& volume : mounts.RemovableVolumes()) {
            // A remembered volume that is absent leaves its last folder to whichever
            // volume is mounted there now.
            bool lettered = !volume.uuid.empty() && std::find(file.uuids.begin(), file.uuids.end(),
                                                              volume.uuid) != file.uuids.end();
            for (int i = 0; i < kLetters; ++i)
                lettered = lettered || (roots[i] == volume.folder && !table.notReady[i]);
            if (lettered)
                continue;
            while (next < kLetters && (file.set[next] || !roots[next].empty()))
                ++next;
            if (next >= kLetters)
                break;
            roots[next] = volume.folder;
            // A volume whose UUID is known keeps this letter from now on; two sticks of one
            // label take their folders in the order they arrive, so the folder cannot.
            if (!volume.uuid.empty())
                Remember(file, next, volume.uuid, volume.folder);
            ++next;
        }
    }
    for (int i = 0; i < kLetters; ++i) {
        if (!roots[i].empty() && !table.notReady[i] && mounts.IsMountFolder(roots[i]) &&
            !mounts.IsMounted(roots[i])) {
            table.notReady[i] = true;
        }
    }
    return table;
}

std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

// What the map is built from besides the watched files.
struct DrivesKey {
    std::string windows, home, user;
    MountTablePaths tables;
    bool operator==(const DrivesKey& other) const {
        return windows == other.windows && home == other.home && user == other.user &&
               tables.fstab == other.tables.fstab && tables.mountInfo == other.tables.mountInfo &&
               tables.byUuid == other.tables.byUuid && tables.media == other.tables.media;
    }
};

// Every DOS call goes through the map; it is built again only when the environment changed or
// the watch reports that WIN.INI, fstab or the mount table may have.
const DriveTable& Drives() {
    static DriveMapWatch watch;
    static DrivesKey key;
    static DriveTable table;
    DrivesKey now{WindowsDirectoryPath(), Environment("HOME"), Environment("USER"),
                  CurrentMountTablePaths()};
    if (now == key && (ReadInThisHold(ChangeReports::DriveMap) || watch.Quiet()))
        return table;
    watch.Arm(now.windows + "/WIN.INI", now.tables.fstab, now.tables.mountInfo);
    table = CurrentDrives();
    key = std::move(now);
    ++Generation();
    return table;
}

const RootTable& CurrentRoots() {
    return Drives().roots;
}

std::array<std::shared_ptr<Volume>, kLetters>& Mounted() {
    static std::array<std::shared_ptr<Volume>, kLetters> mounted;
    return mounted;
}

} // namespace

std::uint64_t DriveMapGeneration() {
    return Generation();
}

std::optional<std::string> DriveRoot(char letter) {
    int i = IndexOf(letter);
    if (i < 0)
        return std::nullopt;
    if (const auto& volume = Mounted()[i]) {
        if (auto* host = dynamic_cast<HostVolume*>(volume.get()))
            return host->HostRoot();
        return std::nullopt;
    }
    const std::string& root = CurrentRoots()[i];
    if (root.empty())
        return std::nullopt;
    return root;
}

std::vector<char> MappedDrives() {
    const RootTable& roots = CurrentRoots();
    std::vector<char> letters;
    for (int i = 0; i < kLetters; ++i) {
        if (!roots[i].empty() || Mounted()[i])
            letters.push_back(static_cast<char>('a' + i));
    }
    return letters;
}

void MountVolume(char letter, std::shared_ptr<Volume> volume) {
    int i = IndexOf(letter);
    if (i >= 0)
        Mounted()[i] = std::move(volume);
}

void UnmountVolume(char letter) {
    int i = IndexOf(letter);
    if (i >= 0)
        Mounted()[i].reset();
}

void UnmountAllVolumes() {
    for (auto& volume : Mounted())
        volume.reset();
}

std::shared_ptr<Volume> VolumeOf(char letter) {
    int i = IndexOf(letter);
    if (i < 0)
        return nullptr;
    if (Mounted()[i])
        return Mounted()[i];
    const DriveTable& drives = Drives();
    const std::string& root = drives.roots[i];
    if (root.empty())
        return nullptr;
    if (drives.notReady[i])
        return std::make_shared<NotReadyVolume>();
    return std::make_shared<HostVolume>(root);
}
