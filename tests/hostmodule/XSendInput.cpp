// mw_xsend: sends synthetic X events to a window found by its name, for the host tests
// under Xvfb.
//   mw_xsend <window name> click <x> <y>     pointer to (x, y), left button down and up
//   mw_xsend <window name> key <keysym>      key down and at once up ("z", "Escape")
//   mw_xsend <window name> grab <file>       the window's pixels as a binary PPM file
// Exit status 0 when sent, 2 when the window did not show up within 10 s, 1 on misuse.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Window FindWindow(Display* display, Window parent, const char* name, int depth) {
    Window root, ancestor;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &ancestor, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
        if (!found && depth > 0) found = FindWindow(display, children[i], name, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

void Send(Display* display, Window window, XEvent& event, long mask) {
    event.xany.display = display;
    event.xany.window = window;
    event.xany.send_event = True;
    XSendEvent(display, window, True, mask, &event);
    XSync(display, False);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: mw_xsend <window name> click <x> <y> | key <keysym> | grab <file>\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mw_xsend: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    Window window = 0;
    for (int tries = 0; tries < 200 && !window; ++tries) {
        window = FindWindow(display, root, argv[1], 2);
        if (!window) usleep(50000);
    }
    if (!window) {
        std::fprintf(stderr, "mw_xsend: no window named %s\n", argv[1]);
        XCloseDisplay(display);
        return 2;
    }
    const std::string what = argv[2];
    XEvent event;
    if (what == "click" && argc == 5) {
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        std::memset(&event, 0, sizeof event);
        event.type = MotionNotify;
        event.xmotion.root = root;
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.same_screen = True;
        Send(display, window, event, PointerMotionMask);
        std::memset(&event, 0, sizeof event);
        event.type = ButtonPress;
        event.xbutton.root = root;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        Send(display, window, event, ButtonPressMask);
        event.type = ButtonRelease;
        event.xbutton.state = Button1Mask;
        Send(display, window, event, ButtonReleaseMask);
    } else if (what == "key") {
        const KeySym sym = XStringToKeysym(argv[3]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "mw_xsend: no key %s\n", argv[3]);
            XCloseDisplay(display);
            return 1;
        }
        std::memset(&event, 0, sizeof event);
        event.type = KeyPress;
        event.xkey.root = root;
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        Send(display, window, event, KeyPressMask);
        // Let go at once: the host must still show the press for a frame.
        event.type = KeyRelease;
        Send(display, window, event, KeyReleaseMask);
    } else if (what == "grab" && argc == 4) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        XImage* image =
            XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        std::FILE* file = image ? std::fopen(argv[3], "wb") : nullptr;
        if (!file) {
            std::fprintf(stderr, "mw_xsend: cannot grab the window into %s\n", argv[3]);
            if (image) XDestroyImage(image);
            XCloseDisplay(display);
            return 1;
        }
        std::fprintf(file, "P6\n%d %d\n255\n", attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                // 24-bit true colour, as Xvfb runs for the tests.
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>((pixel & image->red_mask) >> 16),
                                              static_cast<unsigned char>((pixel & image->green_mask) >> 8),
                                              static_cast<unsigned char>(pixel & image->blue_mask)};
                std::fwrite(rgb, 1, 3, file);
            }
        }
        std::fclose(file);
        XDestroyImage(image);
    } else {
        std::fprintf(stderr, "mw_xsend: unknown request %s\n", what.c_str());
        XCloseDisplay(display);
        return 1;
    }
    XCloseDisplay(display);
    return 0;
}
