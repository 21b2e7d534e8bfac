/*
 * Gives a test its own Windows folder, drives and log folder under one temporary root, and
 * translates DOS paths to host paths for its file helpers. The constructor points the environment
 * at that root; mapping or unmapping a drive updates drives_ and rewrites WIN.INI at once. Host
 * reads the same map, so the helpers and the program agree on where a drive lies. The destructor
 * resets the drive layer, restores the environment and deletes the root.
 */
#include "tests/support/temp_windows.h"

#include "platform/dos/directory.h"
#include "platform/dos/disk.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/mount_table.h"
#include "platform/dos/staged_write.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string LowerKey(std::string_view line) {
    std::string key;
    for (char c : line)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// True for a "[Drives]" header line, in any case and with blanks around it.
bool IsDrivesHeader(const std::string& line) {
    auto begin = line.find_first_not_of(" \t");
    // getline leaves the CR of a CR LF line end in place, so it is trimmed along with the blanks.
    auto end = line.find_last_not_of(" \t\r");
    return begin != std::string::npos &&
           LowerKey(std::string_view(line).substr(begin, end - begin + 1)) == "[drives]";
}

bool IsSectionHeader(const std::string& line) {
    auto begin = line.find_first_not_of(" \t");
    return begin != std::string::npos && line[begin] == '[';
}

} // namespace

TempWindows::TempWindows() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp then replaces the X characters in this string,
    // which makes it the folder's real name.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dsq_test_XXXXXX";
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    }
    root_ = pattern;
    windowsDir_ = root_ + "/windows";
    fs::create_directories(windowsDir_ + "/SYSTEM");

    // The flag tells a variable that was unset from one that was set but empty, so the destructor
    // can restore either state.
    if (const char* old = std::getenv("DIRSYNQR_WINDIR")) {
        hadWinDir_ = true;
        oldWinDir_ = old;
    }
    setenv("DIRSYNQR_WINDIR", windowsDir_.c_str(), 1);
    // The run log goes into the fixture as well, never into the home of whoever runs tests.
    if (const char* old = std::getenv("XDG_STATE_HOME")) {
        hadStateHome_ = true;
        oldStateHome_ = old;
    }
    setenv("XDG_STATE_HOME", StateHome().c_str(), 1);
    drives_["Defaults"] = "0";
    WriteDrivesSection();
    // These four resets are repeated in the destructor, since this state belongs to the process
    // and not to the object.
    ResetCurrentDirectories();
    ClearFreeSpaceOverrides();
    ResetMountTablePaths();
    UnmountAllVolumes();
}

TempWindows::~TempWindows() {
    // What a test wrote without a whole run is flushed here, while its drives are still there,
    // and not left for the next test of the process to report.
    (void)FlushWrittenDrives();
    ResetCurrentDirectories();
    ClearFreeSpaceOverrides();
    ResetMountTablePaths();
    UnmountAllVolumes();
    if (hadWinDir_) {
        setenv("DIRSYNQR_WINDIR", oldWinDir_.c_str(), 1);
    } else {
        unsetenv("DIRSYNQR_WINDIR");
    }
    if (hadStateHome_) {
        setenv("XDG_STATE_HOME", oldStateHome_.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    // Tests leave read-only files and folders behind; the owner's write bit lets root and
    // non-root alike remove them.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_symlink(ignored)) {
            // Links are skipped because permissions follows them and would change a target outside
            // the tree. A folder gets its rights before the iterator steps into it, so one left
            // without read or search permission can be entered too.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(root_, ec);
}

// Drive C becomes the folder drive_c and the key c. Mapping the same letter again keeps the folder
// and its files.
std::string TempWindows::MapDrive(char letter) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    std::string hostRoot = root_ + "/drive_" + lower;
    fs::create_directories(hostRoot);
    MapDriveTo(lower, hostRoot);
    return hostRoot;
}

void TempWindows::MapDriveTo(char letter, const std::string& hostRoot) {
    SetDrivesEntry(std::string(1, static_cast<char>(std::tolower(letter))), hostRoot);
}

// The key stays with an empty value, which Host treats as not mapped.
void TempWindows::UnmapDrive(char letter) {
    SetDrivesEntry(std::string(1, static_cast<char>(std::tolower(letter))), "");
}

void TempWindows::SetDrivesEntry(const std::string& key, const std::string& value) {
    drives_[key] = value;
    WriteDrivesSection();
}

// Rewrites WIN.INI with its [Drives] section replaced by this fixture's entries, keeping every
// other section a test may have written through the profile functions.
void TempWindows::WriteDrivesSection() {
    std::string path = WinIniPath();
    std::string kept;
    {
        // The block closes the file before it is replaced below.
        std::ifstream in(path, std::ios::binary);
        std::string line;
        bool inDrives = false;
        while (std::getline(in, line)) {
            // Only a header switches between keeping and dropping. With [fonts], [Drives] and
            // [ports] in the file, the first and last are kept with their lines, and a new
            // [Drives] follows at the end.
            if (IsSectionHeader(line))
                inDrives = IsDrivesHeader(line);
            if (!inDrives)
                kept += line + "\n";
        }
    }
    std::string text = kept + "[Drives]\r\n";
    for (const auto& [key, value] : drives_)
        text += key + "=" + value + "\r\n";

    // Through a temporary file, so a reader in the layer never sees half a WIN.INI.
    std::string temp = path + ".fixture";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            ADD_FAILURE() << "cannot write " << temp;
    }
    // The stream was closed at the end of its block, so the full text is in the file before the
    // rename puts it in place in one step.
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        ADD_FAILURE() << "cannot write " << path;
}

// With C on /tmp/t/drive_c, C:\DATA\A.TXT gives /tmp/t/drive_c/DATA/A.TXT; the case of names is
// kept. A path that starts with a slash is taken as a host path already. On a bad path the test
// fails and gets a name under the fixture's root, so later steps do not touch other folders.
std::string TempWindows::Host(std::string_view path) const {
    if (!path.empty() && path[0] == '/')
        return std::string(path);
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) {
        ADD_FAILURE() << "not an absolute DOS path: " << path;
        return root_ + "/invalid";
    }
    std::string letter(1, static_cast<char>(std::tolower(static_cast<unsigned char>(path[0]))));
    std::string host;
    if (auto it = drives_.find(letter); it != drives_.end() && !it->second.empty()) {
        host = it->second;
    } else if (letter == "z") {
        // Unless a test maps it, Z: is the host's root, so Z:\tmp gives /tmp.
        host = "";
    } else {
        ADD_FAILURE() << "drive " << letter << ": is not mapped by the fixture: " << path;
        return root_ + "/invalid";
    }
    std::string rest(path.substr(2));
    for (char& c : rest) {
        if (c == '\\')
            c = '/';
    }
    // A drive mapped to "/" becomes empty here, which avoids a doubled slash in the result.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // C:X is taken from the drive's root, not from a current directory.
    if (rest.empty() || rest[0] != '/')
        rest = "/" + rest;
    if (rest != "/" && rest.back() == '/')
        rest.pop_back();
    return host + rest;
}

void TempWindows::WriteFile(std::string_view path, std::string_view contents) {
    std::string host = Host(path);
    std::error_code ec;
    fs::create_directories(fs::path(host).parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << host;
}

void TempWindows::WriteFile(std::string_view path, std::string_view contents, std::time_t mtime) {
    // The time is set last because writing changes it.
    WriteFile(path, contents);
    SetMtime(path, mtime);
}

std::string TempWindows::ReadFile(std::string_view path) const {
    std::string host = Host(path);
    std::ifstream in(host, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << host;
        return {};
    }
    std::ostringstream text;
    // For an empty file this sets the fail bit of text, but str() still gives the empty string
    // that is wanted.
    text << in.rdbuf();
    return text.str();
}

void TempWindows::MakeDir(std::string_view path) {
    std::error_code ec;
    fs::create_directories(Host(path), ec);
    if (ec)
        ADD_FAILURE() << "cannot make " << Host(path) << ": " << ec.message();
}

// lstat does not follow links, so a link whose target is missing still counts as existing.
bool TempWindows::Exists(std::string_view path) const {
    struct stat st;
    return lstat(Host(path).c_str(), &st) == 0;
}

void TempWindows::SetMtime(std::string_view path, std::time_t mtime) {
    struct timespec times[2];
    times[0].tv_sec = mtime;
    times[0].tv_nsec = 0;
    // Access and modification time get the same whole second.
    times[1] = times[0];
    if (utimensat(AT_FDCWD, Host(path).c_str(), times, 0) != 0) {
        ADD_FAILURE() << "cannot set the time of " << Host(path);
    }
}

// Follows links, as SetMtime does, so both speak of the target's time.
std::time_t TempWindows::Mtime(std::string_view path) const {
    struct stat st;
    if (stat(Host(path).c_str(), &st) != 0) {
        ADD_FAILURE() << "cannot stat " << Host(path);
        return 0;
    }
    return st.st_mtime;
}

void TempWindows::SetFreeSpace(char letter, std::int64_t bytes) {
    SetFreeSpaceOverride(letter, bytes);
}
