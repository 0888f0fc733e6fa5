/*
 * Lays out the about box and supplies the program's icon as a bitmap. The constructor puts the
 * icon beside a column of texts, sets the OK button under that row, then sizes the window to its
 * contents. ProgramIcon stands apart from the dialog and takes its size in plain pixels, so a
 * caller does its own scaling first.
 */
#include "app/about_dialog_ui.h"

#include <wx/bmpbndl.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/strings_shell.h"

namespace qx {

namespace {

wxString Credits()
{
    return wxString::Format(wxS("Built with %s, zlib, ICU, libcurl and GoogleTest."),
                            wxVERSION_STRING);
}

} // namespace

wxBitmap ProgramIcon(int size)
{
    const auto file = GetProgramFolder() / "icons" / "quillex.svg";
    wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(FileNameToWx(file), wxSize(size, size));
    // The bundle is not OK when the file is missing or cannot be read as SVG, and the letter is
    // drawn instead.
    if (bundle.IsOk())
        return bundle.GetBitmap(wxSize(size, size));
    wxBitmap bitmap(size, size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0x2d, 0x5f, 0x8b)));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    wxFont font = wxNORMAL_FONT->Bold();
    // A width of 0 leaves the letter's natural proportions. The height is two thirds of the icon:
    // 32 pixels for a size of 48.
    font.SetPixelSize(wxSize(0, size * 2 / 3));
    dc.SetFont(font);
    const wxSize extent = dc.GetTextExtent(wxS("Q"));
    dc.DrawText(wxS("Q"), (size - extent.x) / 2, (size - extent.y) / 2);
    // The bitmap has to be out of the memory DC before others use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, wxString())
{
    const std::string title = LoadResourceString(IDS_APP_TITLE);
    SetTitle(StringTableToWx(FormatString("About %1", {title})));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, ProgramIcon(FromDIP(48))), 0, wxRIGHT, 16);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* name =
        new wxStaticText(this, wxID_ANY, StringTableToWx(FormatString("%1, Version 5.0", {title})));
    name->SetFont(name->GetFont().Bold().Larger());
    texts->Add(name, 0, wxBOTTOM, 8);
    texts->Add(new wxStaticText(this, wxID_ANY,
                                Utf8ToWx("A bibliographic database manager for Linux.\n"
                                         "Copyright \u00A9 Tarn Lanternworks. All "
                                         "rights reserved.")),
               0, wxBOTTOM, 8);
    texts->Add(new wxStaticText(this, wxID_ANY, Credits()));
    row->Add(texts, 1);
    top->Add(row, 1, wxEXPAND | wxALL, 16);
    top->Add(CreateSeparatedButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    // This comes after the last Add, since the fit measures what the sizer holds, and before the
    // centring, which needs the final size.
    SetSizerAndFit(top);
    CentreOnParent();
}

} // namespace qx
