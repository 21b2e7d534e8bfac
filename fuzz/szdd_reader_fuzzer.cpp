// The LZ copy on a source of any bytes: an SZDD file is expanded, anything else copied. A
// copy that fails leaves no target and no temporary file; one that succeeds wrote exactly
// the bytes it reports.
#include "fuzz/fuzz_support.h"
#include "platform/lz/lz_copy.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWindows& windows = FuzzWindows::Instance();
    const std::string folder = windows.DriveA() + "/lz";
    fs::create_directories(folder);
    const std::string source = folder + "/SOURCE.EX_";
    const std::string target = folder + "/TARGET.EXE";
    fs::remove(target);
    std::string_view bytes = AsText(data, size);
    WriteHostFile(source, bytes);

    long result = LzCopyHostFile(source, target);
    bool szdd = size >= static_cast<std::size_t>(kSzddHeaderSize) &&
                std::memcmp(data, kSzddSignature, sizeof kSzddSignature) == 0;
    if (result < 0) {
        FuzzCheck(szdd, "a plain copy of a readable file succeeds");
        FuzzCheck(!fs::exists(target), "a failed expansion leaves no target");
        FuzzCheck(EntriesIn(folder) == 1, "a failed expansion leaves no temporary file");
        return 0;
    }
    FuzzCheck(EntriesIn(folder) == 2, "a copy leaves only its target");
    std::string written = ReadHostFile(target);
    FuzzCheck(written.size() == static_cast<std::size_t>(result), "the result counts the bytes");
    if (!szdd)
        FuzzCheck(written == bytes, "a plain copy is byte for byte");
    return 0;
}
