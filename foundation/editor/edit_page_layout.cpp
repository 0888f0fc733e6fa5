/*
 * Converts page margins between twips and rounded thousandths of an inch, and records where each
 * page of a print job begins. Begin seeds page 1, PrintPage runs the caller's formatting callback
 * and either appends the next start or fixes the last page, and PaginateTo repeats that until the
 * wanted page is known or the text ends.
 */
#include "foundation/editor/edit_page_layout.h"

namespace qx {

KxPageMargins& DefaultPageMargins()
{
    static KxPageMargins margins;
    return margins;
}

int RoundToTens(int thousandths)
{
    const int remainder = thousandths % 10;
    // The remainder takes the sign of the dividend, so negative values need the second branch.
    if (remainder >= 5)
        return thousandths - remainder + 10;
    if (remainder <= -5)
        return thousandths - remainder - 10;
    return thousandths - remainder;
}

int TwipsToThousandths(int twips)
{
    // The product is formed in 64 bits and the division drops its fraction before rounding: 1000
    // twips give 694, then 690.
    return RoundToTens(static_cast<int>(static_cast<long long>(twips) * 1000 / 1440));
}

int ThousandthsToTwips(int thousandths)
{
    return static_cast<int>(static_cast<long long>(RoundToTens(thousandths)) * 1440 / 1000);
}

void KxPageStarts::Begin(int textLength)
{
    m_starts.assign(1, 0);
    m_textLength = textLength;
    m_maxPage = kUnknownMaxPage;
}

void KxPageStarts::PrintPage(int page, const FormatPage& format)
{
    const int first = GetPageStart(page);
    if (first < 0)
        return;
    const int next = format(first);
    if (next >= m_textLength || next <= first) {
        m_maxPage = page;
        // A page re-measured after the end was found keeps no starts beyond it.
        m_starts.resize(static_cast<size_t>(page));
        return;
    }
    // Only the newest known page adds a start, so drawing a page that was already measured makes
    // no duplicate entry.
    if (page == GetKnownPageCount())
        m_starts.push_back(next);
}

bool KxPageStarts::PaginateTo(int page, const FormatPage& measure)
{
    while (GetKnownPageCount() < page && GetKnownPageCount() < m_maxPage) {
        const int known = GetKnownPageCount();
        PrintPage(known, measure);
        if (GetKnownPageCount() == known)
            break;
    }
    return page >= 1 && page <= GetKnownPageCount() && page <= m_maxPage;
}

int KxPageStarts::GetPageStart(int page) const
{
    if (page < 1 || page > GetKnownPageCount())
        return -1;
    return m_starts[static_cast<size_t>(page - 1)];
}

void KxPageStarts::End()
{
    m_starts.clear();
    m_maxPage = kUnknownMaxPage;
}

} // namespace qx
