// Page numbers: the element that prints field 25 (and the volumes of field 33), and the splitter
// that cuts the field into items ("52-53, 101-104" is two) and each item into a prefix, first page,
// last page and suffix. Ranges print in the style's range format: full, abbreviated, Chicago, MLA,
// the start page alone, or how many the range spans. A field that begins with "=" prints as typed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "styles/format/format_elements.h"
#include "styles/records/field_formats.h"

namespace qx {

enum PageRangeFormat : uint8_t {
    kPagesFull = 0,        // 558-561
    kPagesAbbreviated = 1, // 558-61 ... 871-9
    kPagesChicago = 2,
    kPagesMla = 3,
    kPagesStartOnly = 4, // 558
    kPagesCount = 5,     // how many a range spans: 1-4 prints 4 (volumes)
};

inline constexpr uint8_t kPageNumbersField = 25;

// At most this many characters of an item are scanned for its pages; the rest is its suffix.
inline constexpr int kPageItemScanLength = 255;

struct PageNumberItem {
    // Fills the item from one item's text. A range is a first page (a run of letters and digits
    // starting at the first digit), "-" or "/" between optional blanks, and a last page starting
    // with a digit; anything else, and a text beginning with "=", is one text.
    void Parse(const CStyledString& item);

    CStyledString text; // the whole item, or the text before the first page of a range
    CStyledString firstPage;
    CStyledString lastPage;
    CStyledString suffix; // after the last page
    int32_t range = 0;
};

using PageNumberItemArray = std::vector<PageNumberItem>;

// Appends the items of a field text: cut at every comma but a final one, blanks kept. A text
// that begins with "=" is one item.
void SplitPageNumbers(PageNumberItemArray& items, const CStyledString& text);

// The last page as the range format prints it after the first page.
std::string ShortenLastPage(const std::string& first, const std::string& last, uint8_t rangeFormat);

// An article number in place of pages: one word of letters and digits that begins with a small
// letter and holds a digit ("e0209899", "eaaw1234"), or digits alone that begin with a zero or
// run to six ("067001", "245701"); page numbers such as "S12", "xii" or "1437" are not.
bool IsArticleNumber(const std::string& item);

class PageNumbersElement : public FieldElement {
public:
    // Field 25, or another field that prints by these rules (the volumes of field 33).
    PageNumbersElement(CStyledString leading, CStyledString trailing, const FormatRun& runFormat,
                       uint8_t field = kPageNumbersField);

    FormatElementKind GetKind() const override { return FormatElementKind::kPageNumbers; }
    void SetOptions(const PageNumberFormatPage& page);
    void Format(FormatterState& state, const FormattableRecord& record) const override;

private:
    CStyledString m_singlePreceding;
    CStyledString m_singleFollowing;
    CStyledString m_rangePreceding;
    bool m_articleOwnText = false;
    CStyledString m_articlePreceding;
    CStyledString m_rangeDash{"-"};
    CStyledString m_rangeFollowing;
    uint8_t m_rangeFormat = kPagesFull;
};

} // namespace qx
