// The layer's own temporary files: a staged copy or settings write lives beside its target
// under a name no directory search reports, until it replaces the target or is erased.
#pragma once

#include "platform/host/held_folder.h"

#include <string>
#include <string_view>

// True for the names of the layer's own temporary files, which no search reports.
bool IsLayerTempName(std::string_view name);

// A new file in the host folder under a name IsLayerTempName knows, opened for reading and
// writing and locked until it is closed: its descriptor, with its host path in hostPath; -1
// with errno set on failure. Such files of the folder that nobody holds (left by a killed
// run) are removed first.
[[nodiscard]] int CreateLayerTempFile(const std::string& hostFolder, std::string& hostPath);

// As CreateLayerTempFile, in a held folder; the new file's name is returned in name.
[[nodiscard]] int CreateLayerTempFileIn(const HeldFolder& folder, std::string& name);
