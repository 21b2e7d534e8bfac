/*
 * Holds the text of the installer's help and hands it over with the program's name and
 * description. main passes the result to AnswerInformationSwitches before it chooses a display
 * backend.
 */
#include "installer/usage.h"

namespace {

// A raw string, so backslashes and line breaks print as typed. The product name, default directory
// and exit codes are repeated by hand from installer.h and must change together with it.
constexpr std::string_view kUsage =
    R"(Usage: setwise [/D]
       setwise --help | -h | --version

Setwise installs DirSynqR v4.2 from its distribution files into a directory of
your choice (C:\DIRSYNQR by default), makes sure BWCC.DLL is in the Windows
directory's SYSTEM folder and offers a group in the applications menu.

Start it in the folder that holds the distribution files, which it takes from
the current directory. An installed package keeps them in share/dirsynqr/dist
below its prefix:

  cd /usr/share/dirsynqr/dist && setwise        (the Debian package)
  cd /usr/local/share/dirsynqr/dist && setwise  (cmake --install)

Switches:
  /D       debug mode, as the first argument: each step is reported in a box

Environment:
  DIRSYNQR_WINDIR  the Windows directory; default ${XDG_CONFIG_HOME:-~/.config}/dirsynqr
  DIRSYNQR_UI      "console": every window is written to the terminal and answered
                   on standard input (also taken when no display can be opened)

Exit status:
  0  every file was placed, or no installation was tried
  2  a file or the installation directory could not be made; an unknown --option
  3  the directory dialog was left with Exit

See setwise(1).
)";

} // namespace

// kUsage views a literal that lives as long as the program.
ProgramInformation SetwiseInformation() {
    return {"setwise", "DirSynqR installer", kUsage};
}
