// Descriptors of the host owned by the layer, and a folder held open by one.
#pragma once

#include <memory>
#include <string>
#include <sys/stat.h>

// An owned file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// A descriptor that copies share; closed with its last copy.
class SharedFd {
public:
    SharedFd() = default;
    explicit SharedFd(int fd) { Reset(fd); }
    int Get() const { return fd_ ? fd_->Get() : -1; }
    bool Valid() const { return Get() >= 0; }
    void Reset(int fd = -1) { fd_ = fd >= 0 ? std::make_shared<UniqueFd>(fd) : nullptr; }

private:
    std::shared_ptr<UniqueFd> fd_;
};

// A real folder held open as a path (O_PATH), with the host path it was reached by (links
// replaced by what they lead to) and its state when it was opened. Copies share the
// descriptor.
struct HeldFolder {
    SharedFd Fd;
    std::string Host;
    struct stat State {};
};
