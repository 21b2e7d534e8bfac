// DescribeFile: the one-line description of a file that the run dialogs show.
#pragma once

#include "platform/dos/find.h"
#include "platform/types.h"
#include "settings/description_format.h"

#include <cstdint>
#include <string>
#include <string_view>

struct OpenedFile;
struct PairState;

// Which description a file goes into.
enum class InfoSlot { A, B };

// Date, time and size of a stamp and size, at most 50 characters.
std::string FormatDescription(DWORD stamp, std::int64_t size, const DescriptionFormat& format);

// Describes the file at path into pair.InfoA or InfoB; a file that cannot be found gets an
// empty description.
void DescribeFile(PairState& pair, const DescriptionFormat& format, std::string_view path,
                  InfoSlot slot);

// As DescribeFile, from what an open of the file found, where one did (opened is not null).
void DescribeOpenedFile(PairState& pair, const DescriptionFormat& format, std::string_view path,
                        const OpenedFile* opened, InfoSlot slot);
