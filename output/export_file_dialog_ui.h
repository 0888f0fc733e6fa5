// ExportFileDialog and ChooseExportWriter: the save dialog of bibliography export, where the
// user picks a file and one of the five formats of export_format.h.
#pragma once

#include <memory>

#include <wx/filedlg.h>

#include "output/file_output_writer.h"

namespace qx {

// A save dialog (prompts before overwriting, no initial name) over the five export formats,
// opened on `choice` with its default extension.
class ExportFileDialog : public wxFileDialog {
public:
    ExportFileDialog(wxWindow* parent, int choice);

    // The chosen format (0-4).
    int GetChoice() const { return GetFilterIndex(); }
};

// Asks for a file and a format, starting from the setting "Word Processor Format". On OK
// stores the choice in the setting and returns a writer of that format owning its newly created
// file (a name typed without extension gets the format's extension); on cancel returns null
// and leaves the setting alone. Throws CFileException when the file cannot be created.
// `parent` null means the application's top window.
std::unique_ptr<FileOutputWriter> ChooseExportWriter(wxWindow* parent = nullptr);

// The step after OK: completes the extension of `typed`, asks before replacing a file found
// under the completed name (null when the user says no), stores the choice and returns the
// writer with its file created.
std::unique_ptr<FileOutputWriter>
AcceptExportChoice(wxWindow* parent, const std::filesystem::path& typed, int choice);

} // namespace qx
