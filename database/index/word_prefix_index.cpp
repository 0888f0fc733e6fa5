#include "database/index/word_prefix_index.h"

#include "database/collation/language_sort.h"
#include "database/index/record_set_tree.h"
#include "database/index/term_index.h"

namespace qx {
namespace {

// ExtractWordPrefix reads neither the collation nor the stop lists.
const TermKeyContext& PrefixContext()
{
    static const CLanguageSort collation;
    static const StopWordList none;
    static const TermKeyContext context{collation, none, none};
    return context;
}

} // namespace

WordPrefixIndex::WordPrefixIndex() : FieldIndex(kWordIndexFields) {}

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
                                         RecordSet& result)
{
    Find(text, true, allRecords, result);
}

void WordPrefixIndex::Find(const std::string& text, bool truncated, const RecordSet& allRecords,
                           RecordSet& result)
{
    result = allRecords;
    const CStyledString typed(text);
    ForEachTermKey(ExtractWordPrefix, PrefixContext(), typed,
                   [&](const std::string& prefix, int end) {
                       RecordSet found;
                       if (truncated && end >= typed.GetLength()) {
                           m_sets.WritePending();
                           RecordSetsWithPrefix(m_tree, prefix, found);
                       } else {
                           found = m_sets.Read(prefix);
                       }
                       result.IntersectWith(found);
                   });
}

} // namespace qx
