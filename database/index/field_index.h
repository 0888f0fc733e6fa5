// FieldIndex: the base of the indexes fed by record fields (term, word-prefix and date
// indexes). It walks the index's field list over a record and hands each field text to the
// index; the index turns the text into keys.
//
// The database calls AddRecord for a new record, UpdateRecord when one changes and RemoveRecord
// before one is deleted; the key file rebuild feeds every record through AddRecord. Page errors
// and database damage of the index's trees propagate to the caller.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qx {

class CStyledString;
class DBRecord;

// The field lists of the database's indexes (field numbers 1-45).
inline constexpr std::initializer_list<uint8_t> kAuthorIndexFields = {1, 7, 16, 30};
inline constexpr std::initializer_list<uint8_t> kJournalIndexFields = {10};
inline constexpr std::initializer_list<uint8_t> kTitleIndexFields = {4, 9, 11, 32};
inline constexpr std::initializer_list<uint8_t> kKeywordIndexFields = {45};
inline constexpr std::initializer_list<uint8_t> kWordIndexFields = {1,  4,  7,  9,  10,
                                                                    11, 16, 30, 32, 45};
inline constexpr std::initializer_list<uint8_t> kDateIndexFields = {12, 20, 21};

class FieldIndex {
public:
    // Field numbers outside 1-45 are dropped.
    explicit FieldIndex(std::initializer_list<uint8_t> fields);
    virtual ~FieldIndex() = default;
    FieldIndex(const FieldIndex&) = delete;
    FieldIndex& operator=(const FieldIndex&) = delete;

    const std::vector<uint8_t>& GetFields() const { return m_fields; }

    // AddFieldText of every listed field that is not empty, under the record's number (an
    // index may add the same keys another way).
    virtual void AddRecord(const DBRecord& record);
    // Nothing when every listed field is equal in the two records (text and every run).
    // Otherwise RemoveFieldText of every old listed field, then AddFieldText of every new
    // listed field that is not empty, all under the new record's number.
    void UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord);
    // RemoveFieldText of every listed field that is not empty.
    void RemoveRecord(const DBRecord& record);

    // Whether the listed fields of the two records are equal in text and runs.
    bool ListedFieldsEqual(const DBRecord& a, const DBRecord& b) const;

protected:
    virtual void AddFieldText(int32_t number, const CStyledString& field) = 0;
    virtual void RemoveFieldText(int32_t number, const CStyledString& field) = 0;

private:
    std::vector<uint8_t> m_fields;
};

} // namespace qx
