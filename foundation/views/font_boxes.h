// The main toolbar's font name and size boxes (commands ID_FONT_NAME and ID_FONT_SIZE). Choosing an
// item, or typing and pressing Enter, runs the box's command through the active view; the handler
// reads the box's text with ChosenFontBoxText. Update handlers say what the boxes show by setting
// the command's text: the selection's face, or its point size as a number, empty when mixed.
// A box nobody updates is greyed and shows the record editor's font.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Sizes a box or a typed size may give, as the Font sheet allows.
inline constexpr int kMinBoxPointSize = 1;
inline constexpr int kMaxBoxPointSize = 1638;

// Makes `text` (stored text) the chosen box text while it lives; scopes nest.
class FontBoxChoiceScope {
public:
    explicit FontBoxChoiceScope(std::string text);
    ~FontBoxChoiceScope();
    FontBoxChoiceScope(const FontBoxChoiceScope&) = delete;
    FontBoxChoiceScope& operator=(const FontBoxChoiceScope&) = delete;

private:
    std::string m_text;
    const std::string* m_outer;
};

// The text of the box whose command is running; null when the command came from elsewhere
// (a key or a script), which then changes nothing.
const std::string* ChosenFontBoxText();

// A face from a box: blanks around it dropped, cut to 31 bytes; nothing for an empty text.
std::optional<std::string> FontBoxFace(std::string_view text);
// A size from a box: a whole decimal number of points from 1 to 1638, blanks around it
// allowed; nothing for anything else ("", "12pt", "0", "-3", "99999").
std::optional<int> FontBoxPointSize(std::string_view text);
// What the size box shows: the number, or empty for a mixed (absent) size.
std::string FontBoxSizeText(std::optional<int> points);

} // namespace qx
