// The pieces the phases of a pair run share: the paths, descriptions and status texts of the
// entry at hand, and the message drain after each file.
#include "engine/pair_run_steps.h"

#include "common/dos_names.h"
#include "engine/describe_file.h"
#include "fileops/file_view.h"
#include "platform/user/message_queue.h"

void BuildPairPaths(PairState& pair, const std::string& name) {
    pair.Dir1File = DirPlusName(pair.Dir1Path, name);
    pair.Dir2File = DirPlusName(pair.Dir2Path, name);
}

void DescribeForTransfer(PairState& pair, const DescriptionFormat& format, ActionCode code,
                         PairSide source, const OpenedFile* sourceOpened,
                         const OpenedFile* targetOpened) {
    const bool fromDir1 = source == PairSide::Dir1;
    if (code == Unmatched) {
        const std::string& file = fromDir1 ? pair.Dir1File : pair.Dir2File;
        DescribeOpenedFile(pair, format, file, sourceOpened, InfoSlot::A);
        // Both lines describe the one file; a second look would only find it again.
        pair.InfoB = pair.InfoA;
    } else {
        // A backup leaves the target under its own name, so it is described as it is.
        DescribeOpenedFile(pair, format, pair.Dir1File, fromDir1 ? sourceOpened : targetOpened,
                           InfoSlot::A);
        DescribeOpenedFile(pair, format, pair.Dir2File, fromDir1 ? targetOpened : sourceOpened,
                           InfoSlot::B);
    }
}

void ShowTransferStatus(FileView& view, const PairState& pair, PairSide source) {
    const bool fromDir1 = source == PairSide::Dir1;
    view.SetStatusText(StatusSource, fromDir1 ? pair.Dir1File : pair.Dir2File);
    view.SetStatusText(StatusSourceInfo, fromDir1 ? pair.InfoA : pair.InfoB);
    view.SetStatusText(StatusTarget, fromDir1 ? pair.Dir2File : pair.Dir1File);
    view.SetStatusText(StatusTargetInfo, fromDir1 ? pair.InfoB : pair.InfoA);
}

void DrainAfterFile() {
    MSG msg;
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The request to quit is kept for the next pump, which acts on it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}
