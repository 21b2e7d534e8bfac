// Small helpers that the program's dialog resources share: one control of a template, in the
// class of the look it belongs to.
#pragma once

#include "platform/user/dialog_template.h"

#include <string>

enum class DialogLook { Plain, Styled };

// The template's name in that look: the base name, or the base name followed by "_BWCC".
std::string LookName(const std::string& baseName, DialogLook look);

// Appends one control to a template. The class follows the kind and the look (BorBtn,
// BorCheck, BorRadio, BorShade in the styled look).
void AddControl(DialogTemplate& dialog, DialogLook look, int id, ControlKind kind,
                const std::string& text, DialogRect rect, unsigned flags = CF_NONE, int limit = 0);

// The program's icon in that look, at the given place.
void AddIcon(DialogTemplate& dialog, DialogLook look, int x, int y);
