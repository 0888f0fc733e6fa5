/*
 * Keeps the process-wide host and frame factory through which the document/view layer reaches the
 * application, and compares file names for it. Both pointers are borrowed, so an installed object
 * must stay alive until it is replaced. Passing null as host brings back the silent one.
 */
#include "platform/docview/doc_host.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace qx {
namespace {

class SilentHost : public DocViewHost {
public:
    void ShowMessage(unsigned, const std::string&, const std::string&) override {}
    void ReportSaveLoadException(const std::filesystem::path&, std::exception*, bool,
                                 unsigned) override
    {
    }
    int AskSaveChanges(const std::string&) override { return kIdNo; }
};

SilentHost g_silentHost;
DocViewHost* g_host = nullptr;
FrameFactory* g_frameFactory = nullptr;

} // namespace

DocViewHost& GetDocViewHost()
{
    return g_host ? *g_host : g_silentHost;
}

void SetDocViewHost(DocViewHost* host)
{
    g_host = host;
}

FrameFactory* GetFrameFactory()
{
    return g_frameFactory;
}

void SetFrameFactory(FrameFactory* factory)
{
    g_frameFactory = factory;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: std::tolower is undefined for a negative char other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    // An error, such as neither path existing, falls through to comparing spellings:
    // "/d/x/../a.qdt" then equals "/d/a.qdt".
    if (!ec)
        return false; // both exist and differ
    return std::filesystem::absolute(a, ec).lexically_normal() ==
           std::filesystem::absolute(b, ec).lexically_normal();
}

} // namespace qx
