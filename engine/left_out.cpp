/*
 * Gathers the entries a pair passes over, each with its reason, and shows them as one list. Each
 * directory is searched for entries that cannot take part, then the paths refused as too long
 * while the file tables were loaded are added. The report therefore has to run after loading, or
 * those paths would be absent from it.
 */
#include "engine/left_out.h"

#include "common/dos_names.h"
#include "engine/run_text.h"
#include "fileops/pair_state.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/left_out.h"
#include "platform/report/standard_output.h"
#include "platform/user/message_box.h"
#include "settings/run_flags.h"

#include <string>
#include <vector>

namespace {

const char* Why(LeftOutReason reason) {
    switch (reason) {
    case LeftOutReason::NameNotShown:
        return "Its Name Holds A Colon, A Backslash Or A Control Character";
    case LeftOutReason::CaseTwin:
        return "Another Name Differs From It Only In Case";
    case LeftOutReason::LinkOutside:
        return "A Link Leading Outside The Drive";
    case LeftOutReason::LinkDangling:
        return "A Link Leading Nowhere";
    case LeftOutReason::NotAFile:
        return "Not A File Or Folder (A FIFO, Socket Or Device)";
    }
    return "";
}

// A control character in a name would break the line it is shown on.
std::string Shown(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, pass the test
    // below 0x20 and turn accented letters into question marks.
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return text;
}

void AddFolder(std::vector<std::string>& lines, const std::string& dir) {
    std::vector<LeftOutEntry> entries;
    if (FindLeftOut(dir, entries) != DOS_OK)
        entries.clear();
    // A failed search contributes no lines, and its error is cleared so that later code testing
    // DosError does not take it for its own.
    SetDosError(DOS_OK);
    for (const LeftOutEntry& entry : entries)
        lines.push_back(Shown(DirPlusName(dir, entry.Name)) + " - " + Why(entry.Reason));
}

} // namespace

void ReportLeftOut(const PairState& pair, const ProcessFlags& flags) {
    std::vector<std::string> lines;
    AddFolder(lines, pair.Dir1Path);
    AddFolder(lines, pair.Dir2Path);
    for (const std::string& path : pair.TooLongPaths) {
        lines.push_back(Shown(path) + " - Its Path Would Be Longer Than " +
                        std::to_string(kMaxPath) + " Characters");
    }
    // With nothing left out, neither the message box nor the output gets a heading.
    if (lines.empty())
        return;
    const std::string heading = "These Entries Take No Part In The Synq Of " + pair.Dir1Path +
                                " And " + pair.Dir2Path + ":";
    if (flags.AutoStartSwitch) {
        WriteStandardOutput(heading);
        for (const std::string& line : lines)
            WriteStandardOutput("  " + line);
        return;
    }
    std::string text = heading;
    for (const std::string& line : lines)
        text += "\n" + line;
    MessageBox(nullptr, text, "Entries Left Out", MB_OK | MB_ICONINFORMATION);
}
