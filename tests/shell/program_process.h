// Starts the real dirsyn42 as a separate process in the console backend, with the Windows
// directory of the test's fixture (DIRSYNQR_WINDIR is inherited) and lines on its input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ProgramCommand(const std::string& arguments) {
    return std::string("env DIRSYNQR_UI=console ") + Quoted(DSQ_DIRSYN42) + " " + arguments;
}

// Runs the program to its end with input as its standard input; folder holds the files.
inline ProcessResult RunProgram(const std::string& folder, const std::string& input,
                                const std::string& arguments = "") {
    const std::string in = folder + "/input.txt";
    const std::string out = folder + "/output.txt";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command =
        ProgramCommand(arguments) + " < " + Quoted(in) + " > " + Quoted(out) + " 2>&1";
    const int status = std::system(command.c_str());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadText(out);
    return result;
}
