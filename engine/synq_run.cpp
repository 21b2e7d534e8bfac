#include "engine/synq_run.h"

#include "engine/batch_run.h"
#include "engine/pair_run.h"
#include "engine/run_text.h"
#include "engine/subdir_walk.h"
#include "platform/dos/dos_path.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "shell/run_dialogs.h"

namespace {

constexpr int kDir1Edit = 108;
constexpr int kDir2Edit = 109;
constexpr int kTypedTextSize = 261;  // 260 characters and the terminator

// Step 2: the two paths from the edit controls; false when one is refused.
bool ReadTypedPaths(Program& program) {
    PairState& pair = program.pair;
    std::string dir1Text;
    std::string dir2Text;
    GetDlgItemText(program.mainWindow, kDir1Edit, dir1Text, kTypedTextSize);
    GetDlgItemText(program.mainWindow, kDir2Edit, dir2Text, kTypedTextSize);
    pair.Dir1Path = ToLowerAscii(DosPathFromUserText(dir1Text));
    pair.Dir2Path = ToLowerAscii(DosPathFromUserText(dir2Text));
    pair.Dir2Spelling.clear();

    const bool valid1 = UsablePath(pair.Dir1Path);
    const bool valid2 = UsablePath(pair.Dir2Path);
    if (!valid1) {
        PlainMessage(nullptr, "Directory Path 1 is invalid - please respecify", "Error",
                     MB_OK | MB_ICONEXCLAMATION);
    }
    if (!valid2) {
        PlainMessage(nullptr, "Directory Path 2 is invalid - please respecify", "Error",
                     MB_OK | MB_ICONEXCLAMATION);
    }
    return valid1 && valid2;
}

}  // namespace

bool UsablePath(std::string_view path) {
    return !path.empty() && path.size() <= static_cast<std::size_t>(kMaxPath);
}

void RunSynq(Program& program) {
    const OptionSet& options = program.options;
    PairState& pair = program.pair;
    pair.Dir1Path.clear();
    pair.Dir2Path.clear();
    pair.Dir2Spelling.clear();
    const bool valid = options.UseBatchFile ? true : ReadTypedPaths(program);

    if ((options.SelectSeparate || options.UseDir1) && !options.UseBatchFile) {
        if (valid) {
            // Dir2 mirrors Dir1 under UseDir1, so a folder made for it takes Dir1's spelling.
            if (options.UseDir1 &&
                SameNameIgnoringCase(pair.Dir1Path.substr(1), pair.Dir2Path.substr(1))) {
                pair.Dir2Spelling = OnDrive(SpellingOnDisk(pair.Dir1Path), pair.Dir2Path[0]);
            }
            RunPair(program);
            pair.Dir2Spelling.clear();
        }
    } else if ((options.UseDir1And || options.UseSubOnly) && !options.UseBatchFile) {
        if (valid) RunSubdirWalk(program);
    } else if (options.UseBatchFile && !options.UseDir1 && !options.UseDir1And &&
               !options.UseSubOnly) {
        RunBatch(program);
    }

    if (program.flags.AutoStart) {
        PostMessage(program.mainWindow, WM_CLOSE, 0, 0);
    } else {
        ShowDone(program, program.mainWindow);
    }
}
