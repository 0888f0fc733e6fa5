// The commands a window that hosts an editor control answers for it, beside the control's
// own: Print (with the print dialog), Print Direct and Print Preview of the text, and the main
// toolbar's font boxes, which set the control's one font (the text has no runs of its own).
#pragma once

#include <functional>
#include <string>

class wxString;
class wxWindow;

namespace qx {

class CCmdUI;
class CKxEditCtrl;

// Called after a font box changed the control's font, with its face and point size.
using EditorFontChosen = std::function<void(const std::string& face, int points)>;

// Runs command `id` (or, given `update`, its update handler) for `ctrl` hosted in `host`; false
// when `id` is none of these commands. `probe` only asks whether it is handled. A null control
// greys them.
bool EditorHostCommand(wxWindow& host, CKxEditCtrl* ctrl, unsigned id, CCmdUI* update, bool probe,
                       const EditorFontChosen& fontChosen = {});

// Prints the control's text through the program's printer settings; `prompt` shows the print
// dialog first.
void PrintEditorText(wxWindow& host, CKxEditCtrl& ctrl, bool prompt);
// Opens the preview window of the control's text (its Print button prints it).
void PreviewEditorText(wxWindow& host, CKxEditCtrl& ctrl);
// The point size of the control's font at the host's screen resolution.
int EditorFontPoints(wxWindow& host, const CKxEditCtrl& ctrl);
// The font height of a point size at the host's screen resolution.
int EditorFontHeight(wxWindow& host, int points);

} // namespace qx
