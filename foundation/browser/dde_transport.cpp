/*
 * Carries DDE transactions inside one process and picks the transport the program uses. The
 * in-process transport maps service names to server pointers it does not own; a conversation keeps
 * a service name and a topic and turns a request or poke into a direct call on the server, so the
 * answer is there before the call returns and the time-out plays no part. GetDdeTransport() hands
 * out the transport last set, or else one socket transport.
 */
#include "foundation/browser/dde_transport.h"

#include <unistd.h>

#include <cstdlib>
#include <map>

#include "foundation/browser/dde_arguments.h"

namespace qx {

namespace {

class InProcessTransport;

class InProcessConversation : public DdeConversation {
public:
    InProcessConversation(InProcessTransport& transport, std::string service, std::string topic)
        : m_transport(transport), m_service(std::move(service)), m_topic(std::move(topic))
    {
    }
    std::optional<std::string> Request(std::string_view item, int) override;
    bool Poke(std::string_view item, std::string_view data, int) override;

private:
    // A plain reference, so the transport must outlive its conversations.
    InProcessTransport& m_transport;
    std::string m_service;
    std::string m_topic;
};

class InProcessTransport : public DdeTransport {
public:
    bool RegisterService(const std::string& name, DdeServer* server) override
    {
        // A taken name keeps its first server: emplace changes nothing then and reports false.
        return m_services.emplace(name, server).second;
    }
    void UnregisterService(const std::string& name) override { m_services.erase(name); }
    std::unique_ptr<DdeConversation> Connect(const std::string& service,
                                             const std::string& topic) override
    {
        if (!m_services.count(service))
            return nullptr;
        return std::make_unique<InProcessConversation>(*this, service, topic);
    }
    void Serve(int) override {}
    // Looked up at each call: a service may go while a conversation stays.
    DdeServer* Find(const std::string& service) const
    {
        const auto it = m_services.find(service);
        return it == m_services.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, DdeServer*> m_services;
};

std::optional<std::string> InProcessConversation::Request(std::string_view item, int)
{
    DdeServer* server = m_transport.Find(m_service);
    if (!server) {
        m_lastError = kDdeErrorServerDied;
        return std::nullopt;
    }
    auto answer = server->OnRequest(m_topic, item);
    // An empty string is still an answer and gives error 0; nullopt is what counts as not
    // processed.
    m_lastError = answer ? 0 : kDdeErrorNotProcessed;
    return answer;
}

bool InProcessConversation::Poke(std::string_view item, std::string_view data, int)
{
    DdeServer* server = m_transport.Find(m_service);
    if (!server) {
        m_lastError = kDdeErrorServerDied;
        return false;
    }
    const bool done = server->OnPoke(m_topic, item, data);
    m_lastError = done ? 0 : kDdeErrorNotProcessed;
    return done;
}

DdeTransport* g_transport = nullptr;

} // namespace

std::unique_ptr<DdeTransport> MakeInProcessDdeTransport()
{
    return std::make_unique<InProcessTransport>();
}

std::filesystem::path PrivateDdeFolder()
{
    // An unset, empty or relative value falls through to the temporary folder, where the uid keeps
    // users' folders apart.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return std::filesystem::path(runtime) / "quillex-dde";
    return std::filesystem::temp_directory_path() / ("quillex-dde-" + std::to_string(::getuid()));
}

DdeTransport& GetDdeTransport()
{
    if (g_transport)
        return *g_transport;
    // Built at the first call that finds no transport set, then kept: the folder is chosen once,
    // and later changes to the environment have no effect.
    static const std::unique_ptr<DdeTransport> sockets =
        MakeLocalSocketDdeTransport(PrivateDdeFolder());
    return *sockets;
}

DdeTransport* SetDdeTransport(DdeTransport* transport)
{
    DdeTransport* previous = g_transport;
    g_transport = transport;
    return previous;
}

} // namespace qx
