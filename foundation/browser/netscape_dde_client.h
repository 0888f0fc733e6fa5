// NetscapeDdeClient: this program as a client of a browser that serves DDE functions under the
// service "NETSCAPE" (one topic per function, dde_arguments.h). It opens an address, activates
// a window and asks a window's address and title. Each client also registers a service of its
// own, "Veyl_NETSCAPE_CLIENT<n>" (n counts the clients made in the process, never reused), and
// answers the functions the browser calls back with fixed answers.
//
// No browser of this platform serves these functions: without a peer every operation answers
// nothing, silently. A failed transaction (time-out, no data, server gone) shows the error's
// name in a message box. Clients live for one operation on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/browser/dde_transport.h"

namespace qx {

inline constexpr const char* kNetscapeService = "NETSCAPE";
inline constexpr const char* kDdeClientServicePrefix = "Veyl_NETSCAPE_CLIENT";
inline constexpr uint32_t kDdeAnyWindow = 0xFFFFFFFF;
inline constexpr int kDdeRequestTimeoutMs = 60000;

class NetscapeDdeClient : public DdeServer {
public:
    explicit NetscapeDdeClient(DdeTransport& transport = GetDdeTransport());
    ~NetscapeDdeClient() override;
    NetscapeDdeClient(const NetscapeDdeClient&) = delete;
    NetscapeDdeClient& operator=(const NetscapeDdeClient&) = delete;

    const std::string& GetServiceName() const { return m_serviceName; }

    // WWW_Activate: the window activated; 0 when there is no answer.
    uint32_t Activate(uint32_t window, uint32_t flags);
    // WWW_GetWindowInfo: the window's address and title; false when no answer came.
    bool GetWindowInfo(uint32_t window, std::string& address, std::string& title);
    // WWW_OpenURL: the window that loads the address, none when no answer came. Then waits
    // while the browser reports loading through this client's service (WWW_BeginProgress ..
    // WWW_EndProgress), at most the request time-out.
    std::optional<uint32_t> OpenURL(const std::string& address, const std::string& file,
                                    uint32_t window, uint32_t flags, const std::string& formData,
                                    const std::string& mimeType, const std::string& progressServer);

    bool IsLoadingFinished() const { return m_loadingFinished; }
    // The time-out of each transaction and of the loading wait (tests shorten it).
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // The functions the browser calls on this client's service.
    std::optional<std::string> OnRequest(std::string_view topic, std::string_view item) override;
    bool OnPoke(std::string_view topic, std::string_view item, std::string_view data) override;

private:
    // Connects to the browser on `topic`, sends one request and disconnects; none when there is
    // no browser (silent) or no answer (the error is shown).
    std::optional<std::string> Transact(std::string_view topic, const std::string& item);

    DdeTransport& m_transport;
    std::string m_serviceName;
    bool m_registered = false;
    // Starts set, so that a browser that never reports progress does not hold the wait.
    bool m_loadingFinished = true;
    int m_timeoutMs = kDdeRequestTimeoutMs;
};

// Shows a transport error's name in a message box.
void ShowDdeError(unsigned code);

} // namespace qx
