// A clipboard session that turns every clipboard failure into a message.
//
// Each of Open, Empty, SetData and Close, when the clipboard refuses, shows the system's
// text for the failure in a box with the information icon and throws CUserException, so
// the command that asked ends without a second message. The destructor closes a clipboard
// that this session opened, without any report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// The system clipboard as the session sees it; the program's one is in
// clipboard_session_ui.cpp, tests use their own.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Each answers false on failure, with LastErrorText() describing it.
    virtual bool Open(void* ownerWindow) = 0;
    virtual bool Empty() = 0;
    // Places the bytes under the named format ("TEXT" for plain 8-bit text).
    virtual bool SetData(const std::string& format, std::vector<std::uint8_t> data) = 0;
    virtual bool Close() = 0;
    virtual std::string LastErrorText() const = 0;
};

// The installed backend (a failing one until the program installs its own).
ClipboardBackend& GetClipboardBackend();
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);

class ClipboardSession {
public:
    ClipboardSession() = default;
    ~ClipboardSession();
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    void Open(void* ownerWindow = nullptr);
    void Empty();
    // The clipboard owns the data afterwards.
    void SetData(const std::string& format, std::vector<std::uint8_t> data);
    void Close();
    bool IsOpen() const { return m_open; }

private:
    [[noreturn]] void Fail();
    bool m_open = false;
};

} // namespace qx
