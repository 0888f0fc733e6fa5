// The sheets of the style editor's field-format commands: the four pages of an author field,
// or the one page of a title, journal, date, page-number or keyword field, bound to a copy of
// a reference type's format set.
#pragma once

#include <memory>
#include <string>

#include "styles/editor/field_format_commands.h"
#include "styles/records/format_sets.h"

class wxWindow;

namespace qx {

class FormSheetDialog;

// The sheet of `command` over `formats` (edited in place as the pages save; hand it a copy).
// `caption` is string-table text. Call ShowModal on the answer.
std::unique_ptr<FormSheetDialog> MakeFieldFormatSheet(wxWindow* parent, const std::string& caption,
                                                      const FieldFormatCommand& command,
                                                      BibliographyEntryFormat& formats);
std::unique_ptr<FormSheetDialog> MakeFieldFormatSheet(wxWindow* parent, const std::string& caption,
                                                      const FieldFormatCommand& command,
                                                      CitationFormat& formats);

// Runs the sheet modally over a copy; on OK the copy replaces `formats` and the answer is true.
template <class Formats>
bool RunFieldFormatSheet(wxWindow* parent, const std::string& caption,
                         const FieldFormatCommand& command, Formats& formats);

} // namespace qx
