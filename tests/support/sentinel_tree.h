// A tree of files outside every drive of a test, for links planted in a pair to lead into:
// whatever a run does, the tree must come out exactly as it went in.
#pragma once

#include <string>

class SentinelTree {
public:
    // inner.txt, f.txt, sub/deep.txt and an empty folder empty, in a fresh folder of its own.
    SentinelTree();
    ~SentinelTree();
    SentinelTree(const SentinelTree&) = delete;
    SentinelTree& operator=(const SentinelTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    // Every entry below the root with its kind, bytes, mode and modification time, one line
    // each in name order: two snapshots are equal only when nothing changed.
    std::string Snapshot() const;

private:
    std::string root_;
};
