/*
 * Decides which directory entries join a pair's file table, and deletes files past the age limit
 * once the user agrees. JudgeFile tests age, attributes, extension and listed names in that order
 * and only returns a verdict, so the mass-deletion check can count with it before anything is
 * removed. IncludeFile acts on the same verdict, asking and erasing through OfferAgedDeletion and
 * DeleteCleanUpFile. The FilterState must be set for the directory beforehand, because it controls
 * whether aged files are offered or merely recorded as kept.
 */
#include "engine/file_filters.h"

#include "common/dos_names.h"
#include "engine/synq_context.h"
#include "fileops/readable_file.h"
#include "fileops/run_outcome.h"
#include "platform/ascii_case.h"
#include "platform/dos/attributes.h"
#include "platform/dos/file_io.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "platform/user/cursor.h"
#include "platform/user/message_box.h"
#include "settings/option_set.h"

#include <cstdlib>
#include <optional>

namespace {

constexpr std::string_view kOptionFileName = "OPTIONS.SYQ";

// The characters after the first ".", at most three; a name without one lends its first three.
std::string_view ExtensionOf(std::string_view name) {
    // The first dot counts, not the last: "a.tar.gz" gives "tar", and a name whose only dot is at
    // its end gives an empty extension.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return name.substr(0, 3);
    return name.substr(dot + 1, 3);
}

// The day count as typed: blanks around it skipped, then an optional sign and digits only,
// and it must fit 16 bits; anything else is no count.
std::optional<long> DayCount(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::size_t start = 0;
    if (digits[0] == '-' || digits[0] == '+')
        start = 1;
    // A sign with nothing after it is refused here; strtol would quietly turn it into 0.
    if (start >= digits.size())
        return std::nullopt;
    for (std::size_t k = start; k < digits.size(); ++k) {
        if (digits[k] < '0' || digits[k] > '9')
            return std::nullopt;
    }
    // For a number too long for a long, strtol returns the nearest limit, which the range test
    // below still refuses.
    const long value = std::strtol(std::string(digits).c_str(), nullptr, 10);
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

// Compares calendar dates and ignores the time of day, so a file stamped late yesterday is already
// 1 day old. A stamp in the future gives a negative age.
long AgeInDays(DWORD stamp) {
    WORD year = 0, month = 0, day = 0, dayOfWeek = 0;
    GetDate(year, month, day, dayOfWeek);
    DateTime dt;
    UnpackTime(stamp, dt);
    return DayNumber(month, day, year) - DayNumber(dt.Month, dt.Day, dt.Year);
}

// A filter value of 2 ignores its attribute, 1 demands it and 0 forbids it. All four must agree:
// with HiddenFilter 0 and the others 2, only hidden files are turned away.
bool PassesAttributeFilters(const OptionSet& o, BYTE attr) {
    const struct {
        std::int16_t value;
        BYTE bit;
    } filters[] = {{o.ReadOnlyFilter, faReadOnly},
                   {o.HiddenFilter, faHidden},
                   {o.SystemFilter, faSysFile},
                   {o.ArchiveFilter, faArchive}};
    for (const auto& filter : filters) {
        const std::int16_t has = (attr & filter.bit) != 0 ? 1 : 0;
        if (filter.value != 2 && filter.value != has)
            return false;
    }
    return true;
}

// A listed extension passes unless Excl is 1, an unlisted one unless Incl is 1. With Incl set and
// an empty list, nothing passes.
bool PassesExtensionFilter(const OptionSet& o, std::string_view extension) {
    for (int i = 0; i < o.NumExtensions; ++i) {
        if (EqualsIgnoringCase(extension, o.ExtensionList[i]))
            return o.Excl != 1;
    }
    return o.Incl != 1;
}

// Can reverse the earlier verdict in either direction. An accepted name is looked up only when
// ExclFile is 1, a rejected one only when InclFile is 1. If both are set, a listed name ends up
// included, since InclFile decides the result of a match.
bool ApplySpecificFiles(const OptionSet& o, std::string_view name, bool include) {
    for (int i = 0; i < o.NumSpecificFiles; ++i) {
        const bool compared = (include && o.ExclFile == 1) || (!include && o.InclFile == 1);
        if (!compared)
            break;
        if (EqualsIgnoringCase(name, o.SpecificFileList[i]))
            return o.InclFile == 1;
    }
    return include;
}

void OfferAgedDeletion(SynqContext& program, std::string_view dir, std::string_view name) {
    const OptionSet& o = program.options;
    const std::string path = DirPlusName(dir, name);
    const std::string question = path + " Is Older Than " + o.ExclDaysString +
                                 " Days And Will Be Deleted From Drive " + o.ExclDaysDriveString +
                                 ".  Press OK To Delete - Cancel To Prevent Deletion.";
    if (MessageBox(nullptr, question, "Deleting Old File", MB_OKCANCEL | MB_ICONINFORMATION) !=
        IDOK) {
        NoteLeftAsItWas(program, path, "Older Than " + o.ExclDaysString + " Days, Kept");
        return;
    }
    DeleteCleanUpFile(program, path, "Older Than " + o.ExclDaysString + " Days");
    // A file that survives its erase must not pass for deleted.
    if (CanOpenForReading(path)) {
        MessageBox(nullptr, "The File " + path + " Could Not Be Erased", "Error",
                   MB_OK | MB_ICONEXCLAMATION);
    }
}

} // namespace

std::int32_t DayNumber(int month, int day, int year) {
    if (year == 1900 && month < 3)
        return month == 1 ? day - 1 : day + 30;
    // Counting the year from March puts the leap day at its end, so the month term needs no leap
    // test. 1 January 2000 becomes month 10 of year 99: 36159 + 306 + 1 + 58 = 36524.
    if (month > 2) {
        month -= 3;
    } else {
        month += 9;
        year -= 1;
    }
    year -= 1900;
    return (static_cast<std::int32_t>(year) * 1461) / 4 + (month * 153 + 2) / 5 + day + 58;
}

char AgedDriveLetter(const OptionSet& options) {
    const std::string& text = options.ExclDaysDriveString;
    // Only the exact five-character form counts, so "[-C-]" gives 'c' while "C:" gives 0. The size
    // test comes first and keeps the indexing within the text.
    if (text.size() != 5 || text[0] != '[' || text[1] != '-' || text[3] != '-' || text[4] != ']') {
        return 0;
    }
    const char letter = AsciiLower(text[2]);
    return letter >= 'a' && letter <= 'z' ? letter : 0;
}

std::int16_t IsOnAgedDrive(const OptionSet& options, std::string_view pattern) {
    const char letter = AgedDriveLetter(options);
    return letter != 0 && !pattern.empty() && AsciiLower(pattern[0]) == letter ? 1 : 0;
}

FileVerdict JudgeFile(const OptionSet& o, const FilterState& filters, std::string_view name,
                      const SearchRec& record) {
    const std::string_view extension = ExtensionOf(name);
    bool include = true;
    bool deleteAged = false;

    // The limit itself is not yet aged: with a count of 30, a file 30 days old stays in and one of
    // 31 days is left out.
    const std::optional<long> dayCount = DayCount(o.ExclDaysString);
    // A text that is no count counts as 0.
    if (o.ExclDays == 1 && AgeInDays(record.Time) > dayCount.value_or(0)) {
        include = false;
        // The drive text is checked again here, so that "none" or an empty text never
        // deletes, whoever set the flag. Without a real count the question would call the
        // file older than a number of days it is not: nothing is offered then.
        deleteAged = filters.OnAgedDrive == 1 && AgedDriveLetter(o) != 0 && dayCount.has_value();
    }
    if (include)
        include = PassesAttributeFilters(o, record.Attr);
    if (include)
        include = PassesExtensionFilter(o, extension);
    // Runs even for entries already rejected, because a name listed under InclFile overrides the
    // age, attribute and extension tests. It must stay last for that.
    include = ApplySpecificFiles(o, name, include);

    const bool isOptionFile = EqualsIgnoringCase(name, kOptionFileName);
    // An aged file brought back by its name is included and therefore not offered for deletion.
    // The option file is neither included nor offered, whatever the lists say.
    return {include && !isOptionFile, deleteAged && !include && !isOptionFile};
}

bool IncludeFile(SynqContext& program, std::string_view dir, std::string_view name,
                 const SearchRec& record) {
    const FileVerdict verdict = JudgeFile(program.options, program.filters, name, record);
    if (verdict.OfferAged) {
        // After a declined mass deletion each aged file is recorded as kept instead of being asked
        // about one by one.
        if (program.filters.AgedDeletionsRefused) {
            NoteLeftAsItWas(program, DirPlusName(dir, name),
                            "Older Than " + program.options.ExclDaysString +
                                " Days, Kept: Mass Deletion Declined");
        } else {
            OfferAgedDeletion(program, dir, name);
        }
    }
    // An offered file has Include false, so it stays out of the table whether the user deletes or
    // keeps it.
    return verdict.Include;
}

void DeleteCleanUpFile(SynqContext& program, std::string_view path, std::string_view why) {
    // Must come before the attributes are cleared: a list-only run records the deletion and leaves
    // the file untouched.
    if (program.flags.ListOnly) {
        NoteDeleted(program, path, why);
        return;
    }
    const bool showBusy = program.options.ConfirmEveryFile == 1;
    HCURSOR previous = nullptr;
    if (showBusy) {
        previous = SetCursor(LoadCursor(0, IDC_WAIT));
        program.run.Busy = 1;
    }
    // A file that stays read-only fails its erase, which is seen by looking.
    (void)SetFAttr(path, 0);
    // Existence is judged by opening the file, so one that cannot be opened is recorded as a
    // failure and no erase is tried.
    if (!CanOpenForReading(path)) {
        MessageBox(nullptr, "The File " + std::string(path) + " Cannot Be Located", "Error",
                   MB_OK | MB_ICONINFORMATION);
        NoteFailed(program, path, "The File Cannot Be Located");
    } else {
        (void)DosErase(path);
        if (CanOpenForReading(path)) {
            NoteFailed(program, path, "The File Could Not Be Erased");
        } else {
            NoteDeleted(program, path, why);
        }
    }
    if (showBusy) {
        SetCursor(previous);
        program.run.Busy = 0;
    }
}
