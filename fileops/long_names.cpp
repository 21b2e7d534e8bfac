/*
 * Compares the long names of a source and its target, copies a new file under its long name with
 * the source's short name as alias, and holds the path helpers for this. CheckLongNames has to run
 * before LongNameCopy, because it stores the SourceLongName from which the copy builds both long
 * paths. LongNameCopy rules out a clash of either name, makes the file, then looks up the alias it
 * was given. A refusal or failure is reported to the user and sets a flag in TransferState that
 * makes Copied() false.
 */
#include "fileops/long_names.h"

#include "fileops/alias_creation.h"
#include "fileops/copy_methods.h"
#include "fileops/file_context.h"
#include "fileops/transfer_messages.h"
#include "fileops/win32_functions.h"
#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/user/message_box.h"

namespace {

// The pieces the three messages share; "Long" and "File Names" join without a space.
constexpr const char* kOnlyWhenBothMatch = "  SynqR Will Only Process Long File Name Operations";
constexpr const char* kBothMatch =
    " When BOTH The Long And Short File Names Match.  See \"Using Win'95 Long";
constexpr const char* kTips = "File Names\" In The \"Tips\" Section Of The Online Help File.  ";
constexpr const char* kContinue = " Press OK To Continue With The Rest Of The Files ";
constexpr const char* kOrCancel = "In This Directory Or Press Cancel To Terminate This Synq.";
constexpr const char* kTerminated =
    "File With 16-Bit Applications, This Operation Was Terminated.  ";

// This message alone has two spaces in "To  Continue".
void ReportLongNamesDiffer(RunState& run, std::string_view source) {
    AskAboutTransfer(
        run, {"While The Short Path Names DO Match For The File Pair Whose Source File Is ", source,
              ", The Long File Names Do Not.  SynqR Will Only Process Long File Name Operations",
              kBothMatch, kTips, " Press OK To  Continue With The Rest Of The Files ", kOrCancel});
}

// The two refusals of a new file: what went wrong, then why the operation was stopped.
void ReportTerminated(RunState& run, std::string_view lead, std::string_view path,
                      std::string_view reason) {
    AskAboutTransfer(run,
                     {lead, path, reason, "In Order To Prevent Potential Problems When Using This ",
                      kTerminated, kOnlyWhenBothMatch, kBothMatch, kTips, kContinue, kOrCancel});
}

void ReportShortNameInUse(RunState& run, std::string_view target) {
    ReportTerminated(run, "When Processing The New File ", target,
                     ", The Short File Name Assigned By Win '95 To The Source File Was Already "
                     "In Use In The Target Directory.  ");
}

void ReportAliasMismatch(RunState& run, std::string_view newFile) {
    ReportTerminated(run, "When Creating The New File ", newFile,
                     ", The Short File Name Assigned By Win '95 Did Not Match The Short File "
                     "Name Of The Source File.  ");
}

} // namespace

bool LongNamesActive(const SettingsContext& settings) {
    // Both conditions must hold, and the option counts only when it is exactly 1.
    return settings.flags.IsWin95 != 0 && settings.options.UseLongFileNames == 1;
}

// Cuts after the last backslash or colon, then at the first period of the name: "c:\dir.x\a.b.c"
// gives "c:\dir.x\", "a" and ".b.c". The period stays with the extension, so the three parts
// joined give the path again.
SplitDosPath SplitPathParts(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\:");
    const std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    const std::size_t period = path.find('.', nameStart);
    SplitDosPath parts;
    parts.directory = std::string(path.substr(0, nameStart));
    if (period == std::string_view::npos) {
        parts.name = std::string(path.substr(nameStart));
    } else {
        parts.name = std::string(path.substr(nameStart, period - nameStart));
        parts.extension = std::string(path.substr(period));
    }
    return parts;
}

LongNameLookup LookUpLongName(FileContext& program, std::string_view path) {
    LongNameLookup lookup;
    WIN32_FIND_DATA data;
    const DWORD search = FindFirstFile(program, std::string(path), data);
    if (search == INVALID_HANDLE_VALUE32) {
        return lookup;
    }
    // Only the first match is wanted, so the search is closed at once; data keeps what was found.
    FindClose(program, search);
    lookup.found = true;
    lookup.longName = data.cFileName;
    lookup.shortAlias = data.cAlternateFileName;
    return lookup;
}

void CheckLongNames(FileContext& program, std::string_view source, std::string_view target,
                    TransferState& state) {
    const LongNameLookup sourceName = LookUpLongName(program, source);
    // Without a long name the state stays as it was and the target is not looked up.
    if (!sourceName.HasLongName()) {
        return;
    }
    state.SourceHasLongName = true;
    state.SourceLongName = sourceName.longName;
    const LongNameLookup targetName = LookUpLongName(program, target);
    // A missing target is no conflict: SourceHasLongName stays set and marks a source whose long
    // name a new file can take.
    if (!targetName.found) {
        return;
    }
    // Case does not count: "Letter Home.doc" and "letter home.DOC" are the same name.
    if (!EqualsIgnoringCase(sourceName.longName, targetName.longName)) {
        state.LongNamesDiffer = true;
        ReportLongNamesDiffer(program.run, source);
    }
}

void LongNameCopy(FileContext& program, std::string_view source, std::string_view target,
                  TransferState& state) {
    // The short name must be free in the target directory, since the new file is to receive it as
    // its alias.
    if (FoundByFindFirstFile(program, std::string(target))) {
        state.LongNameRefused = true;
        ReportShortNameInUse(program.run, target);
        return;
    }
    const SplitDosPath from = SplitPathParts(source);
    const SplitDosPath to = SplitPathParts(target);
    const std::string& longName = state.SourceLongName;
    const std::string sourceLong = from.directory + longName;
    // For a source LETTER~2.DOC with the long name "Letter home.doc" and a target in d:\b\, the
    // new file is "d:\b\Letter home.doc".
    const std::string newFile = to.directory + longName;
    // A file of that long name under another alias would be overwritten by the copy and then
    // deleted by the alias check; it is refused before anything is written.
    if (FoundByFindFirstFile(program, newFile)) {
        state.LongNameRefused = true;
        ReportAliasMismatch(program.run, newFile);
        return;
    }

    // The result of CopyFile is not kept; the lookup after the creation decides whether the copy
    // exists.
    auto copy = [&] { CopyFile(program, sourceLong, newFile, CopyOverwrite::Allowed); };
    // The number comes from the source's short name, because the new file's alias must match that
    // name in the end.
    const int wanted = AliasNumber(from.name);
    if (wanted == 1) {
        copy();
    } else {
        AliasScheme scheme;
        scheme.candidate = [&](int number) {
            // The name part ends before its first period, so the number is set there and the
            // extension follows it.
            return to.directory + WithAliasNumber(to.name, number) + to.extension;
        };
        scheme.placeholder = [&](int counter) {
            const std::string name = PlaceholderName(longName, counter);
            // An empty placeholder name stays empty, as the directory alone would not name a file.
            return name.empty() ? name : to.directory + name;
        };
        scheme.kind = PlaceholderKind::File;
        scheme.create = copy;
        CreateWithAlias(program, wanted, scheme);
    }

    const LongNameLookup made = LookUpLongName(program, newFile);
    if (!made.found) {
        state.CopyFailed = true;
        ReportCannotExecuteCopy(program.run, source, target);
        return;
    }
    // The whole short name must agree, apart from case: if LETTER~2.DOC was wanted and
    // LETTER~3.DOC was assigned, the new file is deleted again and the copy counts as refused.
    if (!EqualsIgnoringCase(made.shortAlias, from.name + from.extension)) {
        DeleteFile(program, newFile);
        state.LongNameRefused = true;
        ReportAliasMismatch(program.run, newFile);
    }
}

// Enters the directory by its long path and reads the current directory back through the 16-bit
// call, which gives the short form. It therefore works for directories alone, and on success the
// directory stays current.
std::optional<std::string> ShortPathOf(FileContext& program, std::string_view longPath) {
    if (longPath.empty()) {
        return std::nullopt;
    }
    // The long path's own change of directory below tells whether the drive is there.
    (void)ChDir(std::string(1, longPath[0]) + ":\\");
    // The result of entering the drive root does not matter, so its error is dropped before the
    // real attempt.
    SetDosError(DOS_OK);
    if (SetCurrentDirectory(program, std::string(longPath)) == 0) {
        return std::nullopt;
    }
    std::string shortPath;
    const bool read = GetDir(0, shortPath) == DOS_OK;
    // The outcome is already held in read, so the error can be cleared in either case.
    SetDosError(DOS_OK);
    // A path longer than kMaxPath is treated like one that could not be read.
    if (!read || shortPath.size() > static_cast<std::size_t>(kMaxPath)) {
        return std::nullopt;
    }
    return shortPath;
}
