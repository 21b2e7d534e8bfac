// HostVolume's account of what a folder holds that the DOS view cannot show, so that a Synq
// can say what it leaves out instead of passing over it in silence.
#include "platform/ascii_case.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/host_files.h"
#include "platform/dos/layer_temp_files.h"
#include "platform/dos/volume.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

// Reads a folder's names, sorts them and puts each through a chain of tests, where the first that
// fails gives the entry its one reason. Names that pass them all are kept in lower case, so that a
// later name differing only in case is reported as a twin. Links are judged by their resolved
// target against the resolved root.
bool IsBeneath(const std::string& path, const std::string& root) {
    if (root == "/")
        return true;
    // The slash check keeps a sibling out: with root /srv/dos, /srv/dosbox shares the prefix but
    // has 'b' where '/' must stand.
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

} // namespace

int HostVolume::ListLeftOut(std::string_view folder, std::vector<LeftOutEntry>& entries) {
    entries.clear();
    std::string host;
    struct stat folderState {};
    if (Existing(folder, host) != 0 || stat(host.c_str(), &folderState) != 0 ||
        !S_ISDIR(folderState.st_mode))
        return DOS_PATH_NOT_FOUND;
    char realRoot[PATH_MAX];
    // Link targets come out of realpath below, so the root must be resolved too, or a root reached
    // through a link would match none of them.
    const std::string root = realpath(HostRoot().c_str(), realRoot) ? realRoot : HostRoot();
    DIR* dir = opendir(host.c_str());
    if (dir == nullptr)
        return DOS_ACCESS_DENIED;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !IsLayerTempName(name))
            names.emplace_back(name);
    }
    closedir(dir);
    // readdir gives no fixed order. Sorted by bytes, README comes before readme, so readme is the
    // twin.
    std::sort(names.begin(), names.end());
    // The names the DOS view shows, by their lower-case form, as the listing takes them.
    std::unordered_set<std::string> shown;
    for (const std::string& name : names) {
        const std::string path = host + "/" + name;
        struct stat link {
        }, st{};
        if (lstat(path.c_str(), &link) != 0)
            continue;
        // lstat describes the link itself, stat its target; a link where only stat fails is
        // dangling.
        const bool followed = stat(path.c_str(), &st) == 0;
        const bool kind = followed && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
        if (!IsDosVisibleName(name)) {
            entries.push_back({name, LeftOutReason::NameNotShown});
            continue;
        }
        if (S_ISLNK(link.st_mode) && !followed) {
            entries.push_back({name, LeftOutReason::LinkDangling});
            continue;
        }
        if (S_ISLNK(link.st_mode)) {
            char real[PATH_MAX];
            if (realpath(path.c_str(), real) != nullptr && !IsBeneath(real, root)) {
                entries.push_back({name, LeftOutReason::LinkOutside});
                continue;
            }
        }
        if (!kind) {
            entries.push_back({name, LeftOutReason::NotAFile});
            continue;
        }
        // Only names that passed every test get here, so a dangling link README does not make
        // readme a twin.
        if (!shown.insert(AsciiLower(name)).second)
            entries.push_back({name, LeftOutReason::CaseTwin});
    }
    return 0;
}
