/*
 * Holds the comparisons, limits and defaults behind the character, paragraph and page formats that
 * sinks carry. Comparison goes by what takes effect: faces match without regard to ASCII case, and
 * tab stops beyond the count in use are ignored. A new page format takes its font from the shared
 * default function.
 */
#include "output/styled_format.h"

namespace qx {

namespace {

// Works on single bytes and ignores the locale: anything outside A to Z, accented letters
// included, comes back unchanged.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool FaceNamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

FontDescriptor::FontDescriptor(std::string_view face, std::uint32_t style, std::int32_t pointSize,
                               std::uint32_t charset)
    : style(style), pointSize(pointSize), charset(charset)
{
    SetFace(face);
}

void FontDescriptor::SetFace(std::string_view face)
{
    // The stored form was a 32-byte zero-terminated buffer: stop at a zero byte and keep 31.
    face = face.substr(0, face.find('\0'));
    m_face.assign(face.substr(0, kMaxFaceLength));
}

bool FontDescriptor::Differs(const FontDescriptor& other) const
{
    return !FaceNamesEqual(m_face, other.m_face) || style != other.style ||
           pointSize != other.pointSize || charset != other.charset;
}

FontDescriptor DefaultFontDescriptor()
{
    return FontDescriptor("Times New Roman", 0, 12, 0);
}

void ParagraphFormat::AddTabStop(std::int32_t position, std::int32_t kind)
{
    // The count is a public field, so a negative value is refused too before it becomes an array
    // index.
    if (tabCount < 0 || tabCount >= kMaxTabStops)
        return;
    tabs[static_cast<std::size_t>(tabCount)] = TabStop{position, kind};
    ++tabCount;
}

bool ParagraphFormat::Differs(const ParagraphFormat& other) const
{
    if (leftIndent != other.leftIndent || rightIndent != other.rightIndent ||
        firstIndent != other.firstIndent || alignment != other.alignment ||
        lineSpacing != other.lineSpacing || spaceAfter != other.spaceAfter ||
        tabCount != other.tabCount) {
        return true;
    }
    // The counts are equal by now, so one bound serves both arrays; two counts of 25 compare the
    // 20 stops that exist.
    for (int i = 0; i < UsedTabCount(); ++i) {
        const TabStop& a = tabs[static_cast<std::size_t>(i)];
        const TabStop& b = other.tabs[static_cast<std::size_t>(i)];
        if (a.position != b.position || a.kind != b.kind)
            return true;
    }
    return false;
}

int ParagraphFormat::UsedTabCount() const
{
    return tabCount < 0 ? 0 : (tabCount > kMaxTabStops ? kMaxTabStops : tabCount);
}

PageFormat::PageFormat() : defaultFont(DefaultFontDescriptor()) {}

} // namespace qx
