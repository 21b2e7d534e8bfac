/*
 * Appends the suffix to a copy of the name when BwccLook() holds.
 */
#include "shell/dialog_variant.h"

#include "shell/program.h"

std::string DialogVariant(const Program& program, std::string_view baseName) {
    std::string name(baseName);
    if (program.BwccLook())
        name += "_BWCC";
    return name;
}
