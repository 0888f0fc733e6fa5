#include "database/index/term_index.h"

#include "database/index/record_set_tree.h"

namespace qx {
namespace {

std::initializer_list<uint8_t> FieldsOf(TermIndexKind kind)
{
    switch (kind) {
    case TermIndexKind::Author:
        return kAuthorIndexFields;
    case TermIndexKind::Journal:
        return kJournalIndexFields;
    case TermIndexKind::Title:
        return kTitleIndexFields;
    case TermIndexKind::Keyword:
        break;
    }
    return kKeywordIndexFields;
}

TermExtractor ExtractorOf(TermIndexKind kind)
{
    switch (kind) {
    case TermIndexKind::Author:
        return ExtractAuthorTerm;
    case TermIndexKind::Journal:
    case TermIndexKind::Title:
        return ExtractWholeFieldTerm;
    case TermIndexKind::Keyword:
        break;
    }
    return ExtractKeywordTerm;
}

} // namespace

TermIndex::TermIndex(TermIndexKind kind, const TermKeyContext& context)
    : TermIndex(FieldsOf(kind), ExtractorOf(kind), context)
{
}

TermIndex::TermIndex(std::initializer_list<uint8_t> fields, TermExtractor extractor,
                     const TermKeyContext& context)
    : FieldIndex(fields), m_extractor(extractor), m_context(context)
{
}

std::string TermIndex::TermKeyOf(const CStyledString& text) const
{
    std::string first;
    ForEachTermKey(m_extractor, m_context, text, [&](const std::string& key, int) {
        if (first.empty())
            first = key;
    });
    return first;
}

void TermIndex::AddFieldText(int32_t number, const CStyledString& field)
{
    ForEachTerm(m_extractor, m_context, field, m_buffers,
                [&](const std::string& key, const CStyledString& term, int) {
                    m_sets.Add(key, number, &term);
                });
}

void TermIndex::RemoveFieldText(int32_t number, const CStyledString& field)
{
    ForEachTermKey(m_extractor, m_context, field,
                   [&](const std::string& key, int) { m_sets.Remove(key, number); });
}

} // namespace qx
