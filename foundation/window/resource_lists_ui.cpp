#include "foundation/window/resource_lists_ui.h"

#include <wx/clipbrd.h>
#include <wx/ctrlsub.h>
#include <wx/dataobj.h>
#include <wx/strconv.h>

#include "foundation/messages/messages.h"
#include "foundation/window/clipboard_session.h"
#include "resources/string_table.h"

namespace qx {

wxString FromAnsi(const std::string& text)
{
    static wxCSConv ansi(wxFONTENCODING_CP1252);
    return wxString(text.c_str(), ansi);
}

namespace {

class WxClipboard : public ClipboardBackend {
public:
    bool Open(void*) override { return Check(wxTheClipboard->Open(), "opened"); }
    bool Empty() override
    {
        wxTheClipboard->Clear();
        return true;
    }
    bool SetData(const std::string& format, std::vector<std::uint8_t> data) override
    {
        wxDataObject* object;
        if (format == "TEXT") {
            object = new wxTextDataObject(FromAnsi(std::string(data.begin(), data.end())));
        } else {
            auto* custom = new wxCustomDataObject(wxDataFormat(format));
            custom->SetData(data.size(), data.data());
            object = custom;
        }
        return Check(wxTheClipboard->SetData(object), "given the data");
    }
    bool Close() override
    {
        wxTheClipboard->Close();
        return true;
    }
    std::string LastErrorText() const override { return m_error; }

private:
    bool Check(bool ok, const char* what)
    {
        if (!ok)
            m_error = std::string("The clipboard could not be ") + what + ".";
        return ok;
    }
    std::string m_error;
};

} // namespace

void FillListBoxFromString(wxItemContainer& list, unsigned id)
{
    for (const std::string& line : LoadResourceLines(id))
        list.Append(FromAnsi(line));
}

void FillComboFromString(wxItemContainer& combo, unsigned id)
{
    if (!FindResourceString(id))
        return;
    FillListBoxFromString(combo, id);
}

void FillListBoxFromStringRange(wxItemContainer& list, unsigned first, unsigned last)
{
    for (unsigned id = first; id <= last && first <= last; ++id) {
        list.Append(FromAnsi(LoadResourceString(id)));
        if (id == last)
            break;
    }
}

void InstallWxClipboardBackend()
{
    static WxClipboard backend;
    SetClipboardBackend(&backend);
}

} // namespace qx
