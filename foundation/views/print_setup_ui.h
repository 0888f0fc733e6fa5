// The program's print data: the printer, paper and orientation every print and print preview
// starts from, read from the stored Print Setup on first use. Print Setup changes and stores
// it through the page setup dialog of the system.
#pragma once

#include <wx/cmndata.h>

class wxPrintout;
class wxWindow;

namespace qx {

wxPrintData& ProgramPrintData();
// Prints `printout` from the program's print data, through the print dialog when `prompt`; the
// printer and paper chosen there stay the program's for the rest of the run. False when
// cancelled or failed.
bool PrintWithProgramSetup(wxWindow* parent, wxPrintout& printout, bool prompt);
// Print Setup (ID_FILE_PRINT_SETUP): the page setup dialog over the program's print data; OK takes
// and stores what was chosen, Cancel keeps it. Answers whether OK was pressed.
bool RunPrintSetup(wxWindow* parent);

} // namespace qx
