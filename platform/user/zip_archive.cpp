// The central directory names the members and where their data lies; only the two methods
// the build writes are read (0 stored, 8 deflated), and every length is checked against the
// archive's size before it is used.
#include "platform/user/zip_archive.h"

#include "platform/user/window_internal.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <zlib.h>

namespace {

// Reads one member out of a zip file that is loaded whole into memory. ReadZipMember finds the end
// record, walks the central directory to the first matching name and passes that entry to
// MemberData, which locates the bytes, unpacks them through Inflate when needed and checks their
// CRC. Failures all come back as an empty optional, so a caller cannot tell a missing member from
// a damaged one.
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kLargestMember = 16 * 1024 * 1024; // a help page is a few kilobytes

// Little-endian: bytes 0x50 0x4B give 0x4B50. The casts to unsigned stop bytes above 0x7F from
// being sign-extended. The caller must make sure that both bytes lie inside the data.
std::uint32_t Read16(const std::string& data, std::size_t at) {
    return std::uint32_t(std::uint8_t(data[at])) | std::uint32_t(std::uint8_t(data[at + 1])) << 8;
}

std::uint32_t Read32(const std::string& data, std::size_t at) {
    return Read16(data, at) | Read16(data, at + 2) << 16;
}

std::optional<std::string> Inflate(std::string_view packed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate, since zip members carry no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // All input and the full output space are supplied at once, so anything but Z_STREAM_END means
    // cut, damaged or oversized data. The total_out test catches data shorter than declared.
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

// The member's data, found through its central directory entry at entry.
std::optional<std::string> MemberData(const std::string& archive, std::size_t entry) {
    // The caller has already checked that the whole fixed part of the entry lies inside the
    // archive.
    const std::uint32_t method = Read16(archive, entry + 10);
    const std::uint32_t crc = Read32(archive, entry + 16);
    const std::size_t packedSize = Read32(archive, entry + 20);
    const std::size_t size = Read32(archive, entry + 24);
    const std::size_t local = Read32(archive, entry + 42);
    // The size limit applies before Inflate allocates the output, and the bounds test must precede
    // the signature read.
    if (size > kLargestMember || local + kLocalSize > archive.size() ||
        Read32(archive, local) != kLocalHeader) {
        return std::nullopt;
    }
    // The local header has its own name and extra lengths, which can differ from the directory's.
    // With the header at 100, a name of 8 and no extra field, data starts at 138.
    const std::size_t data =
        local + kLocalSize + Read16(archive, local + 26) + Read16(archive, local + 28);
    // Once data is known not to exceed the size, the subtraction cannot wrap.
    if (data > archive.size() || packedSize > archive.size() - data)
        return std::nullopt;
    const std::string_view packed(archive.data() + data, packedSize);
    std::optional<std::string> contents;
    // Any method other than 0 or 8 leaves contents empty and fails below.
    if (method == 0 && packedSize == size)
        contents = std::string(packed);
    if (method == 8)
        contents = Inflate(packed, size);
    if (!contents ||
        crc32(0, reinterpret_cast<const Bytef*>(contents->data()), uInt(contents->size())) != crc) {
        return std::nullopt;
    }
    return contents;
}

} // namespace

std::optional<std::string> ReadZipMember(const std::string& archivePath, std::string_view name) {
    std::ifstream in(archivePath, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string archive = whole.str();
    if (archive.size() < kEndRecordSize)
        return std::nullopt;

    // The end record is the last thing in the file, after a comment of at most 64 KiB.
    std::size_t end = archive.size() - kEndRecordSize;
    // For a 70000-byte file the search runs from 69978 down to 4443; for a small one it stops at
    // 0.
    const std::size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
    while (Read32(archive, end) != kEndOfDirectory) {
        // Tested before the decrement, so end cannot wrap below 0.
        if (end == lowest)
            return std::nullopt;
        --end;
    }
    const std::size_t count = Read16(archive, end + 10);
    std::size_t entry = Read32(archive, end + 16);
    for (std::size_t i = 0; i < count; ++i) {
        if (entry + kEntrySize > archive.size() || Read32(archive, entry) != kDirectoryEntry) {
            return std::nullopt;
        }
        const std::size_t nameLength = Read16(archive, entry + 28);
        // Skips the name, the extra field and the comment; the next round checks the result before
        // reading there.
        const std::size_t next = entry + kEntrySize + nameLength + Read16(archive, entry + 30) +
                                 Read16(archive, entry + 32);
        if (entry + kEntrySize + nameLength > archive.size())
            return std::nullopt;
        // Case is ignored, and the first match decides even if its data turns out unreadable.
        if (EqualsIgnoringCase(archive.substr(entry + kEntrySize, nameLength), name)) {
            return MemberData(archive, entry);
        }
        entry = next;
    }
    return std::nullopt;
}
