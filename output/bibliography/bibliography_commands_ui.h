// The bibliography commands of a record list: preview (Ctrl+P), print and save. Each loads the
// database's bibliography settings (a missing style is looked for again and reported there),
// opens their output style and formats the records bibliography output uses (the highlighted,
// else the marked, else all records of the list). The preview's Configure runs the setup sheet
// and stores what it sets as the database's bibliography settings.
#pragma once

#include "output/bibliography/record_list_preview_ui.h"

namespace qx {

// The preview frame, or null when the command could not start (already reported).
CRecordListPreviewView* ShowBibliographyPreview(wxWindow* parent, const RecordListSource& source);
// The print dialog, then printing; false when nothing was printed.
bool PrintBibliography(wxWindow* parent, const RecordListSource& source);
// The save dialog (or `chooseWriter`), then the file; false when nothing was saved.
bool SaveBibliography(
    wxWindow* parent, const RecordListSource& source,
    std::function<std::unique_ptr<FileOutputWriter>(wxWindow*)> chooseWriter = nullptr);

} // namespace qx
