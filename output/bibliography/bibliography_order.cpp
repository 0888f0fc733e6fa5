#include "output/bibliography/bibliography_order.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/index/key_field_kinds.h"
#include "database/index/sort_key_parts.h"
#include "database/index/temp_file_sorted_record_list.h"
#include "database/record.h"
#include "database/record_pass_support.h"
#include "foundation/tasks/progress.h"
#include "output/citations/reference_list_names.h"
#include "resources/strings_foundation.h"

namespace qx {

namespace {

bool IsAuthorKey(uint8_t code)
{
    return code == kSortKeyAuthor || code == kSortKeyAuthorTitle || IsAuthorKeyField(code);
}

// The item parts of a record in the order `spec`, as the database's sort index builds them
// but with author keys as the record's entry begins.
class EntryOrderKeys {
public:
    EntryOrderKeys(DBDocument& document, const SortSpec& spec, const COutputStyleDoc* style)
        : m_database(document.GetDatabase()),
          m_spec(spec), m_context{m_database.GetLanguageSort(),    m_database.GetAuthorStopList(),
                                  m_database.GetGenericStopList(), spec.firstAuthorOnly != 0,
                                  spec.lastNameOnly != 0,          spec.yearOnly != 0}
    {
        if (style)
            m_forms.emplace(*style);
    }

    std::string MakeParts(const DBRecord& record)
    {
        std::string parts;
        size_t room = kSortItemPartRoom;
        const int count = std::clamp(m_spec.keyCount, 0, kMaxSortKeys);
        for (int i = 0; i < count && room > 1; ++i) {
            std::string part = MakePart(record, m_spec.keys[static_cast<size_t>(i)].keyCode, room);
            part.resize(std::min(part.size(), room - 1));
            parts += part;
            parts += '\0';
            room -= part.size() + 1;
        }
        return parts;
    }

private:
    std::string MakePart(const DBRecord& record, uint8_t code, size_t room)
    {
        const int field = ResolveRecordField(record, code);
        if (!IsAuthorKeyField(field)) {
            const char* name = field == kSortKeyWorkform
                                   ? m_database.GetWorkforms().GetName(record.GetWorkform())
                                   : nullptr;
            return MakeRecordSortPart(record, field, room, m_context, name ? name : "");
        }
        const EntryAuthorForm* form = m_forms ? &m_forms->FormOf(record, field) : nullptr;
        // Only the entry's author has a stand-in: an author field asked for by itself (an
        // editor, say) that is empty stays empty.
        if (code == kSortKeyAuthor)
            return EntryAuthorSortPart(record, field, form, room, m_context);
        return PrintedAuthorSortPart(record.GetField(field), form, room, m_context);
    }

    DBDatabase& m_database;
    const SortSpec m_spec;
    SortKeyContext m_context;
    std::optional<EntryAuthorForms> m_forms;
};

// The records of the set in the order, sorted now into a temporary list of their own; null
// when Stop was pressed.
SortedRecordList* SortForRun(DBDocument& document, const RecordSet& records, const SortSpec& spec,
                             const COutputStyleDoc* style)
{
    const RecordPassHold hold(document);
    // No database: the list is nobody's to keep up to date.
    auto list = std::make_unique<TempFileSortedRecordList>(nullptr, records, spec);
    list->OpenTempFile();
    EntryOrderKeys keys(document, spec, style);
    const std::unique_ptr<ProgressReporter> progress =
        MakeProgress(0, records.Count(), IDS_SORTING_DATABASE);
    DBRecord record;
    record.m_bAutoDelete = false;
    int32_t done = 0;
    for (int32_t n = records.NextMember(-1); n >= 0; n = records.NextMember(n)) {
        if (!progress->UpdateProgress(done++))
            return nullptr;
        // Deleted since the set was chosen.
        if (!document.ContainsRecord(n))
            continue;
        document.ReadRecord(record, n);
        list->AddRecordParts(keys.MakeParts(record), n);
    }
    list->SetDeleteAtZero(true);
    return list.release();
}

} // namespace

bool OrdersByAuthor(const SortSpec& spec)
{
    const int count = std::clamp(spec.keyCount, 0, kMaxSortKeys);
    return std::any_of(spec.keys.begin(), spec.keys.begin() + count,
                       [](const SortSpecKey& key) { return IsAuthorKey(key.keyCode); });
}

BibliographyOrder PrepareBibliographyOrder(DBDocument& document, const RecordSet& records,
                                           unsigned order, const COutputStyleDoc* style)
{
    BibliographyOrder result;
    const SortSpec& spec = document.GetSortSpec(order);
    if (OrdersByAuthor(spec)) {
        result.sortedForRun = true;
        result.list.Reset(SortForRun(document, records, spec, style));
        return result;
    }
    // May build the database's index for the order (it has its own progress and Stop).
    if (document.Sorts().PrepareSortIndex(order, records))
        result.list.Reset(document.Sorts().GetSortIndex(order, records));
    return result;
}

} // namespace qx
