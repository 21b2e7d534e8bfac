// What the fuzz targets share: a private Windows directory with one mapped drive, a UI that
// answers every window the way nobody at the keyboard would be hurt by, and file helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A temporary folder made once per fuzzing process, with DIRSYNQR_WINDIR pointing at its
// windows/ folder and drive a: mapped to its drive_a/ folder ([Drives] Defaults=0, so
// nothing of the host's home is ever reached). Removed when the process ends normally.
class FuzzWindows {
public:
    static FuzzWindows& Instance();

    const std::string& DriveA() const { return driveA_; } // host root of a:
    const std::string& WindowsDir() const { return windowsDir_; }

private:
    FuzzWindows();
    ~FuzzWindows();

    std::string root_;
    std::string windowsDir_;
    std::string driveA_;
};

// Installs, once, a UI backend that answers every message box with its safe answer and ends
// every modal dialog with Cancel, so that loaders that report errors run unattended.
void InstallQuietUi();

// Writes bytes to hostPath, replacing what was there; aborts the process when it cannot,
// since a fuzz run on a file that was not written proves nothing.
void WriteHostFile(const std::string& hostPath, std::string_view bytes);
std::string ReadHostFile(const std::string& hostPath);

// Ends the run with a report when a property of the target does not hold; libFuzzer keeps
// the input that broke it.
void FuzzCheck(bool holds, const char* what);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
