// Reads a rectangle of the X screen through a connection of its own, so that taking a
// picture never disturbs the toolkit's drawing.
#pragma once

#include <wx/image.h>

// An invalid image when the display cannot be read.
wxImage GrabScreen(int x, int y, int width, int height);
// A top-level window with the frame its window manager drew around it, from the screen.
wxImage GrabFrame(unsigned long window);
