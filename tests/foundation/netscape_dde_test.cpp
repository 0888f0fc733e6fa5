/*
 * Tests the argument texts of the browser DDE topics and the exchange between NetscapeDdeClient
 * and a browser, in both directions. A client request travels through a DdeTransport to a fake
 * browser, which can call the client's own service before it answers. The client tests run once
 * over the in-process transport and once over local sockets, and both must behave alike. Servers
 * are registered by pointer, so each has to be unregistered before it is destroyed. A
 * ScriptedPrompt shows which failures are reported and which stay silent.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/browser/dde_arguments.h"
#include "foundation/browser/dde_transport.h"
#include "foundation/browser/netscape_dde_client.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Takes numbers instead of a literal because the expected answers contain zero bytes, at which a C
// string would end.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

TEST(DdeArguments, PackLeavesAbsentPositionsEmpty)
{
    struct Case {
        const char* format;
        std::vector<DdeArg> args;
        std::optional<std::string> text;
    };
    // The first format has seven positions but only four arguments, one of them absent. The empty
    // positions keep their commas, so later ones do not shift. QCS is quoted, with inner quotes
    // escaped, while CS is written bare, commas included. A number 0 counts as present, and when
    // no position has a value the result is nullopt, not an empty text.
    const Case cases[] = {
        {"QCS,QCS,DW,DW,QCS,QCS,CS",
         {std::string("http://a/\"q\""), std::monostate{}, uint32_t{4294967295}, uint32_t{0}},
         R"("http://a/\"q\"",,4294967295,0,,,)"},
        {"DW,DW", {uint32_t{7}, uint32_t{0}}, "7,0"},
        {"BL,CS", {true, std::string("x,y")}, "TRUE,x,y"},
        {"QCS", {std::string()}, std::nullopt}, // an empty text is absent: nothing at all
        {"DW,XX,DW", {uint32_t{1}, uint32_t{2}, uint32_t{3}}, "1"}, // unknown code ends it
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackDdeArguments(c.format, c.args), c.text) << c.format;
}

TEST(DdeArguments, ArgumentPositionsRespectQuotes)
{
    // Positions count from 1. Commas inside quotes do not separate, and an escaped quote does not
    // end the quoted part.
    const std::string item = R"("a,b \"c\"",2,,"")";
    // Only the outer quotes are removed here; the backslashes stay, and UnpackDdeResult takes them
    // out.
    EXPECT_EQ(GetDdeArgument(item, 1), R"(a,b \"c\")");
    EXPECT_EQ(GetDdeArgument(item, 2), "2");
    EXPECT_EQ(GetDdeArgument(item, 3), std::nullopt); // empty
    EXPECT_EQ(GetDdeArgument(item, 4), std::nullopt); // "" without its quotes is empty
    EXPECT_EQ(GetDdeArgument(item, 5), std::nullopt); // missing
    // Without a closing quote the comma does not separate, and the rest comes back whole, opening
    // quote included.
    EXPECT_EQ(GetDdeArgument("\"unterminated,x", 1), "\"unterminated,x");
}

TEST(DdeArguments, UnpackByFormat)
{
    // A format with several codes is read as text, here with a closing zero byte. Quoted values
    // lose their quotes and escapes, and a lower-case "true" is accepted.
    auto text = UnpackDdeResult(std::string(R"("http://x/\"y\"","Title, the",12,true)") + '\0',
                                "QCS,QCS,DW,BL,CS");
    ASSERT_TRUE(text);
    EXPECT_EQ(std::get<std::string>((*text)[0]), "http://x/\"y\"");
    EXPECT_EQ(std::get<std::string>((*text)[1]), "Title, the");
    EXPECT_EQ(std::get<uint32_t>((*text)[2]), 12u);
    EXPECT_TRUE(std::get<bool>((*text)[3]));
    EXPECT_EQ(std::get<std::string>((*text)[4]), ""); // missing position

    // A lone DW is four binary bytes, lowest first: 1 + 2 * 256 = 0x201. A lone BL is two bytes.
    EXPECT_EQ(std::get<uint32_t>(UnpackDdeResult(Bytes({1, 2, 0, 0}), "DW")->at(0)), 0x201u);
    EXPECT_FALSE(std::get<bool>(UnpackDdeResult(Bytes({0, 0}), "BL")->at(0)));
    // Binary answers shorter than their size are no answer.
    EXPECT_FALSE(UnpackDdeResult(Bytes({1, 2, 3}), "DW"));
    EXPECT_FALSE(UnpackDdeResult(Bytes({1}), "BL"));
}

TEST(DdeArguments, AnswersAndNames)
{
    // 258 is 1 * 256 + 2, so the bytes are 2, 1, 0, 0.
    EXPECT_EQ(MakeDdeAnswer("DW", {uint32_t{258}}), Bytes({2, 1, 0, 0}));
    EXPECT_EQ(MakeDdeAnswer("BL", {false}), Bytes({0, 0}));
    EXPECT_EQ(MakeDdeAnswer("BL", {true}), Bytes({1, 0}));
    // Text answers, unlike packed arguments, end with a zero byte.
    EXPECT_EQ(MakeDdeAnswer("QCS,DW", {std::string("a\"b"), uint32_t{3}}),
              std::string("\"a\\\"b\",3") + '\0');
    EXPECT_EQ(MakeDdeAnswer("QCS", {std::string()}), std::nullopt);

    EXPECT_EQ(DdeTopicIndex("WWW_Activate"), 0);
    EXPECT_EQ(DdeTopicIndex("WWW_WindowChange"), 26);
    // Topic names are compared with case.
    EXPECT_EQ(DdeTopicIndex("www_activate"), -1);
    EXPECT_EQ(DdeErrorName(0x4000), "ADVACKTIMEOUT");
    EXPECT_EQ(DdeErrorName(0x4011), "UNFOUND_QUEUE_ID");
    EXPECT_EQ(DdeErrorName(0x4012), "Uknown Error");
}

// A browser stand-in: answers the client's requests and calls the client back.
class FakeBrowser : public DdeServer {
public:
    explicit FakeBrowser(DdeTransport& transport) : m_transport(transport)
    {
        m_transport.RegisterService(kNetscapeService, this);
    }
    ~FakeBrowser() override { m_transport.UnregisterService(kNetscapeService); }

    std::optional<std::string> OnRequest(std::string_view topic, std::string_view item) override
    {
        // Logged as received, so tests can compare the exact argument text the client packed.
        requests.push_back(std::string(topic) + " " + std::string(item));
        if (topic == "WWW_GetWindowInfo")
            return MakeDdeAnswer("QCS,QCS", {address, std::string("Page \"one\"")});
        if (topic == "WWW_Activate")
            return MakeDdeAnswer("DW", {uint32_t{5}});
        if (topic == "WWW_OpenURL") {
            // Runs before the answer is returned, so calls made from it reach the client while its
            // OpenURL request is still pending.
            if (onOpen)
                onOpen();
            return MakeDdeAnswer("DW", {uint32_t{9}});
        }
        return std::nullopt;
    }
    bool OnPoke(std::string_view, std::string_view, std::string_view) override { return false; }

    // One call to the client's own service; the answer's data.
    std::optional<std::string> CallClient(const std::string& service, const std::string& topic,
                                          const std::string& item, bool poke = false)
    {
        auto conversation = m_transport.Connect(service, topic);
        if (!conversation)
            return std::nullopt;
        // An accepted poke has no data, so success is reported as an empty string and refusal as
        // nullopt, which lets callers test both kinds of call alike.
        if (poke)
            return conversation->Poke(item, {}, 1000) ? std::optional<std::string>("")
                                                      : std::nullopt;
        return conversation->Request(item, 1000);
    }

    std::string address = "http://example.org/a,b";
    std::vector<std::string> requests;
    std::function<void()> onOpen;

private:
    DdeTransport& m_transport;
};

class DdeClientTest : public testing::TestWithParam<bool> {
protected:
    DdeClientTest()
        : transport(GetParam() ? MakeLocalSocketDdeTransport(folder.Path() / "dde")
                               : MakeInProcessDdeTransport())
    {
    }
    // Must stay declared before `transport`: the constructor builds the socket path from it, and
    // reverse destruction ends the transport before the folder.
    test::TempDir folder;
    std::unique_ptr<DdeTransport> transport;
    ScriptedPrompt prompt;
};

// No service is registered here, so connecting fails. That counts as "no browser running": the
// calls return false or 0 and no box appears, unlike a browser that is there but gives no answer.
TEST_P(DdeClientTest, WithoutBrowserNothingAnswersSilently)
{
    NetscapeDdeClient client(*transport);
    std::string address, title;
    EXPECT_FALSE(client.GetWindowInfo(kDdeAnyWindow, address, title));
    EXPECT_EQ(client.Activate(kDdeAnyWindow, 0), 0u);
    EXPECT_FALSE(client.OpenURL("http://x", "", kDdeAnyWindow, 0, "", "", ""));
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_P(DdeClientTest, ClientFunctionsReachTheBrowser)
{
    FakeBrowser browser(*transport);
    NetscapeDdeClient client(*transport);
    std::string address, title;
    ASSERT_TRUE(client.GetWindowInfo(kDdeAnyWindow, address, title));
    EXPECT_EQ(address, "http://example.org/a,b");
    EXPECT_EQ(title, "Page \"one\"");
    EXPECT_EQ(client.Activate(kDdeAnyWindow, 0), 5u);
    EXPECT_EQ(client.OpenURL("http://x/\"q\"", "", kDdeAnyWindow, 0, "", "", ""), 9u);
    // Empty texts leave their positions empty: of the seven in the OpenURL item, only the address,
    // the window and the 0 are filled.
    EXPECT_EQ(browser.requests,
              (std::vector<std::string>{"WWW_GetWindowInfo 4294967295", "WWW_Activate 4294967295,0",
                                        R"(WWW_OpenURL "http://x/\"q\"",,4294967295,0,,,)"}));
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_P(DdeClientTest, BrowserCallbacksGetFixedAnswers)
{
    FakeBrowser browser(*transport);
    NetscapeDdeClient client(*transport);
    const std::string service = client.GetServiceName();
    // Two zero bytes are a BL answer of false; the four for WWW_Alert are a DW of 0.
    EXPECT_EQ(browser.CallClient(service, "WWW_MakingProgress", "1,\"x\",50"), Bytes({0, 0}));
    EXPECT_EQ(browser.CallClient(service, "WWW_Alert", "\"hi\",1,1"), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(browser.CallClient(service, "WWW_Version", "1"), std::nullopt);
    EXPECT_TRUE(browser.CallClient(service, "WWW_URLEcho", "\"a\",\"b\",1,\"c\"", true));
    EXPECT_FALSE(browser.CallClient(service, "WWW_Exit", "", true));
    // The answer names a file that must exist by the time it arrives; the test deletes it
    // afterwards so that runs do not pile up files.
    const auto viewer = browser.CallClient(service, "WWW_QueryViewer", "\"a\",\"text/html\"");
    ASSERT_TRUE(viewer);
    const auto file = UnpackDdeResult(*viewer, "QCS");
    const std::filesystem::path path = std::get<std::string>(file->at(0));
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    std::filesystem::remove(path);

    // Progress reported while the page loads holds OpenURL until it ends.
    browser.onOpen = [&] {
        EXPECT_EQ(browser.CallClient(service, "WWW_BeginProgress", "1,\"loading\"")->size(), 4u);
        EXPECT_FALSE(client.IsLoadingFinished());
        EXPECT_TRUE(browser.CallClient(service, "WWW_EndProgress", "1", true));
    };
    EXPECT_EQ(client.OpenURL("http://x", "", kDdeAnyWindow, 0, "", "", ""), 9u);
    EXPECT_TRUE(client.IsLoadingFinished());
}

TEST_P(DdeClientTest, LoadingWaitEndsWhenTheBrowserNeverFinishes)
{
    FakeBrowser browser(*transport);
    NetscapeDdeClient client(*transport);
    // Keeps the test short: the progress begun below is never ended, so only the timeout lets
    // OpenURL return. It still passes on the browser's answer, 9, and loading stays unfinished.
    client.SetTimeout(200);
    browser.onOpen = [&] { browser.CallClient(client.GetServiceName(), "WWW_BeginProgress", "1"); };
    EXPECT_EQ(client.OpenURL("http://x", "", kDdeAnyWindow, 0, "", "", ""), 9u);
    EXPECT_FALSE(client.IsLoadingFinished());
}

TEST_P(DdeClientTest, UnansweredRequestShowsTheErrorName)
{
    // A server that accepts the conversation but processes nothing. This failure is shown to the
    // user, under the DDEML name of the error.
    struct Mute : DdeServer {
        std::optional<std::string> OnRequest(std::string_view, std::string_view) override
        {
            return std::nullopt;
        }
        bool OnPoke(std::string_view, std::string_view, std::string_view) override { return false; }
    } mute;
    transport->RegisterService(kNetscapeService, &mute);
    NetscapeDdeClient client(*transport);
    std::string address, title;
    EXPECT_FALSE(client.GetWindowInfo(kDdeAnyWindow, address, title));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "DMLERR_NOTPROCESSED");
    // `mute` is a local object, so its registration has to end before the function does.
    transport->UnregisterService(kNetscapeService);
}

// The parameter selects the transport; the names replace 0 and 1 in the test output.
INSTANTIATE_TEST_SUITE_P(Transports, DdeClientTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Sockets" : "InProcess"; });

TEST(NetscapeDdeClient, ServiceNamesCountEveryClientMade)
{
    auto transport = MakeInProcessDdeTransport();
    std::string first;
    {
        NetscapeDdeClient client(*transport);
        first = client.GetServiceName();
    }
    ASSERT_EQ(first.rfind(kDdeClientServicePrefix, 0), 0u);
    // Other tests in the same process may have made clients before, so the number is read from the
    // first name and not assumed.
    const int n = std::stoi(first.substr(std::string(kDdeClientServicePrefix).size()));
    // The first client is already gone, yet its number is not used again: the names go on with n +
    // 1 and n + 2.
    NetscapeDdeClient second(*transport);
    EXPECT_EQ(second.GetServiceName(), kDdeClientServicePrefix + std::to_string(n + 1));
    NetscapeDdeClient third(*transport);
    EXPECT_EQ(third.GetServiceName(), kDdeClientServicePrefix + std::to_string(n + 2));
}

TEST(LocalSocketDdeTransport, RefusesAFolderOthersCanEnter)
{
    test::TempDir folder;
    const auto open = folder.Path() / "open";
    std::filesystem::create_directory(open);
    // Set separately because the process umask restricts the rights a newly created folder gets.
    std::filesystem::permissions(open, std::filesystem::perms::all);
    auto transport = MakeLocalSocketDdeTransport(open);
    struct Null : DdeServer {
        std::optional<std::string> OnRequest(std::string_view, std::string_view) override
        {
            return "x";
        }
        bool OnPoke(std::string_view, std::string_view, std::string_view) override { return true; }
    } server;
    // With the folder open to everyone, both serving and connecting are refused.
    EXPECT_FALSE(transport->RegisterService("NETSCAPE", &server));
    EXPECT_FALSE(transport->Connect("NETSCAPE", "WWW_Activate"));

    // The test does not create this folder, so the transport has to, with rights it accepts
    // itself.
    auto usable = MakeLocalSocketDdeTransport(folder.Path() / "private");
    // A name that would lead out of the folder is refused, and so is a second server under a name
    // in use.
    EXPECT_FALSE(usable->RegisterService("../escape", &server));
    EXPECT_TRUE(usable->RegisterService("NETSCAPE", &server));
    EXPECT_FALSE(usable->RegisterService("NETSCAPE", &server));
    auto conversation = usable->Connect("NETSCAPE", "WWW_Activate");
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->Request("1", 1000), "x");
    // Ending the service also ends conversations already open: the next request gets no answer,
    // and the error says that the server died.
    usable->UnregisterService("NETSCAPE");
    EXPECT_FALSE(conversation->Request("1", 1000));
    EXPECT_EQ(conversation->LastError(), kDdeErrorServerDied);
}

} // namespace
} // namespace qx
