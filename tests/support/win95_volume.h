// Win95Volume: a host folder seen as Windows 95 sees a FAT disk with long file names.
//
// Files keep their long names on the host. Every long name that is not itself a valid short
// name gets a short alias by Windows' rule: the basis made from the long name (upper case,
// spaces and extra periods dropped, six characters of the name and three of the extension)
// followed by "~N", N the lowest number that no other short name of the folder holds, given
// when the name first appears and kept while it lives. The 16-bit search reports the
// aliases, the 32-bit functions see both names, and a path may spell any component either
// way. Mount it behind a letter with MountVolume and report version 3.95.
#pragma once

#include "platform/dos/volume.h"
#include "platform/win32/long_name_volume.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The Windows 95 version as GetVersion reports it: 3 in the low byte, 95 in the high one.
inline constexpr WORD kWindows95Version = 0x5F03;

// True when name is a valid 8.3 name (ignoring case), which gets no alias.
bool IsShortName(std::string_view name);
// The alias Windows gives longName in a folder whose short names (upper case) are taken.
std::string MakeAlias(std::string_view longName, const std::vector<std::string>& taken);

class TempWindows;
class Win95Volume;

// The host names in a folder of the fixture, sorted: what a folder holds, whatever either
// view shows of it.
std::vector<std::string> HostNames(const TempWindows& windows, const std::string& dosFolder);

// While it lives: a Win95Volume mounted behind each letter asked for (over the fixture's
// folder for that drive), and version 3.95 reported. The fixture unmounts the volumes.
class Windows95Session {
public:
    Windows95Session();
    ~Windows95Session();
    Windows95Session(const Windows95Session&) = delete;
    Windows95Session& operator=(const Windows95Session&) = delete;
    // Maps the letter in the fixture and mounts the volume over its folder.
    Win95Volume& Mount(TempWindows& windows, char letter);
};

class Win95Volume : public HostVolume, public LongNameVolume {
public:
    explicit Win95Volume(std::string hostRoot);

    // Gives an existing entry the alias it got elsewhere (another machine, an older name),
    // so that a test can set up any alias; false when the entry is missing, has no alias or
    // another entry of its folder holds that short name.
    bool SetAlias(std::string_view path, std::string_view alias);
    // The alias of an existing entry; empty when it has none or is missing.
    std::string AliasOf(std::string_view path);

    int List(std::string_view folder, std::vector<VolumeEntry>& entries) override;
    int ListLong(std::string_view folder, std::vector<LongVolumeEntry>& entries) override;

    // Changes to a folder give new names their aliases at once, as the system does.
    int Create(std::string_view path, int& fd) override;
    int PlaceUnnamed(int fd, std::string_view path) override;
    int Replace(std::string_view temp, std::string_view target) override;
    int Rename(std::string_view from, std::string_view to) override;
    int Erase(std::string_view path) override;
    int MakeDir(std::string_view path) override;
    int RemoveDir(std::string_view path) override;

protected:
    std::string HostNamesPath(std::string_view path) override;

private:
    // Host name to alias ("" for a name that is its own short name), of one host folder.
    using Aliases = std::map<std::string, std::string>;
    Aliases& Refresh(const std::string& hostFolder);
    std::string HostFolderOf(std::string_view path);
    int Changed(int result, std::string_view path);

    std::map<std::string, Aliases> folders_;
};
