/*
 * Owns the workform definitions in one vector and searches it from the front for each look-up by
 * id or name. A search that finds nothing answers the shared "<Default>" definition rather than
 * null, so the queries by id can call straight through FindById. Add and Update look for the id
 * before storing, which keeps ids unique in the list; the document variants first build a
 * definition with MakeWorkformDefinition.
 */
#include "database/fields/workform_list.h"

#include <cstdio>

#include "database/fields/workform_doc.h"
#include "foundation/text/text_spans.h"

namespace qx {
namespace {

constexpr int kLetterCount = 20; // "A" to "T" name the built-in workforms 0-19
constexpr int16_t kFirstUserWorkformId = 26;
// Ids the journal title upgrade treats as its own, so never handed out.
constexpr int16_t kReservedWorkformIds[] = {17762, 21426};
constexpr std::size_t kMaxPickerLine = 255;
// The one workform whose journal title moves into the monographic author field.
constexpr int16_t kField10MoveWorkform = 8;
constexpr int kField10MoveTarget = 7;

} // namespace

WorkformList::WorkformList() : WorkformList(std::random_device{}()) {}

// The same seed gives the same sequence of draws, so new ids can be made repeatable.
WorkformList::WorkformList(uint32_t seed) : m_random(seed) {}

WorkformList::~WorkformList() = default;

int WorkformList::GetCount() const
{
    return static_cast<int>(m_definitions.size());
}

const WorkformDefinition* WorkformList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_definitions[index].get();
}

int16_t WorkformList::GetIdAt(int index) const
{
    const WorkformDefinition* definition = GetAt(index);
    return definition ? definition->GetId() : kDefaultWorkformId;
}

const char* WorkformList::GetNameAt(int index) const
{
    const WorkformDefinition* definition = GetAt(index);
    return definition ? definition->GetName() : "";
}

int WorkformList::GetNames(std::vector<std::string>& names) const
{
    for (const auto& definition : m_definitions)
        names.emplace_back(definition->GetName());
    return GetCount();
}

const WorkformDefinition* WorkformList::GetDefaultDefinition() const
{
    return &DefaultWorkformDefinition();
}

const WorkformDefinition* WorkformList::FindByName(std::string_view name) const
{
    // Add checks ids, not names, so two workforms may share a name; the one added earlier is
    // found.
    for (const auto& definition : m_definitions)
        if (EqualNoCase(definition->GetName(), name))
            return definition.get();
    return GetDefaultDefinition();
}

int WorkformList::IndexOfId(int16_t id) const
{
    // Reports a miss as -1, which Add, Update and NewWorkformId need because FindById hides it
    // behind "<Default>".
    for (int i = 0; i < GetCount(); ++i)
        if (m_definitions[i]->GetId() == id)
            return i;
    return -1;
}

const WorkformDefinition* WorkformList::FindById(int16_t id) const
{
    const int index = IndexOfId(id);
    return index >= 0 ? m_definitions[index].get() : GetDefaultDefinition();
}

const char* WorkformList::GetName(int16_t id) const
{
    return FindById(id)->GetName();
}

bool WorkformList::IsWorkformLetter(std::string_view text) const
{
    if (text.size() != 1)
        return false;
    const char c = text[0];
    return (c >= 'A' && c < 'A' + kLetterCount) || (c >= 'a' && c < 'a' + kLetterCount);
}

int16_t WorkformList::GetIdByNameOrLetter(std::string_view text) const
{
    // Letters are tried before names, so a workform named "B" is not found by name here: "b" gives
    // 1 whether or not the list holds id 1. "T" gives 19, while "U" goes on to the name search.
    if (IsWorkformLetter(text)) {
        const char c = text[0];
        return static_cast<int16_t>(c >= 'a' ? c - 'a' : c - 'A');
    }
    return FindByName(text)->GetId();
}

const char* WorkformList::GetFieldLabel(int16_t id, int n) const
{
    return FindById(id)->GetFieldLabel(n);
}

bool WorkformList::IsFieldUsed(int16_t id, int n) const
{
    return FindById(id)->IsFieldUsed(n);
}

bool WorkformList::Exists(int16_t id) const
{
    // A miss is recognised by the id -1 of "<Default>", so a listed definition must not carry that
    // id.
    return FindById(id)->GetId() != kDefaultWorkformId;
}

bool WorkformList::NeedsField9To10Move(int16_t id) const
{
    // An unknown id is answered by "<Default>", which uses all 45 fields; field 9 is then used and
    // the result is false.
    const WorkformDefinition* definition = FindById(id);
    return definition->IsFieldUsed(10) && !definition->IsFieldUsed(9);
}

bool WorkformList::NeedsField10Move(int16_t id) const
{
    // If workform 8 is not in the list, "<Default>" stands in; it uses field 11, so nothing moves.
    const WorkformDefinition* definition = FindById(id);
    return id == kField10MoveWorkform && definition->IsFieldUsed(7) && !definition->IsFieldUsed(11);
}

int WorkformList::GetField10MoveTarget(int16_t) const
{
    return kField10MoveTarget;
}

int16_t WorkformList::NewWorkformId()
{
    // Both bounds are included and 32767 is the largest int16_t, so the cast below loses nothing.
    std::uniform_int_distribution<int> draw(kFirstUserWorkformId, 32767);
    while (true) {
        const auto id = static_cast<int16_t>(draw(m_random));
        bool reserved = false;
        for (int16_t r : kReservedWorkformIds)
            reserved = reserved || id == r;
        if (reserved || IndexOfId(id) >= 0 || m_handedOut.count(id) != 0)
            continue;
        // Remembered at once, since the new workform joins the list only when it is saved. Ids
        // that open documents loaded from files are not known here; FreshWorkformId in
        // workform_doc.cpp checks those.
        m_handedOut.insert(id);
        return id;
    }
}

bool WorkformList::Add(std::unique_ptr<WorkformDefinition> definition)
{
    if (IndexOfId(definition->GetId()) >= 0)
        return false;
    m_definitions.push_back(std::move(definition));
    return true;
}

void WorkformList::Update(std::unique_ptr<WorkformDefinition> definition)
{
    const int index = IndexOfId(definition->GetId());
    // Destroys the old definition, and with it the name and label texts callers obtained from it.
    if (index >= 0)
        m_definitions[index] = std::move(definition);
    else
        m_definitions.push_back(std::move(definition));
}

bool WorkformList::AddFromDocument(CWorkformDoc& doc)
{
    // Takes the path the document has now. CWorkformDoc::SaveWorkform calls Update with its target
    // path instead, because the document receives its new path only after the save returns.
    return Add(MakeWorkformDefinition(doc, doc.GetPathName()));
}

void WorkformList::UpdateFromDocument(CWorkformDoc& doc)
{
    Update(MakeWorkformDefinition(doc, doc.GetPathName()));
}

WorkformList& TheWorkformList()
{
    static WorkformList list;
    return list;
}

std::vector<std::string> FieldPickerLines(const WorkformDefinitionBase& definition)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= kWorkformFieldCount; ++n) {
        char number[8];
        // "(07) " takes five characters and a NUL, which fits the 8 bytes.
        std::snprintf(number, sizeof number, "(%02d) ", n);
        std::string line = number;
        line += definition.GetFieldLabel(n);
        // The limit includes the five characters of the number, so at most 250 of the label
        // remain.
        if (line.size() > kMaxPickerLine)
            line.resize(kMaxPickerLine);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace qx
