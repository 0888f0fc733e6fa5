// Finding, closing and waiting for a started program's X windows: shared by the tests that
// start the real program and the start-up and exit benchmarks.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace qx::test {

// Windows of other clients (and the program's own short-lived ones) can vanish between
// XQueryTree and the property reads; such errors are expected and must not abort the test.
inline int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

inline std::string WindowTitle(Display* display, Window window)
{
    Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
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

// The process id the toolkit stores on its top-level windows; 0 when the window has none.
inline pid_t WindowPid(Display* display, Window window)
{
    Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 32 && count == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// A window titled `title` (or naming a document after it); with a pid, only a window of that
// process: other UI tests on the same display show windows with the same title.
inline std::optional<Window> FindWindow(Display* display, Window root, const std::string& title,
                                        pid_t pid = 0)
{
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        // The main window's title names the active document: "Quillex 5 - [refs]".
        const std::string name = WindowTitle(display, children[i]);
        if ((name == title || name.rfind(title + " - [", 0) == 0) &&
            (pid == 0 || WindowPid(display, children[i]) == pid))
            found = children[i];
        else
            found = FindWindow(display, children[i], title, pid);
    }
    if (children)
        XFree(children);
    return found;
}

// Mapped windows of the display are reported from here on (before starting the program
// whose main window WaitForMainWindow waits for); what came before is dropped.
inline void WatchMappedWindows(Display* display)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
}

// The program's main window ("Quillex 5", maybe naming a document) once it is mapped; none
// when it did not come by `limit`.
inline std::optional<Window> WaitForMainWindow(Display* display,
                                               std::chrono::steady_clock::time_point limit)
{
    while (std::chrono::steady_clock::now() < limit) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify &&
                WindowTitle(display, event.xmap.window).rfind("Quillex 5", 0) == 0)
                return event.xmap.window;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

inline void SendDeleteWindow(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

inline std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // A short wait: the exit benchmark times the end of the process with this.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

} // namespace qx::test
