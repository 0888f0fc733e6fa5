/*
 * Translates between the three ways a field token is known, its template code, its slot and its
 * stored byte, and builds the texts it is written with. kRoleSlots links the role codes to their
 * slot, byte and display text; a field needs no such entry, since its number serves for all three.
 * A table is filled by one of the Build functions, which also fixes whether letter case counts,
 * and MatchTemplateToken then searches its slots.
 */
#include "styles/templates/template_token_table.h"

#include <cstdio>
#include <stdexcept>

#include "foundation/text/char_tables.h"

namespace qx {
namespace {

// One role token seen from every side. The numbers of code and stored byte overlap: 250 (0xFA) is
// AuthorOrTitle as a template code but Date as a stored byte, so a role's value must not be cast
// from one to the other.
struct RoleSlot {
    int slot;
    TemplateCode code;
    StoredTokenByte stored;
    const char* display;
};

// Slots 46..50 in slot order; the record ID (slot 0) is listed apart.
constexpr RoleSlot kRoleSlots[] = {
    {46, TemplateCode::Author, StoredTokenByte::Author, "<Author>"},
    {47, TemplateCode::AuthorOrTitle, StoredTokenByte::AuthorOrTitle, "<Author-Title>"},
    {48, TemplateCode::Title, StoredTokenByte::Title, "<Title>"},
    {49, TemplateCode::CitationNumber, StoredTokenByte::CitationNumber, "<Citation Number>"},
    {50, TemplateCode::Date, StoredTokenByte::Date, "<Date>"},
};
constexpr const char* kRecordIdDisplay = "<Record ID>";
constexpr const char* kCitationNumberHiddenDisplay = "<Citation Number --->";

} // namespace

int TemplateTokenTable::SlotOfCode(TemplateCode code)
{
    if (code == TemplateCode::RecordId)
        return 0;
    if (auto field = TemplateCodeField(code))
        return *field;
    // Codes 46..249 and 252 name no token and end in the throw below.
    for (const RoleSlot& role : kRoleSlots)
        if (role.code == code)
            return role.slot;
    throw std::invalid_argument("template code without a token slot: " +
                                std::to_string(static_cast<int>(code)));
}

TemplateCode TemplateTokenTable::CodeOfSlot(int slot)
{
    if (slot == 0)
        return TemplateCode::RecordId;
    if (slot >= kFirstTemplateField && slot <= kLastTemplateField)
        return FieldTemplateCode(slot);
    // The index needs kRoleSlots to stay in slot order without gaps: slot 48 reads entry 2, the
    // title.
    if (slot >= kFirstRoleSlot && slot < kSlotCount)
        return kRoleSlots[slot - kFirstRoleSlot].code;
    throw std::out_of_range("token table slot out of range: " + std::to_string(slot));
}

StoredTokenByte TemplateTokenTable::StoredByteOfCode(TemplateCode code)
{
    if (code == TemplateCode::RecordId)
        return StoredTokenByte::RecordId;
    if (TemplateCodeField(code))
        return static_cast<StoredTokenByte>(static_cast<std::uint8_t>(code));
    return kRoleSlots[SlotOfCode(code) - kFirstRoleSlot].stored;
}

std::optional<TemplateCode> TemplateTokenTable::CodeOfStoredByte(unsigned char byte)
{
    if (byte == static_cast<unsigned char>(StoredTokenByte::RecordId))
        return TemplateCode::RecordId;
    if (byte >= kFirstTemplateField && byte <= kLastTemplateField)
        return FieldTemplateCode(byte);
    for (const RoleSlot& role : kRoleSlots)
        if (static_cast<unsigned char>(role.stored) == byte)
            return role.code;
    // Left over are 0 and 46..249; unlike among the template codes, 250..255 are all in use here.
    return std::nullopt;
}

std::string TemplateTokenTable::StoredToken(TemplateCode code)
{
    return std::string{kTokenStartChar, kStoredTokenMarker,
                       static_cast<char>(StoredByteOfCode(code)), '>'};
}

void TemplateTokenTable::BuildDisplayTable(bool allowCitationNumber,
                                           const FieldLabelSource& fieldLabel)
{
    m_slots = {};
    m_ignoreCase = true;
    m_slots[0] = kRecordIdDisplay;
    for (int field = kFirstTemplateField; field <= kLastTemplateField; ++field) {
        const std::string label = fieldLabel(field);
        // The buffer holds only the number, two digits for 1..45, so the label may have any
        // length. Field 5 labelled "Year" gives "<05 Year>".
        char number[8];
        std::snprintf(number, sizeof number, "%02d", field);
        m_slots[field] = "<" + std::string(number) + " " + label + ">";
    }
    for (const RoleSlot& role : kRoleSlots)
        m_slots[role.slot] = role.display;
    // Comes after the loop, which has just written the in-text form into this slot.
    if (!allowCitationNumber)
        m_slots[SlotOfCode(TemplateCode::CitationNumber)] = kCitationNumberHiddenDisplay;
}

TemplateTokenTable::FieldLabelSource
TemplateTokenTable::LabelsOf(const WorkformDefinitionBase& workform)
{
    return [&workform](int field) { return std::string(workform.GetFieldLabel(field)); };
}

void TemplateTokenTable::BuildDisplayTable(bool allowCitationNumber,
                                           const WorkformDefinitionBase& workform)
{
    BuildDisplayTable(allowCitationNumber, LabelsOf(workform));
}

void TemplateTokenTable::BuildStoredTable()
{
    m_slots = {};
    m_ignoreCase = false;
    // Field 5 becomes the bytes 3C 01 05 3E and the author 3C 01 FE 3E.
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_slots[slot] = StoredToken(CodeOfSlot(slot));
}

TemplateTokenMatch MatchTemplateToken(const TemplateTokenTable& table, const std::string& text,
                                      std::size_t position)
{
    TemplateTokenMatch best;
    if (position >= text.size() || text[position] != kTokenStartChar)
        return best;
    // The position is below the text size here, so this cannot wrap, and the size test in the loop
    // keeps the comparison inside the text.
    const std::size_t available = text.size() - position;
    for (int slot = 0; slot < TemplateTokenTable::kSlotCount; ++slot) {
        const std::string& token = table.Slot(slot);
        // Requiring a longer token than the best so far gives the longest match and, on a tie,
        // keeps the lower slot.
        if (token.empty() || token.size() > available || token.size() <= best.length)
            continue;
        bool equal = true;
        for (std::size_t i = 0; i < token.size() && equal; ++i)
            equal =
                token[i] == text[position + i] ||
                (table.IgnoresCase() && CharToUpper(token[i]) == CharToUpper(text[position + i]));
        if (equal) {
            best.length = token.size();
            best.code = TemplateTokenTable::CodeOfSlot(slot);
        }
    }
    return best;
}

} // namespace qx
