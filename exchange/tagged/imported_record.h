// ImportedRecord: one record made from a tagged record's (tag, value) pairs by a TaggedConfig,
// ready for the import sink: workform, record ID text (empty: the database gives one) and the
// 45 fields as stored text.
//
// Building follows the configuration (tagged_config.h): the workform from the type-when tags,
// then the type tags, else the default type; then each pair in file order through every map line
// of its tag. A map sends its value to the first of its fields that the record's workform uses
// (first the one its label names, for maps with labels), so every field built shows under a
// label of the workform. What cannot be placed so is kept in the configuration's unplaced field
// as "TAG: value" (a line that broke the tag layout as it stands) and listed in the record's
// `unplaced`: a value no field of the workform suits (unless its maps are optional, or another
// tag of the record stands in for it or a field holds it already), a value of a tag no line of
// the configuration reads, one a map cannot read (a DOI tag without a DOI), a person in a role
// the workform has no field for, and a line that broke the tag layout. A value that would be stored
// mostly as "?" is not stored at all, and listed; so is such a MARC subfield or parallel statement
// (" = "), and an original-script field (880) that holds one. The record ID is the first value
// mapped to it, cut to 20 characters; each field is cut to kMaxImportedFieldLength characters, and
// the record says which fields were cut. Keywords repeated in a record (letter case aside) are kept
// once and counted.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/import/record_importer.h"
#include "exchange/tagged/tagged_config.h"
#include "exchange/tagged/tagged_reader.h"
#include "foundation/styled_string.h"

namespace qx {

// The longest text a field takes: longer imported values are cut here rather than refusing
// the whole record.
inline constexpr int kMaxImportedFieldLength = static_cast<int>(kMaxFieldLength);

// Whether a workform uses a field (1-45).
using WorkformFieldUse = std::function<bool(int16_t workform, int field)>;
// The program's workform list when it holds the workform, else the shipped workforms'
// definitions; a workform neither knows uses every field.
WorkformFieldUse ProgramWorkformFields();
// The label a workform gives a field (UTF-8), for maps that choose their field by its label.
using WorkformFieldLabel = std::function<std::string(int16_t workform, int field)>;
// Likewise: the program's list, else the shipped workforms, else the fields' own names.
WorkformFieldLabel ProgramWorkformLabels();

// Why a value of the file is not where its map would put it.
enum class PlacementFault {
    kNoField,    // no field of its maps is in the record's workform
    kNotRead,    // not in the form its map reads (a DOI tag without a DOI)
    kUnstorable, // mostly characters no code page holds
    kBrokenLine, // a line that breaks the tag layout
    kNotMapped,  // a tag no line of the format reads
};

struct UnplacedValue {
    std::string what; // the tag, or "line N" (UTF-8)
    PlacementFault fault = PlacementFault::kNoField;
    int keptIn = 0; // the field that took it instead; 0: not stored
};

struct ImportedRecord {
    int16_t workform = 0;
    std::string recordId;
    std::array<CStyledString, kTaggedFieldCount> fields; // fields 1-45 at 0-44
    std::vector<int> cutFields;                          // fields whose text was cut
    int replacedCharacters = 0;                          // stored as "?": no code page holds them
    int approximatedCharacters = 0;                      // stored as the nearest letters
    std::vector<UnplacedValue> unplaced;                 // in file order
    int repeatedKeywords = 0;                            // left out as repeats
    // Made ready for storing on the thread that built it (TaggedImportSink::MakePreparer).
    std::shared_ptr<PreparedRecord> prepared;

    const CStyledString& Field(int n) const { return fields[static_cast<std::size_t>(n - 1)]; }
    bool IsEmpty() const;
};

class ImportedRecordBuilder {
public:
    // The configuration must outlive the builder.
    explicit ImportedRecordBuilder(const TaggedConfig& config,
                                   WorkformFieldUse fields = ProgramWorkformFields(),
                                   WorkformFieldLabel labels = ProgramWorkformLabels());

    ImportedRecord Build(const TaggedRecordText& text);

private:
    struct Piece {
        int part = 0;
        std::string text;
        mutable std::string key;           // how the text compares with repeats, once needed
        const std::string* join = nullptr; // the map's own separator; null: the field's
    };
    struct DatePiece {
        int part = 0;
        std::size_t mapping = 0;
        std::string text;
    };
    struct FieldBuild {
        std::vector<Piece> pieces;
        std::vector<DatePiece> dates;
        std::size_t bytes = 0;
        bool cut = false;
    };

    int16_t ChooseWorkform(const TaggedRecordText& text) const;
    const std::bitset<kTaggedFieldCount + 1>& FieldsOf(int16_t workform);
    // The workform's labels in lower case, fields 1-45 at 1-45.
    const std::array<std::string, kTaggedFieldCount + 1>& LabelsOf(int16_t workform);
    // The first field the workform uses whose label holds one of the texts; -1 when none.
    int LabelledField(int16_t workform, const std::vector<std::string>& texts);
    int ChooseField(const TagMapping& map, int16_t workform,
                    const std::bitset<kTaggedFieldCount + 1>& used);
    // Whether a line of the configuration reads the tag, once asked.
    bool ReadsTag(const std::string& tag);
    // False when the value repeats one the field holds (and is left out).
    bool AddValue(const TagMapping& map, std::size_t mapping, int field, std::string value,
                  bool cut);
    // Notes each value the map makes of the entry, for a map whose field the workform lacks;
    // `role` (when not empty) follows the value.
    void NoteValues(ImportedRecord& record, const std::bitset<kTaggedFieldCount + 1>& used,
                    const TagMapping& map, const TaggedEntry& entry, const std::string& role);
    // Lists the value as unplaced and keeps `text` in the unplaced field when the workform has it.
    void Unplace(ImportedRecord& record, const std::bitset<kTaggedFieldCount + 1>& used,
                 std::string what, PlacementFault fault, std::string text, bool cut);
    bool IsMostlyUnstorable(std::string_view value) const;
    static const std::string& KeyOf(const Piece& piece);
    // Whether a field of the record holds the value already (as repeats compare).
    bool IsHeld(std::string_view value) const;
    std::string Assemble(int field, FieldBuild& build) const;

    const TaggedConfig& m_config;
    WorkformFieldUse m_fieldUse;
    WorkformFieldLabel m_fieldLabel;
    bool m_marcValues = false; // the format's values hold MARC subfields
    std::unordered_map<std::string, std::vector<std::size_t>> m_mapsByTag;
    std::unordered_map<std::string, bool> m_readsTag;
    std::unordered_map<int16_t, std::bitset<kTaggedFieldCount + 1>> m_fieldsByWorkform;
    std::unordered_map<int16_t, std::array<std::string, kTaggedFieldCount + 1>> m_labelsByWorkform;
    std::array<FieldBuild, kTaggedFieldCount> m_build;
    TagMapping m_unplacedMap; // how unplaced values join their field: after the others
};

// Builds with the program's workform fields.
ImportedRecord BuildImportedRecord(const TaggedConfig& config, const TaggedRecordText& text);

} // namespace qx
