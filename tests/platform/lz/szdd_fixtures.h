// Compressed test fixtures: the real compressor for ordinary files, and a literal-only SZDD
// writer for inputs under 16 bytes, which the compressor damages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace szdd {

// An SZDD file whose data are all literals: each flag byte 0xFF announces eight literal bytes.
inline std::string LiteralOnly(const std::string& data, std::uint32_t headerLength) {
    std::string out = "SZDD\x88\xF0\x27\x33";
    out += 'A';
    out += '\0';
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((headerLength >> shift) & 0xFF);
    }
    for (std::size_t i = 0; i < data.size(); i += 8) {
        out += '\xFF';
        out += data.substr(i, 8);
    }
    return out;
}

inline std::string LiteralOnly(const std::string& data) {
    return LiteralOnly(data, static_cast<std::uint32_t>(data.size()));
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// Runs the compressor on path; it writes path + "_" and keeps path. False when it failed.
inline bool RunCompressor(const std::string& path) {
    char program[] = "mscompress";
    std::string arg = path;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The compressed form of data, made in folder under the name scratch.
inline std::string Compressed(const std::string& folder, const std::string& data) {
    std::string plain = folder + "/compress_input";
    WriteAll(plain, data);
    if (!RunCompressor(plain)) {
        return {};
    }
    std::string packed = ReadAll(plain + "_");
    std::remove((plain + "_").c_str());
    std::remove(plain.c_str());
    return packed;
}

// Text that compresses well, and bytes that hardly compress.
inline std::string RepetitiveText(std::size_t size) {
    std::ostringstream text;
    for (int line = 0; text.tellp() < static_cast<std::streamoff>(size); ++line) {
        text << "Line " << line << ": the quick brown fox keeps two folders in step.\r\n";
    }
    return text.str().substr(0, size);
}

inline std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

} // namespace szdd
