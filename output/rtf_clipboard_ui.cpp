/*
 * Packs one formatted text as RTF under two format names and as plain text, so that a pasting
 * program can pick the form it understands.
 */
#include "output/rtf_clipboard_ui.h"

#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

wxCustomDataObject* NewRtfObject(const char* formatName, const std::string& rtf)
{
    auto* object = new wxCustomDataObject(wxDataFormat(Utf8ToWx(formatName)));
    // SetData copies the bytes, so `rtf` need not outlive the object.
    object->SetData(rtf.size(), rtf.data());
    return object;
}

} // namespace

wxDataObject* NewStyledOutputDataObject(const std::string& rtf, const wxString& text)
{
    auto* composite = new wxDataObjectComposite;
    AddStyledOutput(*composite, rtf, text);
    return composite;
}

void AddStyledOutput(wxDataObjectComposite& composite, const std::string& rtf, const wxString& text)
{
    // The first format a composite holds is its preferred one.
    composite.Add(NewRtfObject(kDesktopRtfFormat, rtf), composite.GetFormatCount() == 0);
    // The composite takes ownership of the objects added to it.
    composite.Add(NewRtfObject(kRichTextFormatName, rtf));
    composite.Add(new wxTextDataObject(text));
}

} // namespace qx
