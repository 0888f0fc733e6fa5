/*
 * Hands the text of a font box to the command it runs, and turns such text into a face or a point
 * size. A scope object publishes its own string through a file-level pointer, which handlers read
 * with ChosenFontBoxText.
 */
#include "foundation/views/font_boxes.h"

#include <charconv>

#include "foundation/window/font_settings.h"

namespace qx {
namespace {

// Points into the innermost living scope, so it must not be kept beyond that scope; null outside
// any.
const std::string* g_chosen = nullptr;

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

// Saves the outer pointer before replacing it, so nested scopes must end in reverse order.
FontBoxChoiceScope::FontBoxChoiceScope(std::string text)
    : m_text(std::move(text)), m_outer(g_chosen)
{
    g_chosen = &m_text;
}

FontBoxChoiceScope::~FontBoxChoiceScope()
{
    g_chosen = m_outer;
}

const std::string* ChosenFontBoxText()
{
    return g_chosen;
}

std::optional<std::string> FontBoxFace(std::string_view text)
{
    const std::string_view face = Trimmed(text);
    if (face.empty())
        return std::nullopt;
    return std::string(face.substr(0, kMaxFaceName));
}

std::optional<int> FontBoxPointSize(std::string_view text)
{
    const std::string_view digits = Trimmed(text);
    int points = 0;
    // from_chars stops at the first character that is no digit: "12pt" reads 12 but ends at "p",
    // so the end test refuses it. A leading "+" is refused too.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), points);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        points < kMinBoxPointSize || points > kMaxBoxPointSize)
        return std::nullopt;
    return points;
}

std::string FontBoxSizeText(std::optional<int> points)
{
    return points ? std::to_string(*points) : std::string();
}

} // namespace qx
