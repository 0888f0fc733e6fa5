#include <wx/app.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "database/record_address.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// The opener runs on its own; when it ends with a failure (xdg-open finds no browser, the file
// is gone) the user hears of it then, since the command itself returned long ago.
class OpenerProcess : public wxProcess {
public:
    explicit OpenerProcess(std::string target) : m_target(std::move(target)) {}
    void OnTerminate(int, int status) override
    {
        const std::string message = OpenerFailureMessage(status, m_target);
        if (!message.empty() && wxTheApp)
            wxTheApp->CallAfter([message] { DoMessageBox(message, MB_OK | MB_ICONEXCLAMATION); });
        delete this;
    }

private:
    std::string m_target;
};

} // namespace

bool LaunchOpener(const std::vector<std::string>& argv)
{
    std::vector<wxString> args;
    for (const std::string& arg : argv)
        args.push_back(Utf8ToWx(arg));
    std::vector<const wxChar*> pointers;
    for (const wxString& arg : args)
        pointers.push_back(arg.wc_str());
    pointers.push_back(nullptr);
    // Asynchronous: the opener runs on while the window goes on; wx reaps it when it ends.
    auto* process = new OpenerProcess(argv.empty() ? std::string() : argv.back());
    if (wxExecute(pointers.data(), wxEXEC_ASYNC, process) > 0)
        return true;
    delete process;
    return false;
}

} // namespace qx
