#include "engine/directory_check.h"

#include "common/text_builder.h"
#include "engine/preview.h"
#include "engine/synq_context.h"
#include "fileops/long_directories.h"
#include "fileops/long_names.h"
#include "fileops/run_outcome.h"
#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/user/message_box.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kInvalidCaption = "Directory Path Invalid";

// Entering a directory is the existence test; it leaves no error pending.
bool CanEnter(std::string_view path) {
    bool entered = ChDir(path) == DOS_OK;
    SetDosError(DOS_OK);
    return entered;
}

std::string CreateQuestion(std::string_view path) {
    constexpr std::string_view head = "The Directory Path ";
    constexpr std::string_view tail = " Does Not Exist.  Do You Wish To Create This Directory?";
    TextBuilder text(static_cast<std::uint16_t>(head.size() + path.size() + tail.size()));
    text.AppendText(std::string(head).c_str());
    text.AppendText(std::string(path).c_str());
    text.AppendText(std::string(tail).c_str());
    return text.Text();
}

// The root (up to and including the first "\") and the components below it. False when a
// component is longer than a name may be: such a path is refused, never cut.
bool SplitPath(std::string_view path, std::string& root, std::vector<std::string>& components) {
    std::size_t slash = path.find('\\');
    if (slash == std::string_view::npos) {
        return false;
    }
    root = std::string(path.substr(0, slash + 1));
    std::size_t start = slash + 1;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end - start > static_cast<std::size_t>(kMaxName)) {
            return false;
        }
        if (end > start) {
            components.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

std::string Below(const std::string& parent, const std::string& component) {
    return parent.back() == '\\' ? parent + component : parent + "\\" + component;
}

} // namespace

void VerifyDirectory(SynqContext& program, std::string_view path) {
    if (CanEnter(path)) {
        return;
    }
    int answer = IDYES;
    if (program.options.CreateNewDir == 0) {
        answer = MessageBox(nullptr, CreateQuestion(path), kInvalidCaption,
                            MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    if (answer == IDYES && program.flags.ListOnly) {
        NotePlannedDirectory(program.outcome, path);
        return;
    }
    if (answer == IDYES) {
        if (CreateDirectoryPath(program, path) == 1) {
            return;
        }
        MessageBox(nullptr, "Cannot Create Directory", "Error", MB_OK | MB_ICONEXCLAMATION);
        NoteFailed(program, path, "Cannot Create Directory");
    } else if (answer == IDNO) {
        NoteLeftAsItWas(program, path, "The Directory Does Not Exist And Was Not Created");
        MessageBox(nullptr,
                   "Cannot Synq This Directory Pair Since One of The Directories Does Not Exist",
                   kInvalidCaption, MB_OK | MB_ICONINFORMATION);
    } else {
        // Cancel, and a question that could not be asked, end the whole Synq.
        MessageBox(nullptr, "Will End This Synq Without Trying Further Directories",
                   kInvalidCaption, MB_OK | MB_ICONINFORMATION);
        program.run.StopBatch = 1;
    }
    program.run.DirsOk = 0;
}

int CreateDirectoryPath(SynqContext& program, std::string_view path) {
    // A folder made as the counterpart of Dir1's takes Dir1's spelling; the messages keep the
    // lower-case path.
    if (EqualsIgnoringCase(program.pair.Dir2Spelling, path)) {
        path = program.pair.Dir2Spelling;
    }
    std::string root;
    std::vector<std::string> components;
    if (!SplitPath(path, root, components) || !CanEnter(root)) {
        return 0;
    }
    // The deepest prefix that can be entered; the full path itself is not tested again.
    std::string existing = root;
    std::size_t next = 0;
    while (next + 1 < components.size() && CanEnter(Below(existing, components[next]))) {
        existing = Below(existing, components[next]);
        ++next;
    }
    // With long names each new level takes its counterpart's long name and alias number.
    const bool longNames = LongNamesActive(program);
    std::string longParent = longNames ? LongParentOf(program, existing) : std::string();
    for (; next < components.size(); ++next) {
        if (longNames) {
            longParent = CreateLongLevel(program, existing, components[next], longParent);
        } else if (CanEnter(existing)) {
            // Whether the level now exists is seen by entering it.
            (void)MkDir(components[next]);
            SetDosError(DOS_OK);
        }
        existing = Below(existing, components[next]);
        if (!CanEnter(existing)) {
            return 0;
        }
    }
    return 1;
}
