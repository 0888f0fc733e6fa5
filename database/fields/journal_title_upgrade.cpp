/*
 * Moves journal titles between fields in records and rewrites the workform definitions to match.
 * The two halves meet in the remap map: collecting fills it with choice 0, loading overlays the
 * remembered choices, and the edited map then drives the saving of choices, the definition rewrite
 * and the per-record moves. Collecting resets entries to 0, so it has to run before loading. A
 * definition that cannot be rewritten does not change the map, so its records still move.
 */
#include "database/fields/journal_title_upgrade.h"

#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "foundation/messages/messages.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_journal_titles.h"

namespace qx {

namespace {

constexpr int kOldJournalField = 9;
constexpr int kJournalField = 10;
// Ids that earlier versions gave workforms of their own; never offered.
constexpr int16_t kReservedRemapIds[] = {17762, 21426};
constexpr int16_t kLastBuiltInId = 25;

// Goes through uint16_t so that a negative id gets an unsigned name: -1 becomes "65535".
std::string ValueName(int16_t id)
{
    return std::to_string(static_cast<uint16_t>(id));
}

// Appends field `from` to field `to` (runs kept, merged at the seam) and empties `from`.
void AppendField(DBRecord& record, int from, int to)
{
    // With nothing to move, neither field is written, so the target keeps its text and runs as
    // they are.
    if (record.GetField(from).IsEmpty())
        return;
    CStyledString joined = record.GetField(to);
    joined += record.GetField(from);
    record.SetField(to, joined);
    record.SetField(from, CStyledString());
}

} // namespace

void MoveJournalTitleFields(DBRecord& record, const WorkformRemapMap* map,
                            const WorkformList& workforms)
{
    const int16_t id = record.GetWorkform();
    // Field 10 has to be vacated before field 9 is appended to it below. In the reverse order the
    // title from field 9 would be carried along to the first move's target.
    if (workforms.NeedsField10Move(id))
        AppendField(record, kJournalField, workforms.GetField10MoveTarget(id));
    bool chosen = false;
    if (map) {
        // Looked up with find because the map is const and may lack this id; a missing id counts
        // as not chosen, as does a null map.
        const auto it = map->find(id);
        chosen = it != map->end() && it->second != 0;
    }
    if (workforms.NeedsField9To10Move(id) || chosen)
        AppendField(record, kOldJournalField, kJournalField);
}

void CollectWorkformRemap(WorkformRemapMap& map, const WorkformList& workforms)
{
    for (int i = 0; i < workforms.GetCount(); ++i) {
        const int16_t id = workforms.GetIdAt(i);
        // Negative ids pass this test, so they count as user-defined.
        if ((id >= 0 && id <= kLastBuiltInId) || id == kReservedRemapIds[0] ||
            id == kReservedRemapIds[1])
            continue;
        // The remembered choice is tested by itself because a workform rewritten earlier already
        // uses field 10 and would fail the field test, though records from another old database
        // may still hold their title in field 9.
        if (IsWorkformRemapChosen(id) != 0 || (workforms.IsFieldUsed(id, kOldJournalField) &&
                                               !workforms.IsFieldUsed(id, kJournalField)))
            map[id] = 0;
    }
}

int32_t IsWorkformRemapChosen(int16_t id)
{
    return GetProfileInt(kWorkformRemapSection, ValueName(id), 0);
}

void LoadWorkformRemapChoices(WorkformRemapMap& map)
{
    for (auto& [id, choice] : map)
        choice = IsWorkformRemapChosen(id);
}

void SaveWorkformRemapChoices(const WorkformRemapMap& map)
{
    // Zeros are written too, so clearing a choice replaces a 1 remembered earlier.
    for (const auto& [id, choice] : map)
        WriteProfileInt(kWorkformRemapSection, ValueName(id), choice);
}

std::vector<std::string> RemapWorkformDefinitions(const WorkformRemapMap& map,
                                                  WorkformList& workforms)
{
    std::vector<std::string> notUpdated;
    for (const auto& [id, choice] : map) {
        if (choice == 0)
            continue;
        const WorkformDefinition* definition = workforms.FindById(id);
        if (definition->GetId() == kDefaultWorkformId || definition->IsFieldUsed(kJournalField) ||
            definition->GetFilePath().empty())
            continue;
        // Name and path are copied because saving updates the workform list that the definition
        // came from, and both are still needed then.
        const std::string name = definition->GetName();
        const std::filesystem::path path = definition->GetFilePath();
        CWorkformDoc* doc = WorkformOpenerSlot().Get()(path);
        if (!doc) {
            notUpdated.push_back(name);
            continue;
        }
        DocumentRef hold(doc);
        // Labels are indexed from 0 but the field set takes field numbers: the label at index 8 is
        // copied to index 9, while fields 9 and 10 are switched by number.
        doc->m_labels[kJournalField - 1] = doc->m_labels[kOldJournalField - 1];
        doc->m_fieldSet.Set(kOldJournalField, false);
        doc->m_fieldSet.Set(kJournalField);
        if (!doc->DoSave(path))
            notUpdated.push_back(name);
    }
    return notUpdated;
}

void ReportWorkformsNotUpdated(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    tell(LoadMessageText(IDS_WORKFORMS_NOT_UPDATED, {StoredArg(list)}), MB_ICONWARNING);
}

} // namespace qx
