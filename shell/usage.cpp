/*
 * Holds the fixed help text and hands it out together with the program's two names. Nothing is
 * computed here, so the text has to be edited by hand whenever a switch, a file or an exit code
 * changes. It is a raw string: line breaks and indentation belong to the value, and a closing
 * parenthesis directly followed by a double quote would end it early.
 */
#include "shell/usage.h"

namespace {

// The switches keep the forms the program has always read; the long options only inform.
constexpr std::string_view kUsage =
    R"(Usage: dirsyn42 [/D] [/Q] [/A] [/O] [/L]
       dirsyn42 --help | -h | --version

DirSynqR keeps the files of two directories in step. Without switches it opens its
main window with the directories and options kept in its settings file.

Switches (each exactly as shown; anything else is ignored):
  /D       debug mode: each step of the start is reported in an information box
  /Q, /q   quiet mode
  /A, /a   AutoStart: Synq at once over the stored directories or the last batch
           list, then end (quiet mode on)
  /O, /o   read-only target files may be overwritten; a caution is shown unless
           /Q or /A stands before /O
  /L, /l   preview: list what a Synq would do, file by file, and change nothing
           (with /A the list goes to standard output)

Environment:
  DIRSYNQR_WINDIR  the Windows directory; default ${XDG_CONFIG_HOME:-~/.config}/dirsynqr
  DIRSYNQR_UI      "console": every window is written to the terminal and answered
                   on standard input (also taken when no display can be opened)

Files, in the Windows directory:
  DIRSYNQR.INI       the settings and the batch lists (created at the first start)
  WIN.INI            section [Drives]: the drive letters, e.g. c=/home/me
  SYSTEM/BWCC.DLL    the styled look, when it is there
The log of every run, kept below 2 MiB (the older part in synq.log.1):
  ${XDG_STATE_HOME:-~/.local/state}/dirsynqr/synq.log

Exit status (under /A; where several apply, the highest):
  0  every pair ran and every file was brought into step
  1  some files were left as they were by a choice, a refusal or a question
     no one answered
  2  something failed: a copy, a backup, a deletion, a directory that could
     not be created or read
  3  the run was cancelled
A start without /A ends with 0; an unknown --option ends with 2.

See dirsyn42(1) and the help book (F1).
)";

} // namespace

ProgramInformation DirSynqRInformation() {
    // The order is command name, product name, help text. The command name also opens the version
    // line, which begins "dirsyn42 (DirSynqR)", and the message about an unknown option. The text
    // is a literal, so it stays valid for the whole run.
    return {"dirsyn42", "DirSynqR", kUsage};
}
