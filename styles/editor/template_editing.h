// What the style editor's template pages do with a style's templates, without a window:
// loading a reference type's templates in display form (a bibliography template with
// unbalanced group marks repaired for display), storing or removing them on a save, and the
// Insert Field list with the token each of its items inserts.
//
// Display forms are made with the field labels of the reference type's workform; in-text
// templates allow the citation number token, bibliography templates do not.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/styled_string.h"
#include "styles/templates/template_codes.h"
#include "styles/templates/template_token_table.h"

namespace qx {

class OutputStyle;

// Group marks that do not pair up in a template, escapes taken into account.
struct GroupBalance {
    std::size_t unmatchedEnds = 0;  // » with no open group before it
    std::size_t unclosedStarts = 0; // « still open at the end
    bool danglingEscape = false;    // the text ends with an escape that escapes nothing
    bool Balanced() const { return unmatchedEnds == 0 && unclosedStarts == 0; }
};
GroupBalance CountUnbalancedGroups(const std::string& text);

// How a shown template was repaired.
enum class TemplateRepair { None, AddedGroupStart, AddedGroupEnd, AddedBoth };

// Puts one « at the beginning for every unmatched » and one » at the end for every unclosed «,
// so the text parses without error; answers what was added. A dangling escape at the end is
// made a literal backslash first, so that it does not escape the added ».
TemplateRepair RepairTemplateGroups(CStyledString& text);

// The warning shown for a repair, string-table text (empty for None): the style's own messages
// for one kind, one
// message naming both when both were added.
std::string TemplateRepairMessage(TemplateRepair repair);

// A template ready for its editor.
struct DisplayedTemplate {
    CStyledString text; // display form; empty when the style has no template for the type
    bool exists = false;
    TemplateRepair repair = TemplateRepair::None;
};

using FieldLabels = TemplateTokenTable::FieldLabelSource;

// The bibliography definition of `type` in display form, repaired when its groups do not
// balance (the stored template is left as it is until the next save).
DisplayedTemplate LoadBibliographyTemplate(const OutputStyle& style, ReferenceType type,
                                           const FieldLabels& labels);
// The first (or subsequent) citation template of `type` in display form, shown as stored.
DisplayedTemplate LoadCitationTemplate(const OutputStyle& style, ReferenceType type, bool first,
                                       const FieldLabels& labels);

// What a save did to the style.
enum class TemplateSaveResult { Unchanged, Stored, Removed };

// The bibliography editor's save: a modified, non-empty text is stored (the type's field
// formats kept, defaults for a new type); an empty editor removes the type's definition
// whether modified or not; an unmodified text changes nothing.
TemplateSaveResult SaveBibliographyTemplate(OutputStyle& style, ReferenceType type,
                                            const CStyledString& display, bool modified,
                                            const FieldLabels& labels);
// An in-text editor's save: only when modified; a non-empty text is stored, an empty one
// removes the type's first (or subsequent) citation format.
TemplateSaveResult SaveCitationTemplate(OutputStyle& style, ReferenceType type, bool first,
                                        const CStyledString& display, bool modified,
                                        const FieldLabels& labels);

// The items of the Insert Field list for a workform: "Author", "Author-Title", "Title",
// "Citation Number" (in-text only), "Date", "Record ID", then "(%02d) %s" for every field the
// workform uses.
std::vector<std::string> InsertFieldItems(const FieldLabels& labels, bool inText);

// The display token an Insert Field item inserts: "(01) Author, Analytic" gives
// "<01 Author, Analytic>", "Date" gives "<Date>".
std::string InsertFieldToken(const std::string& item);

} // namespace qx
