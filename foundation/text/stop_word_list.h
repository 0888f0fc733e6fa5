// A list of words skipped when building terms (the author and generic stop lists) and by
// the formatter. Built from a text of words separated by line feeds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

class CArchive;

class StopWordList {
public:
    // No words.
    StopWordList() = default;
    // Each line of `text`, in order, becomes one word (empty lines included), so an empty
    // text gives one empty word. A null text gives no words.
    explicit StopWordList(const char* text);
    explicit StopWordList(std::string_view text);

    std::size_t GetSize() const { return m_words.size(); }
    const std::string& operator[](std::size_t i) const { return m_words[i]; }
    const std::vector<std::string>& Words() const { return m_words; }
    std::vector<std::string>& Words() { return m_words; }
    void Add(std::string word) { m_words.push_back(std::move(word)); }

    // Index of the word equal to text[0, length) without case, -1 when none.
    int Find(const char* text, std::size_t length) const;

    bool operator==(const StopWordList&) const = default;

    // The framework's string array form: a count (CArchive::WriteCount), then each word in
    // the string form. A damaged count or word throws CArchiveException; the list is then
    // left as it was.
    void Serialize(CArchive& ar);

private:
    std::vector<std::string> m_words;
};

} // namespace qx
