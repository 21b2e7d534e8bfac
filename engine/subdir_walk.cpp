/*
 * Builds a list of Dir1 and the folders below it, then runs a pair for each against the same path
 * on Dir2's drive. RunSubdirWalk puts Dir1 at index 0, ExpandLevels appends folders level by level
 * through AcquireSubdirs, and RunWalkPairs hands the entries to RunPair in that order. SubdirList,
 * SubdirSpelling and SubdirIds run in parallel: one index means the same folder in all three. When
 * the list goes over SubdirLimit, no pair is run at all.
 */
#include "engine/subdir_walk.h"

#include "common/dos_names.h"
#include "engine/describe_file.h"
#include "engine/file_filters.h"
#include "engine/pair_run.h"
#include "engine/synq_context.h"
#include "fileops/run_outcome.h"
#include "platform/ascii_case.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/entry_kind.h"
#include "platform/dos/find.h"
#include "platform/user/message_box.h"

#include <new>

namespace {

// One slot more than the limit: with 20 folders listed, the 21st is still stored, at index 20, and
// only then is the limit found to be passed.
constexpr int kListEntries = SubdirLimit + 1;

// A folder with any attribute bit besides the directory bit is not walked into.
bool Walkable(const SearchRec& rec) {
    return rec.Attr == faDirectory && rec.Name != "." && rec.Name != "..";
}

bool AllocateList(PairState& pair) {
    try {
        pair.SubdirList.assign(kListEntries, std::string());
        pair.SubdirSpelling.assign(kListEntries, std::string());
        pair.SubdirIds.assign(kListEntries, std::nullopt);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A folder reached a second time (a link leading back up into the walk) is walked once only.
// The folder is to be listed at count when it is not.
bool AlreadyListed(PairState& pair, int count, const std::string& path) {
    const auto id = DosFolderId(path);
    if (!id)
        return false;
    // AcquireSubdirs can also be called on a list that AllocateList did not size; the ids are then
    // brought up to its length.
    if (pair.SubdirIds.size() < pair.SubdirList.size())
        pair.SubdirIds.resize(pair.SubdirList.size());
    for (int i = 0; i < count; ++i) {
        auto& known = pair.SubdirIds[i];
        // Ids are looked up when first needed and then kept. A folder without one is asked for
        // again each time and cannot equal id, which has a value here.
        if (!known)
            known = DosFolderId(pair.SubdirList[i]);
        if (known == id)
            return true;
    }
    // Stored before the path is, so the caller must put the folder at this same index.
    pair.SubdirIds[count] = id;
    return false;
}

void ReleaseList(PairState& pair) {
    std::vector<std::string>().swap(pair.SubdirList);
    std::vector<std::string>().swap(pair.SubdirSpelling);
    std::vector<std::optional<FolderId>>().swap(pair.SubdirIds);
    pair.SubdirCount = 0;
}

// Level by level; stops when a level adds nothing or the limit is passed.
void ExpandLevels(SynqContext& program) {
    PairState& pair = program.pair;
    int levelStart = 0;
    int levelEnd = pair.SubdirCount;
    while (levelStart < levelEnd && pair.SubdirCount <= SubdirLimit) {
        for (int j = levelStart; j < levelEnd && pair.SubdirCount <= SubdirLimit; ++j) {
            AcquireSubdirs(program, j);
        }
        // For Dir1 with two folders the first level is index 0 and the next is 1 and 2; when those
        // add nothing, start and end are both 3 and the loop stops.
        levelStart = levelEnd;
        levelEnd = pair.SubdirCount;
    }
}

void RunWalkPairs(SynqContext& program) {
    PairState& pair = program.pair;
    // The drive of the Dir 2 text as the run took it in full: the text's own first character
    // is no drive letter when the text is relative.
    const char dir2Drive = pair.Dir2Path.empty() ? '\0' : AsciiLower(pair.Dir2Path.substr(0, 1))[0];

    // RunPair does not reset these two, so a value left from an earlier run would cut the walk
    // short.
    program.run.CancelRun = 0;
    program.run.StopBatch = 0;
    // UseSubOnly skips index 0, which is Dir1 itself. AbortPair alone does not end the walk,
    // because RunPair clears it for the next folder.
    for (int l = program.options.UseSubOnly ? 1 : 0;
         l <= pair.SubdirCount - 1 && program.run.StopBatch == 0; ++l) {
        pair.Dir1Path = pair.SubdirList[l];
        pair.Dir2Path = OnDrive(pair.SubdirList[l], dir2Drive);
        pair.Dir2Spelling = OnDrive(pair.SubdirSpelling[l], dir2Drive);
        RunPair(program);
        if (program.run.CancelRun)
            break;
    }
    pair.Dir2Spelling.clear();
}

} // namespace

std::string OnDrive(std::string_view path, char letter) {
    std::string moved(path);
    if (!moved.empty() && letter != '\0')
        moved[0] = letter;
    return moved;
}

std::string SpellingOnDisk(std::string_view path) {
    const std::size_t rootEnd = path.find('\\');
    if (rootEnd == std::string_view::npos)
        return std::string(path);
    std::string spelled(path.substr(0, rootEnd + 1));
    std::size_t start = rootEnd + 1;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string component(path.substr(start, end - start));
        SearchRec rec;
        const bool found =
            FindFileEntry(DirPlusName(spelled, component),
                          faDirectory | faHidden | faSysFile | faReadOnly | faArchive, rec) &&
            (rec.Attr & faDirectory) != 0;
        // A part not found as a folder keeps its typed form: with Work on the disk and no folder
        // new in it, c:\work\new becomes c:\Work\new. The next part is then searched for below the
        // result so far.
        spelled = DirPlusName(spelled, found ? rec.Name : component);
        start = end + 1;
    }
    return spelled;
}

void AcquireSubdirs(SynqContext& program, int entry) {
    PairState& pair = program.pair;
    int next = 0;
    while (next < kListEntries && !pair.SubdirList[next].empty())
        ++next;

    const std::string base = DirPlusName(pair.SubdirList[entry], "");
    const std::string spelledBase = DirPlusName(pair.SubdirSpelling[entry], "");
    SearchRec rec;
    FindFirstFolder(base + "*.*", faDirectory, rec);
    while (DosError() == DOS_OK && next <= SubdirLimit) {
        if (Walkable(rec) && !AlreadyListed(pair, next, base + rec.Name)) {
            pair.SubdirList[next] = base + AsciiLower(rec.Name);
            pair.SubdirSpelling[next] = spelledBase + rec.Name;
            ++next;
            ++pair.SubdirCount;
            if (pair.SubdirCount > SubdirLimit) {
                MessageBox(nullptr, "SynqR Cannot Handle More Than 20 SubDirectories Per Synq",
                           "Capacity Exceeded", MB_OK | MB_ICONSTOP);
                NoteFailed(program, pair.SubdirList[0], "More Than 20 SubDirectories");
                return;
            }
        }
        program.View().PumpMessages();
        // FindNext comes last, so that the loop tests its DosError and not one left by the work on
        // this entry.
        FindNext(rec);
    }
}

void RunSubdirWalk(SynqContext& program) {
    PairState& pair = program.pair;
    if (!AllocateList(pair)) {
        MessageBox(nullptr, "Insufficient Memory Available For This Synq", "Error",
                   MB_OK | MB_ICONSTOP);
        program.run.AbortPair = 1;
        return;
    }
    pair.SubdirList[0] = pair.Dir1Path;
    pair.SubdirSpelling[0] = SpellingOnDisk(pair.Dir1Path);
    pair.SubdirCount = 1;
    ExpandLevels(program);
    if (pair.SubdirCount <= SubdirLimit)
        RunWalkPairs(program);
    ReleaseList(pair);
}
