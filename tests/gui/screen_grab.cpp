#include "tests/gui/screen_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

wxImage GrabScreen(int x, int y, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return wxImage();
    XSync(display, False);
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    wxImage image;
    if (shot != nullptr) {
        image.Create(width, height);
        unsigned char* rgb = image.GetData();
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const unsigned long pixel = XGetPixel(shot, column, row);
                *rgb++ = static_cast<unsigned char>((pixel & shot->red_mask) >> 16);
                *rgb++ = static_cast<unsigned char>((pixel & shot->green_mask) >> 8);
                *rgb++ = static_cast<unsigned char>(pixel & shot->blue_mask);
            }
        }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}
