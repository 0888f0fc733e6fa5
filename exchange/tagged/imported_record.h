// ImportedRecord: one record made from a tagged record's (tag, value) pairs by a TaggedConfig,
// ready for the import sink: workform, record ID text (empty: the database gives one) and the
// 45 fields as stored text.
//
// Building follows the configuration (tagged_config.h): the workform from the type-when tags,
// then the type tags, else the default type; then each pair in file order through every map line
// of its tag. A map sends its value to the first of its fields that the record's workform uses,
// so every field built shows under a label of the workform; a value that no field of the
// workform suits is left out. The record ID is the first value mapped to it, cut to 20
// characters; each field is cut to kMaxImportedFieldLength characters, and the record says which
// fields were cut.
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

struct ImportedRecord {
    int16_t workform = 0;
    std::string recordId;
    std::array<CStyledString, kTaggedFieldCount> fields; // fields 1-45 at 0-44
    std::vector<int> cutFields;                          // fields whose text was cut
    int replacedCharacters = 0;                          // stored as "?": no code page holds them
    // Made ready for storing on the thread that built it (TaggedImportSink::MakePreparer).
    std::shared_ptr<PreparedRecord> prepared;

    const CStyledString& Field(int n) const { return fields[static_cast<std::size_t>(n - 1)]; }
    bool IsEmpty() const;
};

class ImportedRecordBuilder {
public:
    // The configuration must outlive the builder.
    explicit ImportedRecordBuilder(const TaggedConfig& config,
                                   WorkformFieldUse fields = ProgramWorkformFields());

    ImportedRecord Build(const TaggedRecordText& text);

private:
    struct Piece {
        int part = 0;
        std::string text;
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
    int ChooseField(const TagMapping& map, const std::bitset<kTaggedFieldCount + 1>& used) const;
    void AddValue(const TagMapping& map, std::size_t mapping, int field, std::string value,
                  bool cut);
    std::string Assemble(int field, FieldBuild& build) const;

    const TaggedConfig& m_config;
    WorkformFieldUse m_fieldUse;
    std::unordered_map<std::string, std::vector<std::size_t>> m_mapsByTag;
    std::unordered_map<int16_t, std::bitset<kTaggedFieldCount + 1>> m_fieldsByWorkform;
    std::array<FieldBuild, kTaggedFieldCount> m_build;
};

// Builds with the program's workform fields.
ImportedRecord BuildImportedRecord(const TaggedConfig& config, const TaggedRecordText& text);

} // namespace qx
