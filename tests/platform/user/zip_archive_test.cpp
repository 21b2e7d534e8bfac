/*
 * Builds small zip files byte by byte and checks what ReadZipMember gets out of them. Zip turns a
 * list of members into the bytes of an archive, using Deflated for compressed ones and the Put
 * helpers for the header fields. The fixture writes those bytes to a file in a temporary
 * directory, and the reader is then asked for members by name. Damaged archives are made by
 * changing or cutting the bytes before they are written, and they must read as if the member were
 * missing.
 */
#include "platform/user/zip_archive.h"
#include "tests/support/temp_windows.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Zip fields are little-endian, so the low byte goes first whatever the machine's own order.
// Higher bits are dropped.
void Put16(std::string& out, std::uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// Low half first: 0x04034b50 comes out as the bytes 50 4b 03 04.
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string Deflated(const std::string& text) {
    z_stream stream{};
    // Negative window bits give raw deflate data without the zlib header and checksum, which is
    // the form zip members use.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so that a single deflate call with Z_FINISH can complete.
    std::string out(compressBound(uLong(text.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct Member {
    std::string name;
    std::string text;
    bool deflate;
};

// A zip as the build writes it: local headers with their data, then the central directory.
std::string Zip(const std::vector<Member>& members) {
    std::string out, directory;
    for (const Member& m : members) {
        const std::string data = m.deflate ? Deflated(m.text) : m.text;
        // The checksum covers the uncompressed text, also when the stored data is deflated.
        const std::uint32_t crc =
            crc32(0, reinterpret_cast<const Bytef*>(m.text.data()), uInt(m.text.size()));
        // Taken before the header is appended, because the directory entry must point at the
        // header's first byte.
        const std::uint32_t offset = std::uint32_t(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20), Put16(out, 0), Put16(out, m.deflate ? 8 : 0), Put32(out, 0);
        Put32(out, crc), Put32(out, data.size()), Put32(out, m.text.size());
        Put16(out, m.name.size()), Put16(out, 0);
        out += m.name + data;
        Put32(directory, 0x02014b50);
        Put16(directory, 20), Put16(directory, 20), Put16(directory, 0);
        Put16(directory, m.deflate ? 8 : 0), Put32(directory, 0);
        Put32(directory, crc), Put32(directory, data.size()), Put32(directory, m.text.size());
        Put16(directory, m.name.size()), Put16(directory, 0), Put16(directory, 0);
        Put16(directory, 0), Put16(directory, 0), Put32(directory, 0), Put32(directory, offset);
        directory += m.name;
    }
    // The end record needs the directory's position, so it is noted before the directory is
    // appended.
    const std::uint32_t start = std::uint32_t(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0), Put16(out, 0), Put16(out, members.size()), Put16(out, members.size());
    Put32(out, directory.size()), Put32(out, start), Put16(out, 0);
    return out;
}

class ZipArchiveTest : public testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        const std::string path = win.Root() + "/book.hlp";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    TempWindows win;
};

TEST_F(ZipArchiveTest, StoredAndDeflatedMembersAreFoundIgnoringCase) {
    const std::string page(5000, 'x');
    const std::string path =
        Write(Zip({{"index.htm", "<p>Hello</p>", false}, {"options.htm", page, true}}));
    EXPECT_EQ(ReadZipMember(path, "INDEX.HTM"), "<p>Hello</p>");
    EXPECT_EQ(ReadZipMember(path, "options.htm"), page);
    EXPECT_FALSE(ReadZipMember(path, "missing.htm"));
}

// The undamaged archive has 30 + 9 + 14 = 53 bytes before its directory. Cutting to 50 therefore
// loses the end record, byte 40 lies in the member's data and breaks the checksum, and byte 1
// belongs to the local header's signature.
struct Damage {
    const char* name;
    std::size_t cutTo;  // keep only so many bytes (0: keep all)
    std::size_t flipAt; // byte to change (SIZE_MAX: none)
};

class DamagedZip : public ZipArchiveTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedZip, ReadsAsMissing) {
    std::string bytes = Zip({{"index.htm", "some page text", false}});
    if (GetParam().flipAt != SIZE_MAX)
        bytes[GetParam().flipAt] ^= 0x55;
    if (GetParam().cutTo != 0)
        bytes.resize(GetParam().cutTo);
    EXPECT_FALSE(ReadZipMember(Write(bytes), "index.htm"));
}

// The member's data starts after its 30-byte local header and 9-character name.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedZip,
                         testing::Values(Damage{"Truncated", 50, SIZE_MAX},
                                         Damage{"TooShortForAnEndRecord", 10, SIZE_MAX},
                                         Damage{"ChangedData", 0, 40},
                                         Damage{"BadLocalHeader", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZipArchiveTest, MissingFileReadsAsMissing) {
    EXPECT_FALSE(ReadZipMember(win.Root() + "/none.hlp", "index.htm"));
}

} // namespace
