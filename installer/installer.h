// Setwise: the installer's state, its fixed product values and its steps.
#pragma once

#include "platform/dde/ddeml.h"
#include "platform/types.h"

#include <string>
#include <vector>

inline constexpr const char* ProductName = "DirSynqR v4.2";
inline constexpr const char* WelcomeTitle = "Welcome To The DirSynqR v4.2 Installation Program";
inline constexpr const char* MakerName = "Larkfield";
inline constexpr const char* DefaultDirectory = "C:\\DIRSYNQR";
inline constexpr const char* AppName = "Setwise";
// The module name that tells copies of the installer apart from other programs' copies.
inline constexpr const char* kModuleName = "SETWISE";
// The distribution's note of the room its files take once expanded, written when it is built.
inline constexpr const char* kSpaceNoteFile = "SETWISE.INI";
// The room asked for when a distribution carries no such note (one put together by hand).
inline constexpr long long kDefaultRequiredSpace = 200000;
// The directory dialog's edit field takes at most this many characters.
inline constexpr int kDirectoryFieldLimit = 72;

// The Program Manager conversation, held by the welcome window; all zero while none exists.
struct ProgmanConversation {
    DWORD instance = 0;
    PFNCALLBACK callback = nullptr;
    HSZ service = nullptr;
    HSZ topic = nullptr;
    HCONV conversation = nullptr;
};

// The installer's run state: one per installer, passed to every step.
struct Installer {
    std::string StartDirectory;
    std::string InstallDirectory;
    std::string WindowsDirectory;
    bool DirectoryRejected = false;
    bool DirectoryReady = false;
    bool InstallComplete = true;
    bool ExpandingFiles = false;
    // The exit code the latest installation earns, as the synchroniser's unattended run has
    // them: 0 done (or none tried), 2 something failed, 3 ended by Exit in the directory dialog.
    int Ending = 0;
    bool DebugMode = false;
    // The files the last run could not place, as their target paths.
    std::vector<std::string> MissingFiles;
    HWND Welcome = nullptr;
    ProgmanConversation Progman;
};

// A distribution or installed file: directory, a backslash only after a directory longer
// than a root such as A:\, then the name.
std::string JoinPath(const std::string& directory, const std::string& name);

// A message box with the caption "Debug", shown only in debug mode.
void InstallerDebug(const Installer& installer, const std::string& text);

// Program start: the second-copy check, the switch, the welcome window and its message loop.
// arguments are the command-line arguments after the program name. Returns the exit code.
int RunSetwise(Installer& installer, const std::vector<std::string>& arguments);
// The welcome window's procedure, and its Continue command.
void RunInstallation(Installer& installer);

// The directory dialog and its checks (install_directory.cpp).
// Shows DIALOG_SELECTDIRECTORY; true when it ended with Continue.
bool SelectInstallDirectory(Installer& installer);
void CheckInstallDirectory(Installer& installer, HWND dialog);
// The expanded size of the product's files as the distribution notes it, plus the staged copy
// of the largest, which lies beside its old copy until it replaces it.
long long RequiredSpace(const Installer& installer);
bool HasEnoughSpace(const Installer& installer);
void PrepareInstallDirectory(Installer& installer, const std::string& path);
void CreateDirectoryPath(Installer& installer, const std::string& path);

// Probes folder for writing; on failure shows the "Read-Only Disk Warning" for the installation
// directory, with owner (null: none) as its owner.
bool CanInstallInto(const Installer& installer, const std::string& folder, HWND owner);

// File expansion and the system-file update (expansion.cpp).
void ExpandDistribution(Installer& installer);
// Tells which files the last run did not place; no group is offered then.
void ReportMissingFiles(const Installer& installer);
bool ExpandFile(const std::string& source, const std::string& target);
bool FileExists(const std::string& path);
// 1: the first file's stamp is the later; 0: the earlier; 2: equal; 3: a stamp cannot be read.
enum StampOrder : int { StampEarlier = 0, StampLater = 1, StampEqual = 2, StampUnreadable = 3 };
StampOrder CompareFileStamps(const std::string& first, const std::string& second);
void OfferSystemFileUpdate(Installer& installer, const std::string& distributionPath,
                           const std::string& installedPath);

// The Program Manager group (program_group.cpp).
void AskForProgramGroup(Installer& installer);
// One execute command: its text, and for an AddItem the title of the item it makes.
struct GroupCommand {
    std::string text;
    std::string item;
};
std::vector<GroupCommand> ProgramGroupCommands(const Installer& installer);
void CreateProgramGroup(Installer& installer);
void EndProgmanConversation(Installer& installer);
