/*
 * Carries the session's steps out on the toolkit's clipboard. Check turns a failed step into a
 * sentence that LastErrorText later returns.
 */
#include "foundation/window/clipboard_session_ui.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "foundation/text/text_edge_ui.h"
#include "foundation/window/clipboard_offers_ui.h"

namespace qx {

bool WxClipboard::Open(void*)
{
    return Check(wxTheClipboard->Open(), "opened");
}

bool WxClipboard::Empty()
{
    wxTheClipboard->Clear();
    // Clear reports no result, so this step counts as done.
    return true;
}

bool WxClipboard::SetData(const std::string& format, std::vector<std::uint8_t> data)
{
    wxDataObject* object;
    if (format == "TEXT") {
        // The object is allocated with new and not deleted here, because the clipboard takes
        // ownership in SetData.
        object = new wxTextDataObject(
            StoredToWx(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())));
    } else {
        auto* custom = new wxCustomDataObject(wxDataFormat(Utf8ToWx(format)));
        custom->SetData(data.size(), data.data());
        object = custom;
    }
    // The contents are about to change, so cached format answers no longer hold.
    ForgetClipboardOffers();
    return Check(wxTheClipboard->SetData(object), "given the data");
}

bool WxClipboard::Close()
{
    wxTheClipboard->Close();
    return true;
}

bool WxClipboard::Check(bool ok, const char* what)
{
    if (!ok)
        m_error = std::string("The clipboard could not be ") + what + ".";
    return ok;
}

} // namespace qx
