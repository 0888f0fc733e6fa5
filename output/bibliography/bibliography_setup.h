// The values of the bibliography setup pages and the rules between them, apart from the
// windows: the Fields page's six optional-field boxes and the short-form field set they share
// bits with, and the checks of the Page Layout and Reference List pages.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/field_set.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

// The optional fields of the Fields page, each a box and a bit of the short-form set: record
// ID (bit 0), reprint status (12), notes (42), abstract (43), call number (44), keywords (45).
struct FieldsPageValues {
    bool showRecordIds = false;
    bool showReprintStatus = false;
    bool showNotes = true;
    bool showAbstract = false;
    bool showCallNumber = false;
    bool showKeywords = false;
    bool useShortForm = false;
    bool alternateText = false;
    FieldSet fieldSet;

    // From the layout's field options (the reprint box from bit 12).
    void Read(const BibliographyFieldOptions& options);
    // Back into the options (the reprint status only through the set); the text is kept.
    void Write(BibliographyFieldOptions& options) const;
    // Sets bits 0, 12, 42-45 of the set from the six boxes.
    void SyncFieldSet();
    // Takes the set chosen in the "Selected Fields" dialog, which lists fields 1-45 only: bit 0
    // keeps the record ID box's state (the dialog cannot show it); the other five boxes follow
    // their bits.
    void TakeSelectedFields(const FieldSet& chosen);
};

// The page sizes margins are checked against, in twips (US Letter unless the printer says
// otherwise).
struct PaperSize {
    std::int32_t width = 12240;
    std::int32_t height = 15840;
};

// The Page Layout page's checks beyond the margin ranges; an empty text when the values hold.
inline constexpr std::int32_t kMaxFirstPageNumber = 32767;
std::string CheckPageSetup(const BibliographyPageSetup& setup, const PaperSize& paper = {});

// Limits of the typed values of the setup pages.
inline constexpr std::int32_t kMaxMargin = 11520;
inline constexpr std::int32_t kMaxIndent = 11520;
inline constexpr std::int32_t kMinFontSize = 2;
inline constexpr std::int32_t kMaxFontSize = 72;
inline constexpr std::size_t kMaxFontFaceLength = 31;
inline constexpr std::size_t kMaxTitleLength = 255;
inline constexpr std::size_t kMaxAffixLength = 63;
inline constexpr std::int32_t kMaxListFirstNumber = 32767;

// The reference list orders of the order list, in list order, and the code of each.
inline constexpr const char* kOrderItems[] = {
    "Author/Title/Date", "Author/Date/Title",        "Author-Title/Title/Date", "Title/Date",
    "Date/Author/Title", "Call Number/Author/Title", "Record Number",           "Custom"};
inline constexpr std::int32_t kOrderCodes[] = {1, 2, 3, 4, 5, 6, 0, 7};
// The item of an order code (a code outside 0-7 is taken as 1).
int OrderItemOfCode(std::int32_t code);

} // namespace qx
