/*
 * Splits line-feed separated text into a vector of words, stores and loads that vector, and
 * searches it without regard to case.
 */
#include "foundation/text/stop_word_list.h"

#include "foundation/text/text_spans.h"
#include "platform/archive.h"

namespace qx {

StopWordList::StopWordList(const char* text)
{
    // A string_view must not be made from a null pointer.
    if (text)
        *this = StopWordList(std::string_view(text));
}

StopWordList::StopWordList(std::string_view text)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) {
            // The rest after the last line feed is a word too: "a\n" gives "a" and "".
            m_words.emplace_back(text.substr(from));
            return;
        }
        m_words.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
}

void StopWordList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_words.size()));
        for (const std::string& word : m_words)
            ar << word;
        return;
    }
    const uint32_t count = ar.ReadCount();
    ar.RequireBytes(count); // every word takes at least its length byte
    // Words are read into a local vector, so an exception leaves m_words untouched.
    std::vector<std::string> words(count);
    for (std::string& word : words)
        ar >> word;
    m_words = std::move(words);
}

int StopWordList::Find(const char* text, std::size_t length) const
{
    return FindInStringArrayNoCase(text, length, m_words);
}

} // namespace qx
