// What setwise --help and --version print.
#pragma once

#include "common/information_switches.h"

ProgramInformation SetwiseInformation();
