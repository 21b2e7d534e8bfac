// The Windows directory: the host folder that holds WIN.INI, DIRSYNQR.INI and SYSTEM/.
#pragma once

#include <string>

// Host path of the Windows directory: $DIRSYNQR_WINDIR, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/dirsynqr. Created on first use.
std::string WindowsDirectoryHost();
// The same path without making it: for a caller that finds out by itself whether it exists.
std::string WindowsDirectoryPath();
