/*
 * Moves the Fields page's values between the layout options, the boxes and the short-form field
 * set, and checks page setup and order codes. Read fills the values, SyncFieldSet carries the
 * boxes into the set, TakeSelectedFields carries a chosen set back to the boxes, and Write stores
 * the result. Boxes and set can differ until one of the two middle steps runs.
 */
#include "output/bibliography/bibliography_setup.h"

#include <iterator>

#include "foundation/views/measurement.h"

namespace qx {

namespace {

constexpr int kRecordIdBit = 0;
constexpr int kReprintBit = 12;
constexpr int kNotesBit = 42;
constexpr int kAbstractBit = 43;
constexpr int kCallNumberBit = 44;
constexpr int kKeywordsBit = 45;

} // namespace

void FieldsPageValues::Read(const BibliographyFieldOptions& options)
{
    fieldSet = options.shortFormFields;
    // Reprint status has no option of its own; its bit in the set is the only stored form.
    showReprintStatus = fieldSet.Contains(kReprintBit);
    showRecordIds = options.showRecordIds != 0;
    showNotes = options.showNotes != 0;
    showAbstract = options.showAbstract != 0;
    showCallNumber = options.showCallNumber != 0;
    showKeywords = options.showKeywords != 0;
    useShortForm = options.useShortForm != 0;
    alternateText = options.alternateText != 0;
}

void FieldsPageValues::Write(BibliographyFieldOptions& options) const
{
    options.showRecordIds = showRecordIds;
    options.showNotes = showNotes;
    options.showAbstract = showAbstract;
    options.showCallNumber = showCallNumber;
    options.showKeywords = showKeywords;
    options.useShortForm = useShortForm;
    // The set goes out as it stands, so a changed reprint box is lost unless SyncFieldSet ran
    // first.
    options.shortFormFields = fieldSet;
    options.alternateText = alternateText;
}

void FieldsPageValues::SyncFieldSet()
{
    fieldSet.Set(kRecordIdBit, showRecordIds);
    fieldSet.Set(kReprintBit, showReprintStatus);
    fieldSet.Set(kNotesBit, showNotes);
    fieldSet.Set(kAbstractBit, showAbstract);
    fieldSet.Set(kCallNumberBit, showCallNumber);
    fieldSet.Set(kKeywordsBit, showKeywords);
}

void FieldsPageValues::TakeSelectedFields(const FieldSet& chosen)
{
    fieldSet = chosen;
    // Overwrites whatever bit 0 the chosen set carries, before the set is used further.
    fieldSet.Set(kRecordIdBit, showRecordIds);
    showReprintStatus = fieldSet.Contains(kReprintBit);
    showNotes = fieldSet.Contains(kNotesBit);
    showAbstract = fieldSet.Contains(kAbstractBit);
    showCallNumber = fieldSet.Contains(kCallNumberBit);
    showKeywords = fieldSet.Contains(kKeywordsBit);
}

std::string CheckPageSetup(const BibliographyPageSetup& setup, const PaperSize& paper)
{
    if (setup.firstPageNumber < 0 || setup.firstPageNumber > kMaxFirstPageNumber)
        return "The first page number should be between 0 and 32767.";
    // Widened to 64 bits so the sum cannot overflow. Equality is refused too: on a width of 12240,
    // margins of 6120 and 6120 fail, while 6120 and 6119 pass.
    if (static_cast<int64_t>(setup.leftMargin) + setup.rightMargin >= paper.width)
        return "The left and right margins leave no room on a page " +
               FormatMeasurement(paper.width) + " wide.";
    if (static_cast<int64_t>(setup.topMargin) + setup.bottomMargin >= paper.height)
        return "The top and bottom margins leave no room on a page " +
               FormatMeasurement(paper.height) + " high.";
    return {};
}

int OrderItemOfCode(std::int32_t code)
{
    // Code 9 becomes 1 and gives item 0, whereas code 0 is valid and gives item 6.
    if (code < 0 || code > 7)
        code = 1;
    for (size_t i = 0; i < std::size(kOrderCodes); ++i) {
        if (kOrderCodes[i] == code)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace qx
