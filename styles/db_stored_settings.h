// The settings objects a database stores for itself, typed: its bibliography (object 2000),
// subject bibliography (2001), Copy Special (2002) and preview (2003) layouts, kept in the
// database document's settings slots (DBDocument::UseSettingsSlot) and stored in its file under
// "Obj " and the id. Get operations load a slot on first use and hand out a copy; set
// operations copy into the slot and store it (0), or on a read-only database keep it in memory
// only (non-zero).
//
// A layout names its output style by path. When that file is gone the layout is repaired:
// FindMovedOutputStyle looks for the style by name in the output style folders, else takes a
// style whose name begins with "ANSI", else the first style found; the style's reference list
// (and for Copy Special its in-text citation) settings are copied in and the repaired layout is
// stored. When a style of another name replaces the missing one the user is told which
// (IDS_OUTPUT_STYLE_REPLACED).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/service_slot.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class DBDocument;
class OutputStyle;

bool GetBibliographySettings(DBDocument& doc, BibliographyLayout& layout);
int SetBibliographySettings(DBDocument& doc, const BibliographyLayout& layout);
bool GetSubjectBibliographySettings(DBDocument& doc, SubjectBibliographyLayout& layout);
int SetSubjectBibliographySettings(DBDocument& doc, const SubjectBibliographyLayout& layout);
bool GetCopySpecialSettings(DBDocument& doc, CitationLayout& layout);
int SetCopySpecialSettings(DBDocument& doc, const CitationLayout& layout);
// Always true. When the database had no preview settings, the first use picks a style
// (OpenSettingsOutputStyle without prompting) and stores it.
bool GetPreviewSettings(DBDocument& doc, BibliographyLayout& layout);
// False (layout untouched) when the preview style is gone and cannot be found or chosen.
bool GetPreviewSettingsChecked(DBDocument& doc, BibliographyLayout& layout);
int SetPreviewSettings(DBDocument& doc, const BibliographyLayout& layout);
// Repairs the layout's style path (FindMovedOutputStyle), copies that style's reference list
// settings in and stores the layout as the preview settings; false when no style was found or
// it cannot be read.
bool OpenSettingsOutputStyle(DBDocument& doc, BibliographyLayout& layout, bool prompt);

// Finds the layout's output style again (see above); true with the new path in the layout.
// Without a candidate: false, or with `prompt` the file-not-found report and the output style
// chooser (its answer). `replacedBy`, when given, is set when a style of another name was
// taken for a layout that named one.
bool FindMovedOutputStyle(BibliographyLayout& layout, bool prompt, bool* replacedBy = nullptr);

// How output styles are read and chosen (styles_services.h): the program installs its own (the
// open routine that answers an open style document, the output style file chooser); tools read
// the file alone and choose nothing.
struct OutputStyleServices {
    // Fills `style` from the style file; false after a report when it cannot be read.
    std::function<bool(const std::filesystem::path&, OutputStyle& style)> readStyle;
    // The chooser, starting at `path`; true with the chosen path in it.
    std::function<bool(std::filesystem::path& path)> chooseStyle;
};
ServiceSlot<OutputStyleServices>& OutputStylesSlot();
// The style's settings read from its file alone; false after a report when it cannot be read.
bool ReadOutputStyleFileAlone(const std::filesystem::path& path, OutputStyle& style);
// The installed chooser from `path`; false (path unchanged) on Cancel.
bool ChooseOutputStyle(std::filesystem::path& path);

} // namespace qx
