// The separate layout's directory lists: a list box with its edit field, filled from a
// directory, and the navigation of a double click.
#pragma once

#include "platform/types.h"

#include <string_view>

struct Program;

// Makes path the current directory and fills list listId with its subdirectories and the
// drives, and edit editId with the current path; false (nothing filled) when path cannot be
// made current.
bool ListDirectory(HWND window, int listId, int editId, std::string_view path);

// The set-up listing of one list and its edit field: with long names when they are active,
// and from c:\ when path cannot be made current; false when path itself was not listed.
bool ListSetUpDirectory(Program& program, HWND window, int listId, int editId,
                        std::string_view path);

// Fills list listId with the drives only.
void ListDrives(HWND window, int listId);

// A double click on an item of list 105 or 106 of the separate layout.
void NavigateDirectories(Program& program, HWND window, int listId);

// Dir1's path on Dir2's drive, as field 109 shows it in the layouts that choose one directory.
std::string Dir1OnDir2Drive(const Program& program, std::string dir1);
