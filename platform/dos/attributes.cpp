#include "platform/dos/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/dos/host_files.h"
#include "platform/dos/volume.h"

namespace {

// The name Samba and Wine keep DOS attributes under, as "0x%x".
constexpr const char* kAttrName = "user.DOSATTRIB";
constexpr WORD kStoredBits = faHidden | faSysFile | faArchive;

WORD DefaultStored(bool isFolder) { return isFolder ? 0 : faArchive; }

bool NoAttributeSupport(int err) { return err == ENOTSUP || err == EPERM; }

}  // namespace

WORD HostAttributes(const std::string& host, std::string_view name, const struct stat& st)
{
    bool isFolder = S_ISDIR(st.st_mode);
    WORD attr = isFolder ? faDirectory : 0;
    if (!(st.st_mode & S_IWUSR)) attr |= faReadOnly;
    if (!name.empty() && name[0] == '.') attr |= faHidden;

    WORD stored = DefaultStored(isFolder);
    // A file server follows the text with a NUL and a binary record of its own, so the
    // value can be far longer than the text the bits are read from.
    char text[256];
    ssize_t length = getxattr(host.c_str(), kAttrName, text, sizeof text - 1);
    if (length > 0) {
        text[length] = '\0';
        char* end = nullptr;
        unsigned long value = std::strtoul(text, &end, 16);
        if (end != text) stored = static_cast<WORD>(value) & kStoredBits;
    }
    return attr | stored;
}

int SetHostAttributes(const std::string& host, std::string_view name, WORD attr)
{
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
    mode_t mode = st.st_mode & 07777;
    if (attr & faReadOnly) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (!(mode & S_IWUSR)) {
        mode |= S_IWUSR;
    }
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0) {
        return DosErrorFromErrno(errno);
    }

    // A leading dot already hides a name; only what differs from the default is stored.
    WORD stored = attr & kStoredBits;
    if (!name.empty() && name[0] == '.') stored &= ~faHidden;
    if (stored == DefaultStored(S_ISDIR(st.st_mode))) {
        if (removexattr(host.c_str(), kAttrName) != 0 && errno != ENODATA &&
            !NoAttributeSupport(errno)) {
            return DosErrorFromErrno(errno);
        }
        return 0;
    }
    char text[16];
    int length = std::snprintf(text, sizeof text, "0x%x", stored);
    if (setxattr(host.c_str(), kAttrName, text, length, 0) != 0 && !NoAttributeSupport(errno)) {
        return DosErrorFromErrno(errno);
    }
    return 0;
}

int GetFAttr(std::string_view path, WORD& attr)
{
    attr = 0;
    VolumeEntry entry;
    int err = WithVolume(path, [&](Volume& volume, std::string_view inside) {
        return volume.Stat(inside, entry);
    });
    if (err == 0) attr = entry.Attr;
    SetDosError(err);
    return err;
}

int SetFAttr(std::string_view path, WORD attr)
{
    int err = WithVolume(path, [&](Volume& volume, std::string_view inside) {
        return volume.SetAttr(inside, attr);
    });
    SetDosError(err);
    return err;
}
