// Page layout of the editor's printing, without a device: the page margins in twips and the
// thousandths of an inch that Page Setup shows, the process-wide default margins every new
// editor starts from, and the page starts a print job finds as it goes.
//
// Pages are laid out by the control's own formatting (a FormatPage callable: render or measure
// from a first character and answer the first character that did not fit). A job knows page 1
// from the start; each page printed or measured adds the next page's start until the text ends.
#pragma once

#include <functional>
#include <vector>

namespace qx {

// Left, top, right and bottom margins in twips.
struct KxPageMargins {
    int left = 720;
    int top = 720;
    int right = 720;
    int bottom = 720;
    bool operator==(const KxPageMargins&) const = default;
};

// The margins a new editor control copies (half an inch each until Page Setup changes them).
KxPageMargins& DefaultPageMargins();

// The nearest multiple of 10, halves away from zero (15 -> 20, -15 -> -20, 14 -> 10).
int RoundToTens(int thousandths);
// A margin in twips as Page Setup shows it: thousandths of an inch, rounded (720 -> 500).
int TwipsToThousandths(int twips);
// A margin typed in Page Setup, rounded, in twips (1234 -> 1230 -> 1771).
int ThousandthsToTwips(int thousandths);

// The letter-size page the layout falls back on, in twips.
inline constexpr int kLetterWidthTwips = 12240;
inline constexpr int kLetterHeightTwips = 15840;

// The page starts of one print job.
class KxPageStarts {
public:
    // Renders (or measures) a page from `first` to the end of the text and answers the first
    // character that did not fit.
    using FormatPage = std::function<int(int first)>;
    static constexpr int kUnknownMaxPage = 9999;

    // A new job over a text of `textLength` characters: page 1 starts at character 0.
    void Begin(int textLength);
    // Prints (or measures) page `page`, whose start must be known. The page that reaches the end
    // of the text becomes the last page; a page that leaves text over gives the next page its
    // start. A page that takes no character at all (nothing fits) ends the job there, so a job
    // never runs on without end.
    void PrintPage(int page, const FormatPage& format);
    // Measures the pages before `page` whose starts are not known yet; true when `page` exists.
    bool PaginateTo(int page, const FormatPage& measure);
    // The first character of `page`; -1 when not known.
    int GetPageStart(int page) const;
    int GetKnownPageCount() const { return static_cast<int>(m_starts.size()); }
    // The last page, or kUnknownMaxPage while the end of the text was not reached.
    int GetMaxPage() const { return m_maxPage; }
    void End();

private:
    std::vector<int> m_starts;
    int m_textLength = 0;
    int m_maxPage = kUnknownMaxPage;
};

} // namespace qx
