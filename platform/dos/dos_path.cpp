/*
 * Translates between DOS paths and host paths and finds the volume behind a drive letter.
 * FullDosPath does the groundwork: it completes a path from the current drive and directory and
 * checks it as text, without looking at the disk. LocateDosPath adds the volume, and WithVolume
 * and HostPathOf build on that. The way back, DosPathOfHost, compares a host path with the roots
 * of the mapped drives.
 */
#include "platform/dos/dos_path.h"

#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_files.h"
#include "platform/dos/volume.h"
#include "platform/types.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character; the cast keeps such names legal.
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Splits on separator, leaving out empty parts.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // The parts are views into text, which must outlive them; Normalise passes the same views on.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Applies "." and ".." to a list of components, lexically; ".." at the top stays at the top.
std::vector<std::string_view> Normalise(const std::vector<std::string_view>& parts) {
    std::vector<std::string_view> out;
    for (auto part : parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!out.empty())
                out.pop_back();
            continue;
        }
        out.push_back(part);
    }
    return out;
}

} // namespace

std::vector<std::string_view> SplitVolumePath(std::string_view path) {
    return Split(path, '\\');
}

std::string JoinVolumePath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // The root already ends in a backslash: "\" and "a" give "\a", as does an empty folder.
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path + std::string(name);
}

std::optional<std::string> FullDosPath(std::string_view dosPath) {
    if (dosPath.empty() || HasControlCharacter(dosPath))
        return std::nullopt;
    std::string path(dosPath);
    std::replace(path.begin(), path.end(), '/', '\\');

    char drive = CurrentDrive();
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(path[0])))
            return std::nullopt;
        drive = AsciiLower(path[0]);
        rest.remove_prefix(2);
    }
    // A second drive colon or a network name is no DOS path of a drive.
    if (rest.find(':') != std::string_view::npos || rest.substr(0, 2) == "\\\\") {
        return std::nullopt;
    }
    // A path without a leading backslash starts from the directory of its own drive, not of the
    // current one: with "\work" kept for d, "d:a.txt" becomes "d:\work\a.txt".
    std::string base =
        (!rest.empty() && rest[0] == '\\') ? std::string() : CurrentDirOfDrive(drive);
    // This may double backslashes, as when base is the root; Split drops the empty parts between
    // them.
    std::string joined = base + "\\" + std::string(rest);

    std::string full = std::string(1, drive) + ":";
    auto parts = Normalise(Split(joined, '\\'));
    for (auto part : parts) {
        // Checked after Normalise, so a component that a later ".." removes is not measured.
        if (part.size() > static_cast<std::size_t>(kMaxName))
            return std::nullopt;
        full += "\\" + std::string(part);
    }
    if (parts.empty())
        full += "\\";
    // The layer's temporary file beside a target of the longest path must stay reachable.
    std::size_t limit = kMaxPath;
    // The allowance is the last name and its backslash, so for such a file only the folder part is
    // held to kMaxPath.
    if (!parts.empty() && IsLayerTempName(parts.back()))
        limit += parts.back().size() + 1;
    if (full.size() > limit)
        return std::nullopt;
    return full;
}

std::optional<DosLocation> LocateDosPath(std::string_view dosPath) {
    auto full = FullDosPath(dosPath);
    if (!full)
        return std::nullopt;
    DosLocation location;
    location.Drive = (*full)[0];
    location.Owner = VolumeOf(location.Drive);
    if (!location.Owner)
        return std::nullopt;
    location.Full = std::move(*full);
    return location;
}

int WithVolume(std::string_view dosPath,
               const std::function<int(Volume& volume, std::string_view inside)>& op) {
    auto location = LocateDosPath(dosPath);
    if (!location)
        return DOS_PATH_NOT_FOUND;
    // location holds the volume for the length of the call, and inside is a view into its Full, so
    // op must not keep that view. The result is only returned; recording it in DosError is left to
    // the caller.
    return op(*location->Owner, location->Inside());
}

std::optional<std::string> HostPathOf(std::string_view dosPath) {
    auto location = LocateDosPath(dosPath);
    if (!location)
        return std::nullopt;
    std::string host;
    // Any other outcome still yields the path Resolve wrote, so a file yet to be created gets its
    // host path too.
    if (location->Owner->Resolve(location->Inside(), host) == Resolution::NotAFolder) {
        return std::nullopt;
    }
    return host;
}

std::optional<std::string> DosPathOfHost(std::string_view hostPath) {
    if (hostPath.empty() || hostPath[0] != '/')
        return std::nullopt;
    auto parts = Normalise(Split(hostPath, '/'));

    // The longest root that is a whole-component prefix of the path names its drive.
    char bestDrive = 0;
    std::size_t bestDepth = 0;
    for (char letter : MappedDrives()) {
        auto root = DriveRoot(letter);
        if (!root)
            continue;
        auto rootParts = Normalise(Split(*root, '/'));
        // A root with more components than the path must be skipped before std::equal, which would
        // read past the end of parts. bestDrive is tested as well because the root "/" has depth
        // 0, the same as no match yet. Of two equal roots the first letter stays.
        if (rootParts.size() > parts.size() || (bestDrive && rootParts.size() <= bestDepth)) {
            continue;
        }
        // Whole components are compared: with c at /home/me and z at /, "/home/me/docs/a.txt" goes
        // to c as "c:\docs\a.txt", while "/home/me2" goes to z.
        if (std::equal(rootParts.begin(), rootParts.end(), parts.begin())) {
            bestDrive = letter;
            bestDepth = rootParts.size();
        }
    }
    if (!bestDrive)
        return std::nullopt;

    std::string dos = std::string(1, bestDrive) + ":";
    for (std::size_t i = bestDepth; i < parts.size(); ++i) {
        // A host name the DOS view cannot show has no DOS path.
        if (!IsDosVisibleName(parts[i]) || parts[i].size() > static_cast<std::size_t>(kMaxName)) {
            return std::nullopt;
        }
        dos += "\\" + std::string(parts[i]);
    }
    // Nothing is left below the root, and a bare "c:" would mean that drive's current directory.
    if (bestDepth == parts.size())
        dos += "\\";
    if (dos.size() > static_cast<std::size_t>(kMaxPath))
        return std::nullopt;
    return dos;
}

std::string DosPathFromUserText(std::string_view text) {
    if (!text.empty() && text[0] == '/') {
        // Where no drive maps the text it goes back as typed, and FullDosPath would then read its
        // slashes as backslashes on the current drive.
        if (auto dos = DosPathOfHost(text))
            return *dos;
    }
    return std::string(text);
}
