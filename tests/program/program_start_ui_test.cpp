// Starts the real program under the X display, finds its main window by title, asks it to
// close the way a window manager would, and checks the program ends cleanly.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

// Windows of other clients (and the program's own short-lived ones) can vanish between
// XQueryTree and the property reads; such errors are expected and must not abort the test.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

std::string WindowTitle(Display* display, Window window)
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

std::optional<Window> FindWindow(Display* display, Window root, const std::string& title)
{
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (WindowTitle(display, children[i]) == title)
            found = children[i];
        else
            found = FindWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

void SendDeleteWindow(Display* display, Window window)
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

std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

} // namespace

TEST(ProgramStart, MainWindowOpensWithItsTitleAndClosesCleanly)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run the UI tests under xvfb-run";
    XSetErrorHandler(IgnoreXErrors);

    qx::test::ScopedConfigDir config;
    char* argv[] = {const_cast<char*>(QX_PROGRAM_PATH), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, QX_PROGRAM_PATH, nullptr, nullptr, argv, environ), 0);

    std::optional<Window> frame;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!frame && std::chrono::steady_clock::now() < end) {
        frame = FindWindow(display, DefaultRootWindow(display), "Quillex 5");
        if (!frame)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!frame) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        XCloseDisplay(display);
        FAIL() << "no window titled \"Quillex 5\" appeared";
    }

    SendDeleteWindow(display, *frame);
    const std::optional<int> exitCode = WaitForExit(pid, std::chrono::seconds(60));
    if (!exitCode) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end after its frame was closed";
    EXPECT_EQ(*exitCode, 0);
}
