#include <wx/utils.h>

#include "database/record_address.h"

namespace qx {

bool LaunchOpener(const std::vector<std::string>& argv)
{
    std::vector<wxString> args;
    for (const std::string& arg : argv)
        args.push_back(wxString::FromUTF8(arg));
    std::vector<const wxChar*> pointers;
    for (const wxString& arg : args)
        pointers.push_back(arg.wc_str());
    pointers.push_back(nullptr);
    // Asynchronous: the opener runs on while the window goes on; wx reaps it when it ends.
    return wxExecute(pointers.data(), wxEXEC_ASYNC) > 0;
}

} // namespace qx
