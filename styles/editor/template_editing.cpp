/*
 * Moves templates between an output style and the editors' display text. The load functions fetch
 * a type's format and convert it to display form, and the save functions convert the text back and
 * store it or remove the format. Only the bibliography load passes through the group repair, which
 * edits a copy. The two in-text editors share one body, which reaches the style through the member
 * pointers SideOf selects. InsertFieldToken relies on the exact item layout that InsertFieldItems
 * produces.
 */
#include "styles/editor/template_editing.h"

#include <cstdio>

#include "foundation/messages/messages.h"
#include "resources/strings_style_editor.h"
#include "styles/output_style.h"
#include "styles/templates/template_conversion.h"

namespace qx {

namespace {

// The parts of a citation format the two in-text editors share.
struct CitationSide {
    bool (OutputStyle::*has)(ReferenceType) const;
    void (OutputStyle::*load)(ReferenceType, CitationFormat&) const;
    void (OutputStyle::*store)(ReferenceType, const CitationFormat&);
    void (OutputStyle::*remove)(ReferenceType);
};

// The four pointers must come from the same side; otherwise a save could load one citation format
// and overwrite the other.
CitationSide SideOf(bool first)
{
    if (first)
        return {&OutputStyle::HasFirstCitationFormat, &OutputStyle::LoadFirstCitationFormat,
                &OutputStyle::StoreFirstCitationFormat, &OutputStyle::RemoveFirstCitationFormat};
    return {&OutputStyle::HasSubsequentCitationFormat, &OutputStyle::LoadSubsequentCitationFormat,
            &OutputStyle::StoreSubsequentCitationFormat,
            &OutputStyle::RemoveSubsequentCitationFormat};
}

} // namespace

// Keeps a running depth: a start raises unclosedStarts, and an end lowers it or, at depth 0,
// counts as unmatched. For "»a««b»" the result is one unmatched end and one unclosed start,
// because an end pairs only with a start before it.
GroupBalance CountUnbalancedGroups(const std::string& text)
{
    GroupBalance balance;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kEscapeChar) {
            // Escapes are consumed in pairs, so of several at the end only an odd one is left
            // dangling.
            if (i + 1 == text.size())
                balance.danglingEscape = true;
            ++i; // the next character is ordinary text
        } else if (c == kGroupStartChar) {
            ++balance.unclosedStarts;
        } else if (c == kGroupEndChar) {
            if (balance.unclosedStarts > 0)
                --balance.unclosedStarts;
            else
                ++balance.unmatchedEnds;
        }
    }
    return balance;
}

TemplateRepair RepairTemplateGroups(CStyledString& text)
{
    // Counted once, before any edit, since the marks added below would change the counts.
    const GroupBalance balance = CountUnbalancedGroups(text.GetText());
    if (balance.unmatchedEnds > 0) {
        const std::string starts(balance.unmatchedEnds, kGroupStartChar);
        // The empty range 0 to 0 makes this an insertion: "»a«" becomes "«»a«", and the loop below
        // completes it to "«»a«»".
        text.ReplaceRange(0, 0, starts.data(), static_cast<int>(starts.size()));
    }
    // Done only when an end mark will follow; otherwise a dangling escape stays as it was.
    if (balance.unclosedStarts > 0 && balance.danglingEscape)
        text.AppendChar(kEscapeChar);
    for (std::size_t i = 0; i < balance.unclosedStarts; ++i)
        text.AppendChar(kGroupEndChar);
    if (balance.unmatchedEnds > 0 && balance.unclosedStarts > 0)
        return TemplateRepair::AddedBoth;
    if (balance.unmatchedEnds > 0)
        return TemplateRepair::AddedGroupStart;
    if (balance.unclosedStarts > 0)
        return TemplateRepair::AddedGroupEnd;
    return TemplateRepair::None;
}

std::string TemplateRepairMessage(TemplateRepair repair)
{
    switch (repair) {
    case TemplateRepair::None:
        return {};
    case TemplateRepair::AddedGroupStart:
        return LoadResourceString(IDS_MISSING_GROUP_START);
    case TemplateRepair::AddedGroupEnd:
        return LoadResourceString(IDS_MISSING_GROUP_END);
    case TemplateRepair::AddedBoth:
        return LoadResourceString(IDS_MISSING_GROUP_BOTH);
    }
    // Reached only by a value outside the enumerators, as every case above returns.
    return {};
}

DisplayedTemplate LoadBibliographyTemplate(const OutputStyle& style, ReferenceType type,
                                           const FieldLabels& labels)
{
    DisplayedTemplate shown;
    if (!style.HasEntryFormat(type))
        return shown;
    BibliographyEntryFormat format;
    style.LoadEntryFormat(type, format);
    shown.exists = true;
    // Repair the stored text first, so the stored tokens parse whole, then show every token.
    CStyledString stored = format.templateText;
    shown.repair = RepairTemplateGroups(stored);
    shown.text = StoredToDisplayTemplate(stored, labels, false);
    return shown;
}

DisplayedTemplate LoadCitationTemplate(const OutputStyle& style, ReferenceType type, bool first,
                                       const FieldLabels& labels)
{
    const CitationSide side = SideOf(first);
    DisplayedTemplate shown;
    if (!(style.*side.has)(type))
        return shown;
    CitationFormat format;
    (style.*side.load)(type, format);
    shown.exists = true;
    shown.text = StoredToDisplayTemplate(format.templateText, labels, true);
    return shown;
}

TemplateSaveResult SaveBibliographyTemplate(OutputStyle& style, ReferenceType type,
                                            const CStyledString& display, bool modified,
                                            const FieldLabels& labels)
{
    if (display.GetLength() == 0) {
        // With nothing to remove the style is left alone, and the caller is told Unchanged, not
        // Removed.
        if (!style.HasEntryFormat(type))
            return TemplateSaveResult::Unchanged;
        style.RemoveEntryFormat(type);
        return TemplateSaveResult::Removed;
    }
    if (!modified)
        return TemplateSaveResult::Unchanged;
    BibliographyEntryFormat format;
    // Loaded before the text is replaced, so that the store writes the format's other members back
    // with it.
    style.LoadEntryFormat(type, format);
    format.templateText = DisplayToStoredTemplate(display, labels, false);
    style.StoreEntryFormat(type, format);
    return TemplateSaveResult::Stored;
}

TemplateSaveResult SaveCitationTemplate(OutputStyle& style, ReferenceType type, bool first,
                                        const CStyledString& display, bool modified,
                                        const FieldLabels& labels)
{
    // Tested before the empty text, unlike in SaveBibliographyTemplate: an empty editor that was
    // not modified leaves an existing citation format in place.
    if (!modified)
        return TemplateSaveResult::Unchanged;
    const CitationSide side = SideOf(first);
    if (display.GetLength() == 0) {
        if (!(style.*side.has)(type))
            return TemplateSaveResult::Unchanged;
        (style.*side.remove)(type);
        return TemplateSaveResult::Removed;
    }
    CitationFormat format;
    (style.*side.load)(type, format);
    format.templateText = DisplayToStoredTemplate(display, labels, true);
    (style.*side.store)(type, format);
    return TemplateSaveResult::Stored;
}

std::vector<std::string> InsertFieldItems(const FieldLabels& labels, bool inText)
{
    std::vector<std::string> items = {"Author", "Author-Title", "Title"};
    if (inText)
        items.emplace_back("Citation Number");
    items.emplace_back("Date");
    items.emplace_back("Record ID");
    // Both ends are included, and the items keep the order of the field numbers.
    for (int field = kFirstTemplateField; field <= kLastTemplateField; ++field) {
        const std::string label = labels(field);
        if (label == kUnusedFieldLabel)
            continue;
        // Field 7 gives "(07) ", five characters and the terminator; eight bytes hold numbers of
        // up to four digits.
        char number[8];
        std::snprintf(number, sizeof number, "(%02d) ", field);
        items.push_back(number + label);
    }
    return items;
}

// Takes the digits from positions 1 and 2 and the label from position 5, so the number must have
// exactly two digits. The size test keeps substr(5) from throwing: at exactly five characters the
// label is just empty.
std::string InsertFieldToken(const std::string& item)
{
    // "(NN) label": the two digits, a blank and the label, as the display table writes them.
    if (!item.empty() && item[0] == '(' && item.size() >= 5)
        return "<" + item.substr(1, 2) + " " + item.substr(5) + ">";
    return "<" + item + ">";
}

} // namespace qx
