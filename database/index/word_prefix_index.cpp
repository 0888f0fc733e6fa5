/*
 * Files records under the short folded prefixes of their words and answers a search text by
 * intersecting the sets of its words' prefixes. Whole records go through MakePrefixes, which packs
 * each distinct prefix into a number, and single fields go to m_sets directly. Adding, removing
 * and searching all cut words with the same extractor and context, so a search asks for the very
 * keys that were filed. Changes and exact reads go through m_sets, while prefix scans read m_tree.
 */
#include "database/index/word_prefix_index.h"

#include <algorithm>

#include "database/collation/language_sort.h"
#include "database/index/record_set_tree.h"
#include "database/index/term_index.h"
#include "database/record.h"

namespace qx {
namespace {

// ExtractWordPrefix reads neither the collation nor the stop lists.
const TermKeyContext& PrefixContext()
{
    // Built on the first call and kept. Initialization of local statics is thread-safe, which
    // MakePrefixes needs as it may run on any thread.
    static const CLanguageSort collation;
    static const StopWordList none;
    static const TermKeyContext context{collation, none, none};
    return context;
}

// A prefix has at most four bytes and no NUL: it packs into one number and back.
uint32_t PackPrefix(const std::string& prefix)
{
    // The first byte goes lowest: "BIO" becomes 0x4F4942, and UnpackPrefix, taking the low byte
    // first, gives B, I, O again. It stops at zero, which is why a NUL can't be carried.
    uint32_t packed = 0;
    for (size_t i = 0; i < prefix.size() && i < kWordPrefixLength; ++i)
        packed |= uint32_t{static_cast<uint8_t>(prefix[i])} << (8 * i);
    return packed;
}

void UnpackPrefix(uint32_t packed, std::string& prefix)
{
    prefix.clear();
    for (; packed != 0; packed >>= 8)
        prefix += static_cast<char>(packed & 0xFF);
}

} // namespace

WordPrefixIndex::WordPrefixIndex() : FieldIndex(kWordIndexFields) {}

void WordPrefixIndex::AddRecord(const DBRecord& record)
{
    MakePrefixes(record, m_recordPrefixes);
    AddRecordPrefixes(record.GetRecordNumber(), m_recordPrefixes);
}

void WordPrefixIndex::MakePrefixes(const DBRecord& record, std::vector<uint32_t>& prefixes) const
{
    // A title's frequent word or an author's name met again adds nothing to a set that has
    // the record already; about one prefix in eight repeats within a record.
    prefixes.clear();
    for (uint8_t field : GetFields()) {
        const CStyledString& text = record.GetField(field);
        if (text.IsEmpty())
            continue;
        ForEachTermKey(
            ExtractWordPrefix, PrefixContext(), text, [&](const std::string& prefix, int) {
                const uint32_t packed = PackPrefix(prefix);
                if (std::find(prefixes.begin(), prefixes.end(), packed) == prefixes.end())
                    prefixes.push_back(packed);
            });
    }
}

void WordPrefixIndex::AddRecordPrefixes(int32_t number, const std::vector<uint32_t>& prefixes)
{
    std::string prefix;
    for (uint32_t packed : prefixes) {
        UnpackPrefix(packed, prefix);
        m_sets.Add(prefix, number);
    }
}

// The prefixes are made anew from the record, so it must still hold the text it was filed with;
// otherwise its number stays in sets of the old words.
void WordPrefixIndex::RemoveRecordPrefixes(const DBRecord& record)
{
    MakePrefixes(record, m_recordPrefixes);
    std::string prefix;
    for (uint32_t packed : m_recordPrefixes) {
        UnpackPrefix(packed, prefix);
        m_sets.Remove(prefix, record.GetRecordNumber());
    }
}

void WordPrefixIndex::AddFieldText(int32_t number, const CStyledString& field)
{
    ForEachTermKey(ExtractWordPrefix, PrefixContext(), field,
                   [&](const std::string& prefix, int) { m_sets.Add(prefix, number); });
}

void WordPrefixIndex::RemoveFieldText(int32_t number, const CStyledString& field)
{
    ForEachTermKey(ExtractWordPrefix, PrefixContext(), field,
                   [&](const std::string& prefix, int) { m_sets.Remove(prefix, number); });
}

void WordPrefixIndex::FindWords(const std::string& text, const RecordSet& allRecords,
                                RecordSet& result)
{
    Find(text, false, allRecords, result);
}

void WordPrefixIndex::FindWordsTruncated(const std::string& text, const RecordSet& allRecords,
                                         RecordSet& result, size_t workerLeaves)
{
    Find(text, true, allRecords, result, workerLeaves);
}

void WordPrefixIndex::Find(const std::string& text, bool truncated, const RecordSet& allRecords,
                           RecordSet& result, size_t workerLeaves)
{
    // Starting from all records lets each word only narrow the result, and a text without words
    // leaves it whole.
    result = allRecords;
    const CStyledString typed(text);
    ForEachTermKey(ExtractWordPrefix, PrefixContext(), typed,
                   [&](const std::string& prefix, int end) {
                       RecordSet found;
                       // Only a word that reaches the end of the text is open-ended: in "cell bio"
                       // CELL is read exactly and BIO as a beginning, but with a space after "bio"
                       // both are exact.
                       if (truncated && end >= typed.GetLength()) {
                           // The scan below reads the tree itself, so changes still held in m_sets
                           // must be written first.
                           m_sets.WritePending();
                           RecordSetsWithPrefix(m_tree, prefix, found, workerLeaves);
                       } else {
                           found = m_sets.Read(prefix);
                       }
                       result.IntersectWith(found);
                   });
}

} // namespace qx
