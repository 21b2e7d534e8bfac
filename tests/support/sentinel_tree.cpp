/*
 * Builds a small fixed tree in a fresh folder under /tmp and turns its state into text. A test
 * takes a snapshot before and after a run and compares the two strings. The destructor removes the
 * tree.
 */
#include "tests/support/sentinel_tree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& contents) {
    // The stream does not create missing folders itself.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace

SentinelTree::SentinelTree() {
    char pattern[] = "/tmp/dsq-sentinel-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        ADD_FAILURE() << "cannot make the sentinel folder";
        return;
    }
    root_ = made;
    Write(Path("inner.txt"), "sentinel inner");
    Write(Path("f.txt"), "sentinel f");
    Write(Path("sub/deep.txt"), "sentinel deep");
    fs::create_directories(Path("empty"));
}

SentinelTree::~SentinelTree() {
    std::error_code ignored;
    if (!root_.empty())
        fs::remove_all(root_, ignored);
}

std::string SentinelTree::Snapshot() const {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        // lstat describes a link itself and not its target, so a file replaced by a link shows in
        // the mode's type bits.
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        std::ostringstream line;
        line << entry.path().string().substr(root_.size()) << " mode=" << std::oct << st.st_mode
             << std::dec << " mtime=" << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(entry.path(), std::ios::binary);
            line << " bytes=" << std::string(std::istreambuf_iterator<char>(in), {});
        }
        lines.push_back(line.str());
    }
    // Directory iteration has no fixed order; without sorting, equal trees could give different
    // text.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}
