// Running a program of the build as a user would: in a folder, with answers on its standard
// input, its standard output and error taken together.
#pragma once

#include "tests/platform/lz/szdd_fixtures.h"

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs argv in folder with input on its standard input; output is stdout and stderr.
inline Outcome RunProgram(const std::vector<std::string>& argv, const std::string& folder,
                          const std::string& input) {
    namespace fs = std::filesystem;
    fs::path scratch = fs::temp_directory_path() / ("dsq_run_io." + std::to_string(getpid()));
    szdd::WriteAll((scratch.string() + ".in"), input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (scratch.string() + ".in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (scratch.string() + ".out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    Outcome outcome;
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.output = szdd::ReadAll(scratch.string() + ".out");
    fs::remove(scratch.string() + ".in");
    fs::remove(scratch.string() + ".out");
    return outcome;
}

// The build folder this test program was built in: <build>/tests/installer_tests.
inline std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}
