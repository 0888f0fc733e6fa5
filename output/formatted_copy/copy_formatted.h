// Copy Formatted Records and Copy In-text Citations without the clipboard: the two blocks a
// copy puts there, an RTF document and the same content as plain text, each followed by one
// zero byte (the clipboard edge drops it where the desktop expects none).
//
// Copy Formatted Records writes the records as bibliography entries in the layout's
// reference-list order and direction into an RtfOutputWriter and a TextOutputWriter at once
// (each entry is formatted once). Copy In-text Citations
// writes one citation naming every record (ascending record number, numbered from the layout's
// first reference number).
#pragma once

#include <cstdint>
#include <string>

namespace qx {

class COutputStyleDoc;
class CitationLayout;
class BibliographyLayout;
class DBDocument;
class ProgressReporter;
class RecordSet;
class RtfFontProvider;

struct ClipboardBlocks {
    std::string rtf;  // the RTF document, then one zero byte
    std::string text; // the plain text (Windows-1252 bytes), then one zero byte
};

enum class CopyOutcome {
    copied,  // both blocks are complete
    stopped, // Stop was pressed: the blocks are to be dropped
    failed,  // the records could not be sorted in the layout's order: nothing to copy
};

// Formats `records` of `doc` with `style` and `layout` into `blocks`. The progress runs from 0
// to the record count, one step before each entry. `fonts` gives the RTF font table (null: the
// default provider). Exceptions of the database, the formatter and the writers pass through.
CopyOutcome BuildFormattedRecordBlocks(DBDocument& doc, const RecordSet& records,
                                       const BibliographyLayout& layout, COutputStyleDoc& style,
                                       ProgressReporter& progress, ClipboardBlocks& blocks,
                                       RtfFontProvider* fonts = nullptr);

// Formats one in-text citation of every member of `records` into `blocks`; false (blocks
// untouched) for an empty set. Exceptions of the citation formatters pass through.
bool BuildInTextCitationBlocks(DBDocument& doc, const RecordSet& records,
                               const CitationLayout& layout, COutputStyleDoc& style,
                               ClipboardBlocks& blocks, RtfFontProvider* fonts = nullptr);

} // namespace qx
