// The value types that describe formatting on its way out of the formatter: one character
// format (FontDescriptor), one paragraph format (ParagraphFormat) and the document's page
// setup (PageFormat). Every output sink carries one of each as its current state. Lengths are
// twips (1/1440 inch), sizes points. None of them is archived; they live in memory and are
// filled from the stored layouts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// Style bits of a sink's character format. Superscript wins when both it and subscript are set.
namespace SinkStyle {
inline constexpr std::uint32_t kBold = 0x01;
inline constexpr std::uint32_t kItalic = 0x02;
inline constexpr std::uint32_t kUnderline = 0x04;
inline constexpr std::uint32_t kSuperscript = 0x20;
inline constexpr std::uint32_t kSubscript = 0x40;
} // namespace SinkStyle

// One character format: face, style bits, point size and Windows character set.
struct FontDescriptor {
    // Faces hold at most this many bytes; longer names are cut (text is single-byte, so any
    // cut lands on a character boundary).
    static constexpr std::size_t kMaxFaceLength = 31;

    FontDescriptor() = default;
    FontDescriptor(std::string_view face, std::uint32_t style, std::int32_t pointSize,
                   std::uint32_t charset);

    void SetFace(std::string_view face);
    const std::string& Face() const { return m_face; }

    // True when the faces differ without regard to case, or style, size or charset differ.
    bool Differs(const FontDescriptor& other) const;

    bool IsSuperscript() const { return (style & SinkStyle::kSuperscript) != 0; }
    // Subscript only counts when superscript is not also set.
    bool IsSubscript() const { return !IsSuperscript() && (style & SinkStyle::kSubscript) != 0; }
    // The charset's low byte, the only part that is used.
    std::uint8_t CharsetByte() const { return static_cast<std::uint8_t>(charset & 0xFF); }

    std::uint32_t style = 0;
    std::int32_t pointSize = 0;
    std::uint32_t charset = 0;

private:
    std::string m_face;
};

// "Times New Roman", plain, 12 points, charset 0: the initial format of sinks and pages.
FontDescriptor DefaultFontDescriptor();

// True when two faces are equal without regard to ASCII letter case (font names are matched
// the same way whatever the process locale).
bool FaceNamesEqual(std::string_view a, std::string_view b);

enum class TabKind : std::int32_t { kLeft = 0, kCentred = 1, kRight = 2, kDecimal = 3 };

struct TabStop {
    std::int32_t position = 0; // twips from the page's left margin
    std::int32_t kind = 0;     // a TabKind value
};

// Indents, alignment, spacing and tab stops of one paragraph; all zero when made.
struct ParagraphFormat {
    static constexpr int kMaxTabStops = 20;

    // Appends a tab stop; ignored when all 20 are in use.
    void AddTabStop(std::int32_t position, std::int32_t kind);
    // True when any of the six values, the tab count, or any tab stop in use differs.
    bool Differs(const ParagraphFormat& other) const;
    // The tab count bounded to 0..20, for walking `tabs`.
    int UsedTabCount() const;

    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0; // relative to the left indent
    std::int32_t alignment = 0;   // 0 left, 1 centred, 2 right, 3 justified
    std::int32_t lineSpacing = 0; // 0 single, 1 one and a half, 2 double
    // 0 none, 1 to 3 extra space after the last line; negative ends the printed page after the
    // paragraph. Writers treat any other value as none (the layout's page-break code reaches
    // the sink as 0: the formatter writes the form feed itself).
    std::int32_t spaceAfter = 0;
    std::int32_t tabCount = 0;
    std::array<TabStop, kMaxTabStops> tabs{};
};

// The one space-after rule of every sink: the extra space below a paragraph in half line
// heights, 0, 2, 3 or 4 (none, one, one and a half, two lines) for the codes 0 to 3; 0 for the
// page-break code 4 (the formatter writes the form feed itself) and for any other value.
constexpr std::int32_t SpaceAfterHalfLines(std::int32_t code)
{
    constexpr std::int32_t kHalfLines[] = {0, 2, 3, 4};
    return code >= 0 && code <= 3 ? kHalfLines[code] : 0;
}

// Paragraph alignment codes.
inline constexpr std::int32_t kAlignLeft = 0;
inline constexpr std::int32_t kAlignCentred = 1;
inline constexpr std::int32_t kAlignRight = 2;
inline constexpr std::int32_t kAlignJustified = 3;

// Margins, page numbers and the document defaults of one output.
struct PageFormat {
    PageFormat();

    std::int32_t leftMargin = 1800;
    std::int32_t topMargin = 1440;
    std::int32_t rightMargin = 1800;
    std::int32_t bottomMargin = 1440;
    std::int32_t pageNumbers = 0; // flag: print page numbers
    std::int32_t firstPageNumber = 1;
    std::int32_t notOnFirstPage = 0; // flag: no number on the first page
    std::int32_t position = 0;       // 0 in the header, 1 in the footer
    std::int32_t alignment = 1;      // 0 left, 1 centred, 2 right
    FontDescriptor defaultFont;      // also the page-number font
    ParagraphFormat defaultParagraph;
};

inline constexpr std::int32_t kPageNumberInHeader = 0;
inline constexpr std::int32_t kPageNumberInFooter = 1;

} // namespace qx
