// startup_probe: starts a program on the current X display and measures how
// long it takes for its top-level window of a given name to be mapped, then
// closes that window the way a window manager does (WM_DELETE_WINDOW) and
// measures how long the process lives on once the window has gone; reports
// the program's exit status and peak resident memory.
//
// The map is taken from the X server's own MapNotify event (the probe selects
// SubstructureNotify on the root window before the program starts), so the
// time has no polling step: its resolution is the monotonic clock's, and it
// includes only the event's trip back to the probe. The window's going is its
// UnmapNotify, taken the same way, and the process's end is its pid file
// descriptor turning readable (the kernel's exit, before wait4 reaps it), so
// that interval has no polling step either. Peak memory is the kernel's
// ru_maxrss from wait4(), the figure GNU time prints as "Maximum resident set
// size".
//
// Usage: startup_probe <window name> <settle ms> <timeout s> <program> [args...]
// Prints: map_ms=<ms> maxrss_kb=<kB> exit=<status> close_ms=<ms> lingered_ms=<ms>
//   close_ms: WM_DELETE_WINDOW sent -> the window unmapped
//   lingered_ms: the window unmapped -> the process ended
// Exits 0 when the window was mapped and the program then exited with 0.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The window's title as UTF-8 (_NET_WM_NAME, which Qt sets), else WM_NAME.
std::string TitleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (type == utf8) title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
} // a window may vanish under us

void SendDelete(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for X events up to the deadline; false when it passed.
bool WaitForEvent(Display* display, double deadlineMs) {
    while (!XPending(display)) {
        const double left = deadlineMs - NowMs();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left) + 1);
    }
    return true;
}

} // namespace

// Long as one measured run told in order: start, map, close, exit, report.
int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fputs(
            "usage: startup_probe <window name> <settle ms> <timeout s> <program> [args...]\n",
            stderr);
        return 2;
    }
    const std::string wanted = argv[1];
    const int settleMs = std::atoi(argv[2]);
    const double timeoutMs = std::atof(argv[3]) * 1e3;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("startup_probe: cannot open the X display\n", stderr);
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[4], argv + 4);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    // Top-level windows are mapped before or after their title is set;
    // watch the title of every mapped one until the wanted one shows.
    Window found = None;
    double mappedAt = 0;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    while (found == None && WaitForEvent(display, start + timeoutMs)) {
        XEvent event;
        XNextEvent(display, &event);
        Window candidate = None;
        if (event.type == MapNotify && event.xmap.event == root) {
            candidate = event.xmap.window;
            XSelectInput(display, candidate, PropertyChangeMask);
        } else if (event.type == PropertyNotify &&
                   (event.xproperty.atom == netName || event.xproperty.atom == XA_WM_NAME)) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xproperty.window, &attributes) &&
                attributes.map_state == IsViewable)
                candidate = event.xproperty.window;
        }
        if (candidate != None && TitleOf(display, candidate) == wanted) {
            found = candidate;
            mappedAt = NowMs();
        }
    }

    int status = 0;
    rusage usage{};
    if (found == None) {
        std::fprintf(stderr, "startup_probe: no window \"%s\" mapped within %.0f s\n",
                     wanted.c_str(), timeoutMs / 1e3);
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
        return 1;
    }

    // The process's end, as an event: its pid file descriptor turns readable
    // when it exits.
    const int processFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (processFd < 0) {
        std::perror("startup_probe: pidfd_open");
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
        return 2;
    }

    // Let the window paint before closing it, so the peak includes drawing.
    usleep(static_cast<useconds_t>(settleMs) * 1000U);
    const double closedAt = NowMs();
    SendDelete(display, found);

    const double exitDeadline = closedAt + timeoutMs;
    double unmappedAt = 0, endedAt = 0;
    while (endedAt == 0 && NowMs() < exitDeadline) {
        pollfd fds[2] = {{processFd, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        if (unmappedAt == 0 && !XPending(display))
            poll(fds, 2, static_cast<int>(exitDeadline - NowMs()) + 1);
        else if (unmappedAt != 0)
            poll(fds, 1, static_cast<int>(exitDeadline - NowMs()) + 1);
        // The window's events first: an unmap that came with the end came
        // before it.
        while (unmappedAt == 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == UnmapNotify && event.xunmap.window == found) unmappedAt = NowMs();
        }
        pollfd ended{processFd, POLLIN, 0};
        if (poll(&ended, 1, 0) > 0) endedAt = NowMs();
    }
    if (endedAt == 0) {
        std::fputs("startup_probe: the program did not end after its window was closed\n", stderr);
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
        return 1;
    }
    wait4(child, &status, 0, &usage);
    close(processFd);
    if (unmappedAt == 0) unmappedAt = endedAt; // gone with its connection
    XCloseDisplay(display);

    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("map_ms=%.3f maxrss_kb=%ld exit=%d close_ms=%.3f lingered_ms=%.3f\n",
                mappedAt - start, usage.ru_maxrss, code, unmappedAt - closedAt,
                endedAt - unmappedAt);
    return code == 0 ? 0 : 1;
}
