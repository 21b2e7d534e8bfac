// TestMount: a read-only bind mount of a folder over itself, or a small tmpfs, for as long as
// the object lives. Only root may mount. A user who may not mount gets a read-only folder
// by its permissions instead (which would not stop root); where neither can be made, Ready()
// is false and Why() says so, for the test to skip with.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <system_error>
#include <unistd.h>

class TestMount {
public:
    static TestMount ReadOnlyBind(const std::string& folder) {
        TestMount mount(folder);
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            mount.why_ = "cannot bind-mount " + folder + ": " + std::strerror(errno);
            if (geteuid() != 0) {
                std::error_code error;
                std::filesystem::permissions(
                    folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                    error);
                mount.withoutWrite_ = !error;
                if (mount.withoutWrite_)
                    mount.why_.clear();
            }
            return mount;
        }
        mount.mounted_ = true;
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
            mount.why_ =
                "cannot make the bind mount of " + folder + " read-only: " + std::strerror(errno);
        }
        return mount;
    }

    static TestMount Tmpfs(const std::string& folder, long long bytes) {
        TestMount mount(folder);
        std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            mount.why_ = "cannot mount a tmpfs on " + folder + ": " + std::strerror(errno);
            return mount;
        }
        mount.mounted_ = true;
        return mount;
    }

    TestMount(TestMount&& other) noexcept
        : folder_(std::move(other.folder_)), why_(std::move(other.why_)), mounted_(other.mounted_) {
        other.mounted_ = false;
    }
    TestMount& operator=(TestMount&&) = delete;
    ~TestMount() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        if (withoutWrite_) {
            std::error_code error;
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
        }
    }

    bool Ready() const { return (mounted_ || withoutWrite_) && why_.empty(); }
    const std::string& Why() const { return why_; }

private:
    explicit TestMount(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
    }

    std::string folder_;
    std::string why_;
    bool mounted_ = false;
    bool withoutWrite_ = false;
};
