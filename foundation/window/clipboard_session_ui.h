// The system clipboard (wxTheClipboard) as the backend of ClipboardSession: "TEXT" goes as
// text, any other format as custom data of that name.
#pragma once

#include "foundation/window/clipboard_session.h"

namespace qx {

class WxClipboard : public ClipboardBackend {
public:
    bool Open(void* ownerWindow) override;
    bool Empty() override;
    bool SetData(const std::string& format, std::vector<std::uint8_t> data) override;
    bool Close() override;
    std::string LastErrorText() const override { return m_error; }

private:
    bool Check(bool ok, const char* what);

    std::string m_error;
};

} // namespace qx
