// TransferFile: copies one file of a pair into the other directory, with its stamp and
// attributes, and reports every failure in a message whose answer may end the pair.
#pragma once

#include <string_view>

struct FileContext;
class TransferGroup;

// source and target are full DOS paths of the same name in the two directories. Cancel in any
// of its messages sets program.run.AbortPair; nothing else is returned. The old target stays
// exactly as it was unless the new one was written completely.
void TransferFile(FileContext& program, std::string_view source, std::string_view target);

// As above, unattended: a copy that replaces an existing file is left staged in group and put
// in place, with its attribute step and record, when the group is placed.
void TransferFile(FileContext& program, std::string_view source, std::string_view target,
                  TransferGroup& group);
