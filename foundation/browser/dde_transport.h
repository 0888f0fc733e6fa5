// The conversation layer the browser's DDE functions travel over: services registered by name,
// conversations on a service and a topic, request and poke transactions. Two transports: one
// inside the process (tests, and peers living in the program), and one over Unix sockets in a
// private folder, one socket per registered service, so another program of the same user can
// act as the browser. Everything runs on the main thread; a client waiting for an answer
// serves the calls that arrive for this process's own services meanwhile.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// The calls a registered service answers.
class DdeServer {
public:
    virtual ~DdeServer() = default;
    // The answer data of a request; none: no data (the client sees "not processed").
    virtual std::optional<std::string> OnRequest(std::string_view topic, std::string_view item) = 0;
    // True when the poke was processed (acknowledged).
    virtual bool OnPoke(std::string_view topic, std::string_view item, std::string_view data) = 0;
};

// One conversation with a service on a topic; disconnected when destroyed.
class DdeConversation {
public:
    virtual ~DdeConversation() = default;
    // The answer of a request transaction, or none with LastError() set (a time-out, a server
    // gone, no data).
    virtual std::optional<std::string> Request(std::string_view item, int timeoutMs) = 0;
    // True when the server acknowledged the poke; else LastError() says why.
    virtual bool Poke(std::string_view item, std::string_view data, int timeoutMs) = 0;
    unsigned LastError() const { return m_lastError; }

protected:
    unsigned m_lastError = 0;
};

class DdeTransport {
public:
    virtual ~DdeTransport() = default;
    // Registers `server` (not owned) under `name`; false when the name is taken.
    virtual bool RegisterService(const std::string& name, DdeServer* server) = 0;
    virtual void UnregisterService(const std::string& name) = 0;
    // A conversation with service `service` on `topic`; none when no such service answers.
    virtual std::unique_ptr<DdeConversation> Connect(const std::string& service,
                                                     const std::string& topic) = 0;
    // Answers the calls waiting for this process's services, waiting up to `timeoutMs` for
    // the first one.
    virtual void Serve(int timeoutMs) = 0;
};

// The process's transport: the one set, else a socket transport in PrivateDdeFolder().
DdeTransport& GetDdeTransport();
// Sets the process's transport (not owned; nullptr: back to the default); answers the previous.
DdeTransport* SetDdeTransport(DdeTransport* transport);

std::unique_ptr<DdeTransport> MakeInProcessDdeTransport();
// Sockets live in `folder`, created with mode 0700 when missing. A folder that is not ours or
// that others may enter is refused: the transport then connects to nothing and registers
// nothing.
std::unique_ptr<DdeTransport> MakeLocalSocketDdeTransport(const std::filesystem::path& folder);
// $XDG_RUNTIME_DIR/quillex-dde, else quillex-dde-<uid> in the temporary folder.
std::filesystem::path PrivateDdeFolder();

} // namespace qx
