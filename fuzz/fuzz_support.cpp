/*
 * Gives fuzz targets a throwaway Windows folder, a UI that needs no user, and file helpers. The
 * first call of FuzzWindows::Instance builds the folder tree and points the environment at it;
 * InstallQuietUi is a separate step. Set-up errors and broken properties both print a line and
 * abort.
 */
#include "fuzz/fuzz_support.h"

#include "platform/dos/directory.h"
#include "platform/ui/backend.h"
#include "platform/user/message_box.h"
#include "platform/user/window_object.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

class QuietUi final : public UiBackend {
public:
    int ShowMessageBox(HWND, std::string_view, std::string_view, UINT style) override {
        return SafeMessageBoxAnswer(style);
    }
    void WindowCreated(HWND) override {}
    void WindowChanged(HWND, WindowChange) override {}
    void WindowDestroyed(HWND) override {}
    void RunModal(HWND dialog) override {
        // Marks the dialog as over before returning, so no input is needed to close it.
        dialog->ended = true;
        dialog->result = IDCANCEL;
    }
    void PollInput() override {}
    void WaitInput() override {}
    void SetCursor(CursorShape) override {}
    BOOL WinHelp(HWND, std::string_view, UINT, DWORD) override { return 1; }
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz set-up failed: %s\n", what.c_str());
    std::abort();
}

} // namespace

FuzzWindows& FuzzWindows::Instance() {
    // Built on first use and destroyed at normal exit; an abort skips the destructor and leaves
    // the folder behind.
    static FuzzWindows windows;
    return windows;
}

FuzzWindows::FuzzWindows() {
    std::error_code error;
    fs::path tmp = fs::temp_directory_path(error);
    if (error)
        tmp = "/tmp";
    std::string pattern = (tmp / "dsq_fuzz_XXXXXX").string();
    // mkdtemp replaces the X letters in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        Fail("mkdtemp " + pattern);
    root_ = pattern;
    windowsDir_ = root_ + "/windows";
    driveA_ = root_ + "/drive_a";
    fs::create_directories(windowsDir_ + "/SYSTEM");
    fs::create_directories(driveA_);
    WriteHostFile(windowsDir_ + "/WIN.INI", "[Drives]\r\nDefaults=0\r\na=" + driveA_ + "\r\n");
    setenv("DIRSYNQR_WINDIR", windowsDir_.c_str(), 1);
    ResetCurrentDirectories();
}

FuzzWindows::~FuzzWindows() {
    std::error_code error;
    // The error_code form does not throw on a file system error, which would end the process if it
    // left a destructor.
    fs::remove_all(root_, error);
}

void InstallQuietUi() {
    // Static because the backend is installed by pointer and must outlive this call.
    static QuietUi quiet;
    SetUiBackend(&quiet);
}

void WriteHostFile(const std::string& hostPath, std::string_view bytes) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    out.close();
    if (!out)
        Fail("write " + hostPath);
}

void FuzzCheck(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
