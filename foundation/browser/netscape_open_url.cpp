#include "foundation/browser/netscape_open_url.h"

#include "foundation/browser/netscape_dde_client.h"

namespace qx {

bool NetscapeOpenURL(const std::string& address)
{
    NetscapeDdeClient client;
    if (!client.OpenURL(address, {}, kDdeAnyWindow, 0, {}, {}, {}))
        return false;
    client.Activate(kDdeAnyWindow, 0);
    // Raising the browser's window is left to the browser: this desktop gives no program the
    // right to raise another's window.
    return true;
}

} // namespace qx
