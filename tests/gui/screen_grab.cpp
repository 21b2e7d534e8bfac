/*
 * Copies pixels of the X root window into a wxImage. Both entry points open a display connection
 * of their own, sync it, read the rectangle through one shared helper and close the connection
 * before they return. The frame variant first works out its rectangle from the window's place on
 * the root and the extents published for it. A null display, a zero status from the window queries
 * or a null XImage ends in an invalid wxImage, so callers test IsOk.
 */
#include "tests/gui/screen_grab.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

wxImage Grab(Display* display, int x, int y, int width, int height) {
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    wxImage image;
    if (shot != nullptr) {
        image.Create(width, height);
        // wxImage holds three bytes per pixel, row after row without padding, so one running
        // pointer serves as long as rows are the outer loop.
        unsigned char* rgb = image.GetData();
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
                // 0x336699 becomes 0x33, 0x66, 0x99.
                const unsigned long pixel = XGetPixel(shot, column, row);
                *rgb++ = static_cast<unsigned char>((pixel & shot->red_mask) >> 16);
                *rgb++ = static_cast<unsigned char>((pixel & shot->green_mask) >> 8);
                *rgb++ = static_cast<unsigned char>(pixel & shot->blue_mask);
            }
        }
        XDestroyImage(shot);
    }
    return image;
}

} // namespace

wxImage GrabScreen(int x, int y, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return wxImage();
    XSync(display, False);
    wxImage image = Grab(display, x, y, width, height);
    XCloseDisplay(display);
    return image;
}

wxImage GrabFrame(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return wxImage();
    XSync(display, False);
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    Window child = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                              &child) == 0) {
        XCloseDisplay(display);
        return wxImage();
    }
    // The window manager's frame around the window: left, right, top, bottom.
    long extents[4] = {0, 0, 0, 0};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0,
                           4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        // Xlib hands over format 32 items as longs, even where a long has 64 bits, hence the cast
        // below. Without a property of this shape the extents stay 0 and the picture is the bare
        // window.
        if (format == 32 && count == 4) {
            for (int i = 0; i < 4; ++i)
                extents[i] = reinterpret_cast<long*>(data)[i];
        }
        XFree(data);
    }
    // A 400x300 window at (100, 80) with extents 2, 2, 24, 2 is read as 404x326 from (98, 56).
    wxImage image = Grab(display, x - static_cast<int>(extents[0]), y - static_cast<int>(extents[2]),
                         attributes.width + static_cast<int>(extents[0] + extents[1]),
                         attributes.height + static_cast<int>(extents[2] + extents[3]));
    XCloseDisplay(display);
    return image;
}
