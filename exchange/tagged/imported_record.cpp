#include "exchange/tagged/imported_record.h"

#include <algorithm>
#include <vector>

#include "database/record_id.h"
#include "exchange/tagged/tagged_values.h"

namespace qx {

namespace {

bool HasTag(const TaggedRecordText& text, const std::string& tag)
{
    return std::any_of(text.begin(), text.end(), [&](const TaggedEntry& entry) {
        return entry.tag == tag && !TrimTaggedBlanks(entry.value).empty();
    });
}

int16_t ChooseWorkform(const TaggedConfig& config, const TaggedRecordText& text)
{
    if (!config.typeTag.empty())
        for (const TaggedEntry& entry : text) {
            int16_t workform = 0;
            if (entry.tag == config.typeTag &&
                config.FindType(TrimTaggedBlanks(entry.value), workform))
                return workform;
        }
    return config.defaultType;
}

std::string ApplyMapping(const TaggedConfig& config, const TagMapping& map, std::string_view raw)
{
    std::string value(config.trim ? TrimTaggedBlanks(raw) : raw);
    if (map.subfields)
        value = MarcSubfields(value, map.subfieldCodes);
    std::size_t first = value.find_first_not_of(map.stripStart);
    value.erase(0, std::min(first, value.size()));
    if (!map.stripEnd.empty()) {
        const std::size_t last = value.find_last_not_of(map.stripEnd);
        value.erase(last == std::string::npos ? 0 : last + 1);
    }
    if (map.initials)
        value = ExpandInitials(value);
    if (map.date)
        value = NormaliseTaggedDate(value);
    if (map.doi)
        value = DoiAddress(value);
    if (!value.empty() && !map.prefix.empty())
        value.insert(0, map.prefix);
    return value;
}

} // namespace

bool ImportedRecord::IsEmpty() const
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const CStyledString& field) { return field.IsEmpty(); });
}

ImportedRecord BuildImportedRecord(const TaggedConfig& config, const TaggedRecordText& text)
{
    ImportedRecord record;
    record.workform = ChooseWorkform(config, text);

    std::array<std::string, kTaggedFieldCount> bytes;
    std::string recordId;
    // Whether each map's "unless" tag is in the record, found once per record.
    std::vector<bool> skipped(config.mappings.size(), false);
    for (std::size_t m = 0; m < config.mappings.size(); ++m)
        skipped[m] = !config.mappings[m].unless.empty() && HasTag(text, config.mappings[m].unless);
    for (const TaggedEntry& entry : text)
        for (std::size_t m = 0; m < config.mappings.size(); ++m) {
            const TagMapping& map = config.mappings[m];
            if (map.tag != entry.tag || skipped[m])
                continue;
            if (!map.types.empty() &&
                std::find(map.types.begin(), map.types.end(), record.workform) == map.types.end())
                continue;
            const std::string value = ApplyMapping(config, map, entry.value);
            if (value.empty())
                continue;
            if (map.field == kRecordIdTarget) {
                if (recordId.empty())
                    recordId = value;
                continue;
            }
            std::string& field = bytes[static_cast<std::size_t>(map.field - 1)];
            if (!field.empty()) {
                if (map.once)
                    continue;
                field += map.hasJoin ? map.join : config.JoinFor(map.field);
            }
            // Past the field's limit nothing more is gathered.
            if (field.size() <= static_cast<std::size_t>(kMaxImportedFieldLength) * 4)
                field += value;
        }

    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!bytes[i].empty()) {
            record.fields[i] = ImportedText(bytes[i], config.charset);
            if (record.fields[i].GetLength() > kMaxImportedFieldLength)
                record.fields[i] = record.fields[i].Left(kMaxImportedFieldLength);
        }
    if (!recordId.empty()) {
        const CStyledString id = ImportedText(recordId, config.charset);
        record.recordId = id.GetText().substr(0, kMaxRecordIdLength);
    }
    return record;
}

} // namespace qx
