// Not a DOS service: holds on folders that every copy of the program on this machine sees,
// whatever its user or Windows directory, so that two runs never work in one folder at once.
#pragma once

#include <string>
#include <vector>

class FolderLocks {
public:
    FolderLocks() = default;
    ~FolderLocks();
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    enum class Outcome { Taken, Held, Failed };
    // Takes a hold on each folder the DOS paths lead to (a path that leads to no folder needs
    // none), in one fixed order whatever the order given, so two runs never wait on each
    // other. Held: another run holds one of them, whose path is given in which; Failed: a hold
    // could not be made at all (which names the folder then). Nothing is held unless Taken.
    Outcome Take(const std::vector<std::string>& dosFolders, std::string& which);
    void Release();

private:
    std::vector<int> held_;
};
