// A program for the start-up bench's own test, with the windows that gave the
// bench trouble: one created and destroyed at once, and an input-only one
// mapped before the real window, which is then filled whole and reported
// ready on NOTIFY_SOCKET. It runs until it is ended.

#include <X11/Xlib.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 200;

void reportReady()
{
    const char* path = std::getenv("NOTIFY_SOCKET");
    if (!path || !*path)
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    constexpr char kReady[] = "READY=1";
    ::sendto(fd, kReady, sizeof kReady - 1, 0, reinterpret_cast<const sockaddr*>(&address),
             sizeof address);
    ::close(fd);
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);

    // Gone before anyone can ask about it.
    XDestroyWindow(display, XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0));

    XSetWindowAttributes none{};
    const Window inputOnly = XCreateWindow(display, root, 0, 0, kWidth, kHeight, 0, 0, InputOnly,
                                           CopyFromParent, 0, &none);
    XMapWindow(display, inputOnly);

    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, root, 0, 0, kWidth, kHeight, 0, BlackPixel(display, screen),
                            WhitePixel(display, screen));
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);

    const GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, screen));
    bool ready = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != Expose || event.xexpose.count != 0)
            continue;
        XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
        XSync(display, False);
        if (!ready) {
            ready = true;
            reportReady();
        }
    }
}
