// The formatting pass of the record preview pane: one record of a database as the bibliography
// entry its preview output style makes of it, written into any output sink.
#pragma once

#include <cstdint>
#include <string>

#include "styles/format/bibliography_formatter.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class COutputStyleDoc;
class DBDocument;
class StyledOutputSink;

// The journal list the style names, when its file exists (opened through the program's
// opener); else none, and journal titles print as they are.
JournalTitleLookup OpenStyleJournalList(const COutputStyleDoc& style);

// The layout the preview formats with: the database's preview settings with the style's own
// reference-list settings in place of theirs, the record lists' font (`fontName`, `fontSize`),
// no reference-list title and no entry numbers.
BibliographyLayout MakePreviewLayout(const BibliographyLayout& settings,
                                     const COutputStyleDoc& style, const std::string& fontName,
                                     int32_t fontSize);

// Formats record `number` of `doc` with `style` and `layout` into `sink` (the layout applied to
// it for one entry, the output begun and ended). False when the record is not in the database,
// cannot be opened or could not be formatted (the sink may then hold part of an entry).
bool FormatPreviewRecord(DBDocument& doc, int32_t number, const BibliographyLayout& layout,
                         COutputStyleDoc& style, StyledOutputSink& sink);

} // namespace qx
