/*
 * Passes each clipboard step to the installed backend and turns a refusal into a message and an
 * exception. Without an installed backend a stand-by object refuses every step, so callers never
 * handle a null backend. The session itself remembers only whether it still has to close.
 */
#include "foundation/window/clipboard_session.h"

#include "foundation/text/text_edge.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

namespace qx {
namespace {

class NoClipboard : public ClipboardBackend {
public:
    bool Open(void*) override { return false; }
    bool Empty() override { return false; }
    bool SetData(const std::string&, std::vector<std::uint8_t>) override { return false; }
    bool Close() override { return false; }
    std::string LastErrorText() const override { return "The clipboard is not available."; }
};

NoClipboard g_none;
ClipboardBackend* g_backend = nullptr;

} // namespace

ClipboardBackend& GetClipboardBackend()
{
    return g_backend ? *g_backend : g_none;
}

// The backend is not owned here. The previous pointer is returned so that a caller can put it
// back, and null brings back the failing one.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend)
{
    ClipboardBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

ClipboardSession::~ClipboardSession()
{
    // The result is ignored because throwing from a destructor, perhaps during unwinding, would
    // end the program.
    if (m_open)
        GetClipboardBackend().Close();
}

void ClipboardSession::Fail()
{
    DoMessageBox(ValidUtf8(GetClipboardBackend().LastErrorText()), MB_OK | MB_ICONINFORMATION);
    CUserException::Throw();
}

void ClipboardSession::Open(void* ownerWindow)
{
    if (!GetClipboardBackend().Open(ownerWindow))
        Fail();
    m_open = true;
}

void ClipboardSession::Empty()
{
    if (!GetClipboardBackend().Empty())
        Fail();
}

void ClipboardSession::SetData(const std::string& format, std::vector<std::uint8_t> data)
{
    if (!GetClipboardBackend().SetData(format, std::move(data)))
        Fail();
}

void ClipboardSession::Close()
{
    const bool closed = GetClipboardBackend().Close();
    // Cleared before Fail can throw; otherwise the destructor would close a second time.
    m_open = false;
    if (!closed)
        Fail();
}

} // namespace qx
