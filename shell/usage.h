// What dirsyn42 --help and --version print.
#pragma once

#include "common/information_switches.h"

ProgramInformation DirSynqRInformation();
