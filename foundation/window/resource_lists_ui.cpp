#include "foundation/window/resource_lists_ui.h"

#include <wx/clipbrd.h>
#include <wx/ctrlsub.h>
#include <wx/dataobj.h>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/clipboard_session.h"
#include "resources/string_table.h"

namespace qx {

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
            object = new wxTextDataObject(StoredToWx(
                std::string_view(reinterpret_cast<const char*>(data.data()), data.size())));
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
        list.Append(StringTableToWx(line));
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
        list.Append(ResourceStringToWx(id));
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
