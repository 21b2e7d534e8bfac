// MenuHome: XDG_DATA_HOME and XDG_CONFIG_HOME pointed into a test's temporary folder.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// The environment belongs to the whole process, so objects of this class must be nested, not
// overlapped: each one puts back what it found when it was made.
class MenuHome {
public:
    // The old values are read in the initialiser list, before the body overwrites them. The two
    // folders are only named here, not created.
    explicit MenuHome(const std::string& root)
        : data_(root + "/share"), config_(root + "/config"), oldData_(Get("XDG_DATA_HOME")),
          oldConfig_(Get("XDG_CONFIG_HOME")) {
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }
    ~MenuHome() {
        Restore("XDG_DATA_HOME", oldData_);
        Restore("XDG_CONFIG_HOME", oldConfig_);
    }
    // A copy would restore the variables a second time, possibly while the first object is still
    // in use.
    MenuHome(const MenuHome&) = delete;
    MenuHome& operator=(const MenuHome&) = delete;

    const std::string& Data() const { return data_; }
    const std::string& Config() const { return config_; }

    // The text of a file below the data or config home; empty when it is missing.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A stream that failed to open yields no characters, so a missing file and an empty one
        // look the same to the caller.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        // Unset and set-but-empty are kept apart, so that Restore can unset the one and set the
        // other. The text is copied because a later setenv may invalidate getenv's pointer.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::string data_;
    std::string config_;
    std::optional<std::string> oldData_;
    std::optional<std::string> oldConfig_;
};
