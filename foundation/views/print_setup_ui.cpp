/*
 * Holds one wxPrintData for the whole run and converts between it and the stored settings. The
 * first ProgramPrintData call fills it; printing and page setup each start from a copy and assign
 * their result back only on success. Only RunPrintSetup writes the settings, so a choice made in
 * the print dialog alone does not reach them.
 */
#include "foundation/views/print_setup_ui.h"

#include <wx/paper.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "foundation/text/text_edge_ui.h"
#include "foundation/views/print_setup.h"

namespace qx {

namespace {

wxPrintData FromSettings(const PrintSetupSettings& setup)
{
    wxPrintData data;
    if (!setup.printer.empty())
        data.SetPrinterName(Utf8ToWx(setup.printer));
    const wxSize tenths(setup.paperWidth, setup.paperHeight);
    // Testing the width is enough, since Read sets both sides or neither. A size of 2100 by 2970
    // is found as A4; one the database lacks, say 1234 by 2005, is passed on as 123 by 200 whole
    // millimetres.
    if (setup.paperWidth > 0) {
        const wxPaperSize id = wxThePrintPaperDatabase->GetSize(tenths);
        data.SetPaperId(id);
        if (id == wxPAPER_NONE)
            data.SetPaperSize(wxSize(tenths.x / 10, tenths.y / 10));
    } else if (data.GetPaperId() == wxPAPER_NONE) {
        data.SetPaperId(wxPAPER_LETTER);
    }
    data.SetOrientation(setup.landscape ? wxLANDSCAPE : wxPORTRAIT);
    return data;
}

PrintSetupSettings ToSettings(const wxPrintData& data)
{
    PrintSetupSettings setup;
    setup.printer = WxToUtf8(data.GetPrinterName());
    wxSize tenths;
    if (const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()))
        tenths = paper->GetSize();
    else
        tenths = data.GetPaperSize() * 10; // millimetres
    // An incomplete size leaves 0 by 0, which FromSettings takes as the default paper.
    if (tenths.x > 0 && tenths.y > 0) {
        setup.paperWidth = tenths.x;
        setup.paperHeight = tenths.y;
    }
    setup.landscape = data.GetOrientation() == wxLANDSCAPE;
    return setup;
}

} // namespace

wxPrintData& ProgramPrintData()
{
    static wxPrintData data = FromSettings(PrintSetupSettings::Read());
    return data;
}

bool PrintWithProgramSetup(wxWindow* parent, wxPrintout& printout, bool prompt)
{
    wxPrintDialogData data(ProgramPrintData());
    wxPrinter printer(&data);
    if (!printer.Print(parent, &printout, prompt))
        return false;
    ProgramPrintData() = printer.GetPrintDialogData().GetPrintData();
    return true;
}

bool RunPrintSetup(wxWindow* parent)
{
    wxPageSetupDialogData setup(ProgramPrintData());
    wxPageSetupDialog dialog(parent, &setup);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    ProgramPrintData() = dialog.GetPageSetupData().GetPrintData();
    ToSettings(ProgramPrintData()).Write();
    return true;
}

} // namespace qx
