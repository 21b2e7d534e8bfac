// TransferFile: copies one file of a pair into the other directory, with its stamp and
// attributes, and reports every failure in a message whose answer may end the pair.
#pragma once

#include "platform/dos/copies_ahead.h"

#include <functional>
#include <string_view>

struct FileContext;
struct OpenedFile;
class TransferGroup;

// Told once, before the transfer reports or writes anything, what its first opens found: the
// source as its open for reading found it, the target as its probe found it. Either is null
// where its open told nothing (it failed, or the copy opens that file in a way of its own): that
// file is to be looked at apart.
using TransferOpened = std::function<void(const OpenedFile* source, const OpenedFile* target)>;

// source and target are full DOS paths of the same name in the two directories. Cancel in any
// of its messages sets program.run.AbortPair; nothing else is returned. The old target stays
// exactly as it was unless the new one was written completely.
void TransferFile(FileContext& program, std::string_view source, std::string_view target);

// As above, unattended: a copy that replaces an existing file is left staged in group and put
// in place, with its attribute step and record, when the group is placed. What the first opens
// found is told to opened, which shows the transfer, before the transfer goes on. ahead, the
// copy made ahead of its turn (CopiesAhead), is the copy where it is still the source's.
void TransferFile(FileContext& program, std::string_view source, std::string_view target,
                  TransferGroup& group, const TransferOpened& opened, AheadCopy ahead = {});

// Whether the unattended transfer of source copies it as it is, opened plainly: what a copy made
// ahead of its turn stands for. Not in a preview, nor for a long name or an underscore name.
bool CopiedPlainly(const FileContext& program, std::string_view source);
