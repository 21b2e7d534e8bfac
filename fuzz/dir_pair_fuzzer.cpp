// SplitDirPair on any entry: the two halves and the separator give back the entry, the
// separator is the first "!" or, without one, the first space.
#include "engine/batch_run.h"
#include "fuzz/fuzz_support.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view entry = AsText(data, size);
    DirPairTexts texts = SplitDirPair(entry);
    const bool hasBang = entry.find('!') != std::string_view::npos;
    const bool hasSpace = entry.find(' ') != std::string_view::npos;
    if (!hasBang && !hasSpace) {
        FuzzCheck(texts.Dir1Text.empty() && texts.Dir2Text == entry, "no separator: all is Dir2");
        return 0;
    }
    const char separator = hasBang ? '!' : ' ';
    const std::size_t cut = texts.Dir1Text.size();
    FuzzCheck(texts.Dir1Text.find(separator) == std::string::npos, "Dir1 ends at the first one");
    FuzzCheck(cut + 1 + texts.Dir2Text.size() == entry.size(), "nothing is lost");
    FuzzCheck(entry[cut] == separator, "the separator stands between them");
    FuzzCheck(entry.substr(0, cut) == texts.Dir1Text && entry.substr(cut + 1) == texts.Dir2Text,
              "the halves are the entry's own");
    return 0;
}
