/*
 * Converts a sibling style into an output style: header strings, citation format, reference list
 * settings and entry formats. Citation and entry formats take the same path: the template text is
 * copied and its tokens rewritten, then the field pages are copied, with VKFieldMap deciding which
 * target field each token or page belongs to. Tokens fall back to the generic row when their own
 * row has no field, whereas pages without a field are dropped. The finished format is then handed
 * to the target to store.
 */
#include "styles/sibling/vk_style_converter.h"

#include <string>
#include <vector>

#include "foundation/text/char_tables.h"
#include "styles/output_style_doc.h"
#include "styles/sibling/vk_output_style_doc.h"
#include "styles/templates/template_token_table.h"

namespace qx {
namespace {

// Position k in these arrays pairs with element k of the source's authors, titles and dates, so
// their order must match the page order in the records.
constexpr int kAuthorIndices[3] = {4, 14, 24};
constexpr int kTitleIndices[3] = {3, 13, 23};
constexpr int kDateIndices[2] = {5, 28};
constexpr int kRecordIdIndex = 2;
constexpr int kPageNumberField = 25;

// The three tests below guard the AuthorFormat, TitleFormat and DateFormat calls in
// CopyMappedPages. They also turn away -1 and -99, so no separate check for a missing field is
// needed there.
bool IsAuthorField(int f)
{
    return f == 1 || f == 7 || f == 16 || f == 30;
}
bool IsTitleField(int f)
{
    return f == 4 || f == 9 || f == 11 || f == 32;
}
bool IsDateField(int f)
{
    return f == 12 || f == 20 || f == 21;
}

// Code bytes of the sibling's special tokens and the slots of this system's stored table
// they become.
struct SpecialToken {
    unsigned char byte;
    int slot;
};
constexpr SpecialToken kSpecials[] = {
    {0xFE, 46}, // author
    {0xFD, 47}, // author or title
    {0xFC, 48}, // title
    {0xFB, 49}, // citation number
    {0xFA, 50}, // date
    {0xF9, kPageNumberField},
};

struct FoundToken {
    int start;
    // For a special this is the byte from kSpecials, not the one found in the text, so a match in
    // the other letter case can still be looked up exactly.
    int code; // sibling field index 1..33, or the special's byte
    bool isSpecial;
};

bool SameLetter(char a, char b)
{
    return CharToUpper(a) == CharToUpper(b);
}

// The sibling tokens of the text, first to last.
std::vector<FoundToken> ParseVKTemplate(const std::string& text)
{
    std::vector<FoundToken> tokens;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the escaped character, so a "<" after a backslash starts no token. A
        // backslash at the very end moves i past the text and ends the loop.
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        // A token is four characters long. The size test comes before the reads at i + 1 and i + 3
        // and keeps them inside the text: in a text of 10, a token may start at 6 but not at 7.
        if (text[i] != '<' || i + 4 > text.size() || text[i + 1] != '\x01' || text[i + 3] != '>')
            continue;
        const char code = text[i + 2];
        const auto byte = static_cast<unsigned char>(code);
        if (byte >= 0x01 && byte <= 0x21) {
            tokens.push_back({static_cast<int>(i), byte, false});
            // Together with the loop's own step this lands just after the ">".
            i += 3;
            continue;
        }
        // A code that matches no entry yields no token, and its four characters stay in the
        // template unchanged.
        for (const SpecialToken& special : kSpecials) {
            if (SameLetter(code, static_cast<char>(special.byte))) {
                tokens.push_back({static_cast<int>(i), special.byte, true});
                i += 3;
                break;
            }
        }
    }
    return tokens;
}

// Shared by the citation and entry formats, whose pages bear the same member names. Of the journal
// page just the title case is carried over.
template <class Target, class Source> void CopyFieldPages(const Source& pages, Target& format)
{
    format.journal.titleCase = pages.journal.titleCase;
    format.keywords.separator = pages.keywords.separator;
    // The four texts are told apart by position alone: before and after a single page, then before
    // and after a range.
    format.pageNumbers.singlePreceding = pages.pageNumbers.texts[0];
    format.pageNumbers.singleFollowing = pages.pageNumbers.texts[1];
    format.pageNumbers.rangePreceding = pages.pageNumbers.texts[2];
    format.pageNumbers.rangeFollowing = pages.pageNumbers.texts[3];
    format.pageNumbers.rangeFormat = pages.pageNumbers.format;
}

// Copies author sheets, title pages and date pages to the pages of the fields they map to.
template <class Target, class SourceSheets>
void CopyMappedPages(const VKFieldMap& map, int row, const SourceSheets& authors,
                     const VKFieldPages& pages, Target& format)
{
    // There is no fallback to the generic row here. Row 1, for example, has -1 at 13, 14, 23, 24
    // and 28, so just the first author sheet, the first title page and the first date page are
    // copied.
    for (std::size_t k = 0; k < 3; ++k) {
        const int f = map.MapField(row, kAuthorIndices[k]);
        if (IsAuthorField(f))
            format.AuthorFormat(f) = authors[k];
    }
    for (std::size_t k = 0; k < 3; ++k) {
        const int f = map.MapField(row, kTitleIndices[k]);
        if (IsTitleField(f))
            format.TitleFormat(f).titleCase = pages.titles[k].titleCase;
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const int f = map.MapField(row, kDateIndices[k]);
        if (!IsDateField(f))
            continue;
        const VKDatePage& from = pages.dates[k];
        DateFormatPage& to = format.DateFormat(f);
        to.enable = from.enable;
        to.firstComponent = from.firstComponent;
        to.firstSeparator = from.firstSeparator;
        to.secondComponent = from.secondComponent;
        to.secondSeparator = from.secondSeparator;
        to.thirdComponent = from.thirdComponent;
        to.monthFormat = from.monthFormat;
        to.dayFormat = from.dayFormat;
        to.yearFormat = from.yearFormat;
        to.pad = from.pad;
    }
}

} // namespace

int VKStyleConverter::Convert(const CVKOutputStyleDoc& source, COutputStyleDoc& target)
{
    // This non-const view is used for the two header strings; the steps below go through source or
    // its const getters.
    auto& from = const_cast<CVKOutputStyleDoc&>(source);
    target.SetTitleString(from.GetTitleString());
    target.SetCommentString(from.GetCommentString());
    ConvertCitationFormat(source, target);

    const VKReferenceListSettings& list = source.GetReferenceListSettings();
    ReferenceListSettings& to = target.Style().referenceListSettings;
    to.title = list.title;
    to.order = list.order;
    to.numbered = list.numbered;
    to.firstNumber = list.startNumber;
    to.numberPrefix = list.numberPrefix;
    to.numberSuffix = list.numberSuffix;
    to.alignment = list.alignment;
    to.firstLineIndent = list.firstLineIndent;
    to.hangingIndent = list.hangingIndent;
    to.lineSpacing = list.lineSpacing;
    to.spaceAfter = list.spaceAfter;

    ConvertEntryFormats(source, target);
    return 0;
}

void VKStyleConverter::ConvertCitationFormat(const CVKOutputStyleDoc& source,
                                             COutputStyleDoc& target)
{
    const VKCitationFormat& citation = source.GetCitationFormat();
    LegacyCitationFormat legacy;
    legacy.templateText = citation.templateText;
    // The style-wide citation belongs to no single reference type, so the generic row serves for
    // its tokens and its pages.
    RewriteTemplateTokens(legacy.templateText, VKFieldMap::kGenericType);
    CopyFieldPages(citation.pages, legacy);
    CopyMappedPages(m_map, VKFieldMap::kGenericType, citation.authors, citation.pages, legacy);

    InTextCitationSettings& settings = target.Style().inTextSettings;
    // The in-text settings go to two places, the style's own settings and the legacy format. The
    // legacy fields are filled from the copy made here, so this assignment must come first for the
    // two to agree.
    settings = citation.inText;
    settings.reserved = InTextCitationSettings().reserved; // the sibling's second value stays
    legacy.leftDelimiter = settings.leftDelimiter;
    legacy.rightDelimiter = settings.rightDelimiter;
    legacy.citationSeparator = settings.citationSeparator;
    legacy.useNumberRanges = settings.useNumberRanges;
    legacy.rangeSeparator = settings.rangeSeparator;
    legacy.citationSortOrder = settings.citationOrder;

    target.StoreLegacyCitationFormat(legacy);
}

void VKStyleConverter::ConvertEntryFormats(const CVKOutputStyleDoc& source, COutputStyleDoc& target)
{
    constexpr int kSharedType = 26; // maps to 15 like type 8, which wins
    // Type 0 is left out: its target is "<Default>", which the generic type's branch fills from
    // the source's default format.
    for (int type = 1; type < VKFieldMap::kTypeCount; ++type) {
        if (type == kSharedType) {
            const auto shared = static_cast<std::uint16_t>(m_map.MapType(type));
            // Types run upwards, so type 8 has had its turn by now. Type 26 fills 15 only when the
            // source had no format for type 8.
            if (!target.HasEntryFormat(shared))
                ConvertEntryFormat(source, static_cast<std::uint16_t>(type), target, shared);
        } else if (type == VKFieldMap::kGenericType) {
            // The source's default format is stored twice, under the generic row's target type and
            // as the target's default.
            ConvertEntryFormat(source, kDefaultReferenceType, target,
                               static_cast<std::uint16_t>(m_map.MapType(type)));
            ConvertEntryFormat(source, kDefaultReferenceType, target, kDefaultReferenceType);
        } else {
            ConvertEntryFormat(source, static_cast<std::uint16_t>(type), target,
                               static_cast<std::uint16_t>(m_map.MapType(type)));
        }
    }
    // Types 2 and 1 were already converted to 23 and 3 in the loop. These calls give a second copy
    // to 1 and 24, which no row of the map has as its target.
    ConvertEntryFormat(source, 2, target, 1);
    ConvertEntryFormat(source, 1, target, 24);
}

void VKStyleConverter::ConvertEntryFormat(const CVKOutputStyleDoc& source, std::uint16_t sourceType,
                                          COutputStyleDoc& target, std::uint16_t targetType)
{
    if (!source.HasTypeFormat(sourceType))
        return;
    // The default type 0xFFFF is no row number, so its fields are looked up in row 33.
    const int row = sourceType == kDefaultReferenceType ? VKFieldMap::kGenericType : sourceType;
    VKEntryFormat sibling;
    // The answer is ignored on purpose of use: a damaged format is converted as far as it was
    // read, and the source's DamagedTypes names it afterwards.
    source.LoadTypeFormat(sourceType, sibling);
    BibliographyEntryFormat format;
    format.templateText = sibling.templateText;
    RewriteTemplateTokens(format.templateText, row);
    CopyFieldPages(sibling.pages, format);
    CopyMappedPages(m_map, row, sibling.authors, sibling.pages, format);
    target.StoreEntryFormat(targetType, format);
}

void VKStyleConverter::RewriteTemplateTokens(CStyledString& text, int row) const
{
    TemplateTokenTable stored;
    stored.BuildStoredTable();
    const std::vector<FoundToken> tokens = ParseVKTemplate(text.GetText());
    // Runs from last to first because a replacement may differ in length from the four characters
    // it replaces. With tokens at 0 and 4, growing the first by two would move the second to 6 and
    // make its recorded start wrong.
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        std::string replacement;
        int slot = -1;
        if (token->isSpecial) {
            for (const SpecialToken& special : kSpecials) {
                if (special.byte == token->code)
                    slot = special.slot;
            }
        } else if (token->code == kRecordIdIndex) {
            // Index 2 has -1 in each row of the map, so without this branch the record ID would
            // end up as an unmapped marker.
            slot = 0;
        } else {
            int field = m_map.MapField(row, token->code);
            // In row 1, index 13 has -1 and takes 9 from the generic row. Index 18 has none in
            // either, so slot stays -1 and the marker with "#18" is written.
            if (VKFieldMap::IsNoField(field))
                field = m_map.MapField(VKFieldMap::kGenericType, token->code);
            if (!VKFieldMap::IsNoField(field) && field >= 0 &&
                field < TemplateTokenTable::kSlotCount)
                slot = field;
        }
        if (slot >= 0) {
            replacement = stored.Slot(slot);
        } else {
            replacement = "***UNMAPPED VELMRK FIELD #" + std::to_string(token->code) + "***";
        }
        text.ReplaceRange(token->start, token->start + 4, replacement.data(),
                          static_cast<int>(replacement.size()));
    }
}

} // namespace qx
