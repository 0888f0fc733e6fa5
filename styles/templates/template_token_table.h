// Token tables of the template language: the texts by which field tokens are written.
//
// A table has 51 slots. Slot 0 is the record ID, slots 1..45 the fields, slots 46..50 the role
// codes author, author-or-title, title, citation number and date. An empty slot never matches.
// The display table is built for one workform (its field labels), the stored table is the same
// for every workform. Which table a template is parsed with decides which form is read.
//
// Slots are plain strings, so a long workform label never overflows a slot and display tokens
// stay whole.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "database/fields/workform_definition.h" // kUnusedFieldLabel
#include "styles/templates/template_codes.h"

namespace qx {

class TemplateTokenTable {
public:
    static constexpr int kSlotCount = 51;
    static constexpr int kFirstRoleSlot = 46;

    // A table with every slot empty.
    TemplateTokenTable() = default;

    // Gives the label of field n (1..45); kUnusedFieldLabel when the workform does not use it.
    using FieldLabelSource = std::function<std::string(int field)>;
    // The label source of a workform definition; the definition must outlive it.
    static FieldLabelSource LabelsOf(const WorkformDefinitionBase& workform);

    // Fills the display table of a workform: "<Record ID>", "<%02d %s>" for each field,
    // "<Author>", "<Author-Title>", "<Title>", "<Citation Number>" (only when
    // allowCitationNumber: in-text templates), "<Date>".
    //
    // Tokens that the workform cannot show still get a display form, so that a stored template
    // converted for display and back is unchanged: a field the workform does not use reads
    // "<05 --->" (its "---" label), and the citation number of a bibliography template reads
    // "<Citation Number --->". Typing the label form of an unused field, or "<Citation Number>"
    // into a bibliography template, stays literal text.
    void BuildDisplayTable(bool allowCitationNumber, const FieldLabelSource& fieldLabel);
    // The same with the labels of a workform definition.
    void BuildDisplayTable(bool allowCitationNumber, const WorkformDefinitionBase& workform);

    // Fills the stored table: "<" 0x01 code-byte ">" in every slot.
    void BuildStoredTable();

    // Slot of a template code; every code has one.
    static int SlotOfCode(TemplateCode code);
    static TemplateCode CodeOfSlot(int slot);
    // Stored code byte of a template code, and back (nullopt for a byte no token uses).
    static StoredTokenByte StoredByteOfCode(TemplateCode code);
    static std::optional<TemplateCode> CodeOfStoredByte(unsigned char byte);
    // The four stored bytes of a token.
    static std::string StoredToken(TemplateCode code);

    const std::string& Slot(int slot) const { return m_slots.at(static_cast<std::size_t>(slot)); }
    const std::string& TextOf(TemplateCode code) const { return Slot(SlotOfCode(code)); }
    // Display tokens match in any letter case; stored tokens only byte for byte, since their
    // code bytes 0xFA..0xFF are letters whose capitals (0xDA..0xDE, 0x9F) are no tokens.
    bool IgnoresCase() const { return m_ignoreCase; }

private:
    std::array<std::string, kSlotCount> m_slots;
    bool m_ignoreCase = true;
};

// Result of matching a token at a position of a text.
struct TemplateTokenMatch {
    std::size_t length = 0; // 0 when nothing matched
    TemplateCode code = TemplateCode::RecordId;
};

// The longest slot text found at `position` (compared without letter case when the table
// ignores case; the lowest slot between matches of equal length); length 0 when the character there
// is not "<" or no slot matches.
TemplateTokenMatch MatchTemplateToken(const TemplateTokenTable& table, const std::string& text,
                                      std::size_t position);

} // namespace qx
