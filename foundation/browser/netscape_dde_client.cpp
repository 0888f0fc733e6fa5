/*
 * Calls a browser's functions and answers the calls it makes in return. An operation packs its
 * arguments into an item, sends one request on the function's topic and unpacks the answer by its
 * format. The same object is also a server under a name of its own, whose OnRequest and OnPoke
 * give fixed answers. The two roles meet in m_loadingFinished: progress calls from the browser
 * clear and set it, and OpenURL keeps serving calls until it is set or time runs out.
 */
#include "foundation/browser/netscape_dde_client.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "foundation/browser/dde_arguments.h"
#include "platform/prompt.h"

namespace qx {

namespace {

unsigned g_clientsMade = 0;

uint32_t SecondsNow()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

// WWW_QueryViewer: a file the browser may write the document into, made new in the
// temporary folder (never a fixed, guessable name); none when it cannot be made.
std::string NewViewerFile()
{
    // mkstemp replaces the six X's in place, so this string holds the real name afterwards. The
    // empty file is left for the browser to write into.
    std::string pattern = (std::filesystem::temp_directory_path() / "nstestXXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

// The argument formats of the functions a browser calls, by topic; the answer each gets.
struct CallbackRow {
    // An index into kDdeTopics, paired with the kind of transaction the function accepts.
    int topic;
    bool poke;
};
constexpr CallbackRow kCallbacks[] = {
    {kWwwAlert, false},           {kWwwBeginProgress, false}, {kWwwMakingProgress, false},
    {kWwwOpenUrl, false},         {kWwwQueryViewer, false},   {kWwwEndProgress, true},
    {kWwwSetProgressRange, true}, {kWwwUrlEcho, true},        {kWwwViewDocFile, true},
    {kWwwWindowChange, true},
};

// The kind must match as well: kWwwAlert is served as a request but refused as a poke.
bool Serves(int topic, bool poke)
{
    for (const CallbackRow& row : kCallbacks)
        if (row.topic == topic && row.poke == poke)
            return true;
    return false;
}

} // namespace

void ShowDdeError(unsigned code)
{
    DoMessageBox(DdeErrorName(code), MB_OK);
}

NetscapeDdeClient::NetscapeDdeClient(DdeTransport& transport) : m_transport(transport)
{
    // Counted up before use, so the first client gets the suffix 1.
    m_serviceName = kDdeClientServicePrefix + std::to_string(++g_clientsMade);
    m_registered = m_transport.RegisterService(m_serviceName, this);
}

NetscapeDdeClient::~NetscapeDdeClient()
{
    // The transport keeps a bare pointer to this object, so the name must go before the object
    // does. When registration failed, the name may belong to another server and is left alone.
    if (m_registered)
        m_transport.UnregisterService(m_serviceName);
}

std::optional<std::string> NetscapeDdeClient::Transact(std::string_view topic,
                                                       const std::string& item)
{
    const auto conversation = m_transport.Connect(kNetscapeService, std::string(topic));
    if (!conversation)
        return std::nullopt;
    auto answer = conversation->Request(item, m_timeoutMs);
    // Only a conversation that was opened can fail visibly; no browser at all returned above in
    // silence.
    if (!answer)
        ShowDdeError(conversation->LastError());
    return answer;
}

uint32_t NetscapeDdeClient::Activate(uint32_t window, uint32_t flags)
{
    const auto item = PackDdeArguments("DW,DW", {window, flags});
    const auto data = Transact(kDdeTopics[kWwwActivate], item.value_or(""));
    const auto values = data ? UnpackDdeResult(*data, "DW") : std::nullopt;
    // 0 covers no browser, a failed request and data that does not fit the format alike.
    return values ? std::get<uint32_t>(values->at(0)) : 0;
}

bool NetscapeDdeClient::GetWindowInfo(uint32_t window, std::string& address, std::string& title)
{
    const auto item = PackDdeArguments("DW", {window});
    const auto data = Transact(kDdeTopics[kWwwGetWindowInfo], item.value_or(""));
    const auto values = data ? UnpackDdeResult(*data, "QCS,QCS") : std::nullopt;
    // On failure the caller's two strings keep their old values.
    if (!values)
        return false;
    address = std::get<std::string>(values->at(0));
    title = std::get<std::string>(values->at(1));
    return true;
}

std::optional<uint32_t> NetscapeDdeClient::OpenURL(const std::string& address,
                                                   const std::string& file, uint32_t window,
                                                   uint32_t flags, const std::string& formData,
                                                   const std::string& mimeType,
                                                   const std::string& progressServer)
{
    const auto item =
        PackDdeArguments("QCS,QCS,DW,DW,QCS,QCS,CS",
                         {address, file, window, flags, formData, mimeType, progressServer});
    const auto data = Transact(kDdeTopics[kWwwOpenUrl], item.value_or(""));
    const auto values = data ? UnpackDdeResult(*data, "DW") : std::nullopt;
    // Counted from after the request, so the two waits add up: with the default of 60000 ms, up to
    // a minute for the answer and then up to another for loading.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeoutMs);
    // Over sockets, progress calls can arrive while the request above still waits, so loading may
    // already have begun, or ended, by now. Serve must run here, since it is what delivers the
    // call that sets the flag.
    while (!m_loadingFinished && std::chrono::steady_clock::now() < deadline)
        m_transport.Serve(50);
    if (!values)
        return std::nullopt;
    return std::get<uint32_t>(values->at(0));
}

std::optional<std::string> NetscapeDdeClient::OnRequest(std::string_view topic,
                                                        std::string_view item)
{
    const int index = DdeTopicIndex(topic);
    if (!Serves(index, false))
        return std::nullopt;
    (void)item; // the answers do not depend on the arguments
    switch (index) {
    case kWwwAlert:
        return MakeDdeAnswer("DW", {uint32_t{0}});
    case kWwwBeginProgress:
        // Makes OpenURL wait until the matching kWwwEndProgress poke.
        m_loadingFinished = false;
        return MakeDdeAnswer("DW", {SecondsNow()});
    case kWwwMakingProgress:
        return MakeDdeAnswer("BL", {false});
    case kWwwOpenUrl:
        return MakeDdeAnswer("DW", {SecondsNow()});
    case kWwwQueryViewer:
        return MakeDdeAnswer("QCS", {NewViewerFile()});
    default:
        return std::nullopt;
    }
}

bool NetscapeDdeClient::OnPoke(std::string_view topic, std::string_view, std::string_view)
{
    const int index = DdeTopicIndex(topic);
    if (!Serves(index, true))
        return false;
    // The other served pokes are acknowledged without effect, and their data is not read.
    if (index == kWwwEndProgress)
        m_loadingFinished = true;
    return true;
}

} // namespace qx
