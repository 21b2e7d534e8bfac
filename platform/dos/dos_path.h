// DOS paths over the drive map: c:\work\report.doc and the host files they name.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Makes a DOS path absolute against the current drive and directory and normalises it
// ("." and ".." removed, "/" taken as "\", drive letter lower case, no trailing "\" except at a
// root). Empty when the path is not a legal DOS path or longer than kMaxPath.
[[nodiscard]] std::optional<std::string> FullDosPath(std::string_view dosPath);

// The host path a DOS path names: every existing component resolved ignoring ASCII case (exact
// match first, else the first entry in byte order), missing components taken as given. Empty
// when the drive is not mapped, the path is illegal or too long, or an existing component on
// the way is not a directory.
[[nodiscard]] std::optional<std::string> HostPathOf(std::string_view dosPath);

// The DOS form of a host path, through the longest matching drive root. Empty when no drive
// maps it.
[[nodiscard]] std::optional<std::string> DosPathOfHost(std::string_view hostPath);

// What a user typed where a DOS path is expected: a host path ("/home/me/x") becomes its DOS
// form, anything else is returned unchanged.
std::string DosPathFromUserText(std::string_view text);

class Volume;

// A DOS path made absolute, with the volume of its drive.
struct DosLocation {
    char Drive = 0;                // lower case letter
    std::string Full;              // as FullDosPath gives it: "c:\a\b"
    std::shared_ptr<Volume> Owner; // the volume behind the drive
    std::string_view Inside() const { return std::string_view(Full).substr(2); } // "\a\b"
};

// Empty when the path is illegal or too long, or its drive is not mapped.
[[nodiscard]] std::optional<DosLocation> LocateDosPath(std::string_view dosPath);

// Runs op on the volume of a DOS path with the path inside it; DOS error 3 without running it
// when LocateDosPath finds nothing.
[[nodiscard]] int WithVolume(std::string_view dosPath,
                             const std::function<int(Volume& volume, std::string_view inside)>& op);
