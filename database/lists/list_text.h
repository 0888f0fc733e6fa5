// Term and journal lists as text: the line rules of an import and the export of a list, one
// line per entry.
//
// Import: lines end in LF, CR LF read as one newline; each line is read whole, whatever its
// length, and becomes at most one entry. A line with nothing before its newline is skipped.
// The line's parts become the entry's strings, each with one plain run over its text (none
// when empty):
//
// | rule (first that applies)          | term list                | journal list                  |
// |------------------------------------|--------------------------|-------------------------------|
// | the line holds a tab               | term TAB note [TAB ...]  | title TAB abbr [TAB note]     |
// | a "{" comes before the first "}"   | term{note}, rest ignored | title{abbr}, rest ignored     |
// | otherwise                          | the whole line is the term | the whole line is the title |
//
// Export: for every entry in key order, "first TAB second TAB third" and CR LF, texts only
// (runs are not written). A tab, CR or LF inside a text is written as a blank, so the file reads
// back as the same entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "database/lists/list_entry.h"
#include "foundation/text/text_file_charsets.h"

namespace qx {

class ListFile;
class ProgressReporter;

// Fill an emptied entry from one line without its newline.
void ParseTermImportLine(ListEntry& entry, std::string_view line);
void ParseJournalImportLine(ListEntry& entry, std::string_view line);
using ImportLineParser = std::function<void(ListEntry& entry, std::string_view line)>;

struct ListImportResult {
    uint32_t lines = 0;                // lines read that were not skipped
    bool stopped = false;              // Stop in the progress, or Cancel at a replace question
    std::optional<CharsetUse> charset; // how the text was read, unless translated from DOS
};

// Reads the text file at `path` into the list through ListFile::AddListEntry, translating each
// text from the DOS character set when `translateDos` is set; otherwise the text is read in the
// character set it shows (text_file_charsets.h) and each text is stored in the code pages that
// hold its characters. The progress runs over the file's bytes. A file that cannot be opened raises
// CFileException before anything is stored; a storage error propagates, and the entries stored
// before it stay. The caller writes the header afterwards.
ListImportResult ImportListText(ListFile& file, const std::filesystem::path& path,
                                const ImportLineParser& parse, bool translateDos,
                                ProgressReporter* progress);

// Writes every entry of the list to a new file at `path` (replacing one there). The progress
// runs over the entry ordinals (1, 2, ...); Stop keeps the lines written so far. Answers the
// entries written. A file that cannot be created or written raises CFileException.
uint32_t ExportListText(ListFile& file, const std::filesystem::path& path,
                        ProgressReporter* progress);

} // namespace qx
