/*
 * Turns the tagged text of one record into an ImportedRecord. Build picks a workform, then takes
 * each entry through the mappings of its tag: a field is chosen, the value is cut up and
 * rewritten, and the result is gathered as a piece of that field. Entries that no mapping took are
 * settled after the others, because a value already held need not be kept twice. Last, each
 * field's pieces are sorted, joined, converted to stored text and cut to length. Answers about
 * workforms and tags are cached across records, while the gathered pieces are cleared at each
 * Build, so a builder handles one record at a time.
 */
#include "exchange/tagged/imported_record.h"

#include <algorithm>

#include "database/fields/built_in_workforms.h"
#include "database/fields/workform_list.h"
#include "database/global_edit/global_edit_rules.h"
#include "database/record_id.h"
#include "exchange/tagged/tagged_dates.h"
#include "exchange/tagged/tagged_names.h"
#include "exchange/tagged/tagged_values.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

// A tag whose value is only blanks counts as absent, so an empty line neither decides the workform
// nor makes a mapping's "unless" tags apply.
bool HasTag(const TaggedRecordText& text, const std::string& tag)
{
    return std::any_of(text.begin(), text.end(), [&](const TaggedEntry& entry) {
        return entry.tag == tag && !TrimTaggedBlanks(entry.value).empty();
    });
}

bool HasAnyTag(const TaggedRecordText& text, const std::vector<std::string>& tags)
{
    return std::any_of(tags.begin(), tags.end(),
                       [&](const std::string& tag) { return HasTag(text, tag); });
}

// Addresses that differ only in "http" and "https", "dx.doi.org" and "doi.org", or a last "/".
std::string_view UrlCore(std::string_view text)
{
    for (const std::string_view scheme : {"https://", "http://"})
        if (text.starts_with(scheme)) {
            text.remove_prefix(scheme.size());
            break;
        }
    if (text.starts_with("dx.doi.org/"))
        text.remove_prefix(3);
    if (text.starts_with("www."))
        text.remove_prefix(4);
    while (text.ends_with('/'))
        text.remove_suffix(1);
    return text;
}

// Values that are the same but for letter case or the form of an address compare equal by it.
std::string SameValueKey(std::string_view text)
{
    return ComparisonKey(UrlCore(text));
}

// The one text that a map makes of a value (before dates are merged and the prefix is added).
// Subfields that would be stored mostly as "?" are left out and counted in `unstorable`.
std::string ApplyMapping(const TaggedConfig& config, const TagMapping& map, std::string_view raw,
                         int& unstorable)
{
    std::string value(config.trim ? TrimTaggedBlanks(raw) : raw);
    std::string fuller;
    // Subfield q has to be read here, because `value` is replaced below by the mapped subfields
    // alone. The result is put back into the name by WithFullerName once the ends are stripped.
    if (map.fullerName)
        fuller = MarcSubfields(value, "q", " ", config.subfieldsAnywhere);
    if (map.subfields) {
        const std::string whole(TrimTaggedBlanks(value));
        const auto storable = [&](std::string_view text) {
            return config.charset != TaggedCharset::kUtf8 || !MostlyUnstorable(text);
        };
        // A stand-in for a script the catalogue could not romanise holds nothing.
        const auto keep = [&](std::string_view text) {
            if (IsRomanisationPlaceholder(text))
                return false;
            if (!storable(text)) {
                ++unstorable;
                return false;
            }
            return true;
        };
        value = MarcSubfields(value, map.subfieldCodes, map.subfieldJoin, config.subfieldsAnywhere,
                              keep);
        // Parallel statements (" = ") are judged one by one too.
        if (value.find(" = ") != std::string::npos) {
            std::string kept;
            // With "A = B" the first round takes "A" and moves start to 4, the second takes "B"
            // and moves it to 8, past the size of 5, which ends the loop. A part left out takes
            // its " = " with it, since the joiner is written only before a later part that is
            // kept.
            for (std::size_t start = 0; start <= value.size();) {
                std::size_t end = value.find(" = ", start);
                if (end == std::string::npos)
                    end = value.size();
                const std::string_view part = std::string_view(value).substr(start, end - start);
                if (storable(part))
                    kept += (kept.empty() ? "" : " = ") + std::string(part);
                else
                    ++unstorable;
                start = end + 3;
            }
            value = std::move(kept);
        }
        // An original-script field is whole or nothing: what is left of it repeats the
        // romanised field, and a part in a script no code page holds would be "?".
        if (!map.links.empty() && unstorable == 0 && config.charset == TaggedCharset::kUtf8 &&
            CountUnstorableCharacters(Utf8ToUnicode(value)) > 0)
            ++unstorable;
        // The count outlives the cleared value, so the caller still reports the entry as
        // unstorable although nothing of it is stored.
        if (unstorable > 0 && !map.links.empty())
            value.clear();
        // A value without subfields comes back whole: it has no fuller form.
        if (fuller == whole)
            fuller.clear();
    }
    // A value made up only of strippable characters ends empty: the search for the first one to
    // keep finds none, and std::min turns that into the whole length.
    const auto stripEnds = [&] {
        const std::size_t first = value.find_first_not_of(map.stripStart);
        value.erase(0, std::min(first, value.size()));
        if (!map.stripEnd.empty()) {
            const std::size_t last = value.find_last_not_of(map.stripEnd);
            value.erase(last == std::string::npos ? 0 : last + 1);
        }
    };
    stripEnds();
    // Taking the marks out can leave strippable characters at the ends again, hence the second
    // pass.
    if (map.cataloguing) {
        value = WithoutCataloguingMarks(value);
        stripEnds();
    }
    // From here each step reads what the one before it left, so their order is part of the result.
    // Any of them may leave the value empty, which callers must treat as nothing to store.
    if (map.isbd)
        value = WithIsbdSpacingAsText(value);
    if (!fuller.empty())
        value = WithFullerName(value, fuller);
    if (map.name)
        value = NormalisePersonName(value);
    if (map.titleCase)
        value = TitleCaseCapitals(value);
    if (map.source != CitationPart::kNone)
        value = CitationSourcePart(value, map.source);
    if (map.doi)
        value = DoiAddress(value);
    if (map.doiLinks)
        value = DoiLinkAddress(value);
    return value;
}

// The unplaced field's text of a tagged value: "TAG: value", its lines joined by "; ".
std::string UnplacedText(const TaggedEntry& entry)
{
    std::string text = entry.tag + ": ";
    const std::string_view value = TrimTaggedBlanks(entry.value);
    // For the tag "N1" and a value of two lines, "a" and "b", this gives "N1: a; b". The separator
    // is written when start is past 0, that is before each line but the first.
    for (std::size_t start = 0; start <= value.size();) {
        std::size_t end = value.find('\n', start);
        if (end == std::string_view::npos)
            end = value.size();
        if (start > 0)
            text += "; ";
        text += value.substr(start, end - start);
        start = end + 1;
    }
    return text;
}

// The values one entry gives a map: its lines, each cut at the map's separator.
std::vector<std::string_view> EntryValues(const TagMapping& map, std::string_view value,
                                          std::string& joined)
{
    std::vector<std::string_view> lines;
    if (map.lines) {
        std::size_t start = 0;
        while (start <= value.size()) {
            std::size_t end = value.find('\n', start);
            if (end == std::string_view::npos)
                end = value.size();
            lines.push_back(value.substr(start, end - start));
            start = end + 1;
        }
    } else if (value.find('\n') != std::string_view::npos) {
        joined.assign(value);
        std::replace(joined.begin(), joined.end(), '\n', ' ');
        lines.push_back(joined);
    } else {
        lines.push_back(value);
    }
    // This return also protects the loop below: an empty separator would be found at once and move
    // start by nothing, so the loop would never end.
    if (map.split.empty())
        return lines;
    std::vector<std::string_view> parts;
    for (const std::string_view line : lines) {
        std::size_t start = 0;
        // Empty parts are handed on as well: "a;b;" cut at ";" gives "a", "b" and an empty view.
        // Callers skip a value that comes out of the mapping empty.
        while (start <= line.size()) {
            std::size_t end = line.find(map.split, start);
            if (end == std::string_view::npos)
                end = line.size();
            parts.push_back(line.substr(start, end - start));
            start = end + map.split.size();
        }
    }
    return parts;
}

// The role a MARC added entry names in its relator subfields ("$e translator.", "$4 trl"), in
// lower case; empty for an author, and for an entry that names none.
std::string RelatorRole(const TaggedConfig& config, std::string_view value)
{
    // The second column is the role to report; an empty one marks a word for an author. Terms are
    // looked up whole, after being trimmed and put in lower case.
    static const std::pair<std::string_view, std::string_view> kTerms[] = {
        {"aut", ""},
        {"author", ""},
        {"joint author", ""},
        {"jt. author", ""},
        {"co-author", ""},
        {"cre", ""},
        {"creator", ""},
        {"trl", "translator"},
        {"tr", "translator"},
        {"tr.", "translator"},
        {"trans", "translator"},
        {"transl", "translator"},
        {"ill", "illustrator"},
        {"illus", "illustrator"},
        {"edt", "editor"},
        {"ed", "editor"},
        {"eds", "editor"},
        {"com", "compiler"},
        {"comp", "compiler"},
        {"ctb", "contributor"},
        {"pht", "photographer"},
        {"aui", "author of introduction"},
    };
    const std::string relators = MarcSubfields(value, "e4", "|", config.subfieldsAnywhere);
    // A value without subfields comes back whole and would otherwise be taken for the name of a
    // role.
    if (relators == TrimTaggedBlanks(value))
        return {};
    std::string role;
    std::size_t start = 0;
    while (start <= relators.size()) {
        std::size_t end = relators.find('|', start);
        end = end == std::string::npos ? relators.size() : end;
        std::string term(TrimTaggedBlanks(std::string_view(relators).substr(start, end - start)));
        start = end + 1;
        while (!term.empty() && (term.back() == '.' || term.back() == ',' || term.back() == ' '))
            term.pop_back();
        for (char& c : term)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (term.empty())
            continue;
        // A word that is not in the table stands as its own role. For "editor.|trl" the first term
        // gives "editor", which is not listed and is kept as it is.
        std::string_view named = term;
        bool known = false;
        for (const auto& [word, meaning] : kTerms)
            if (term == word) {
                named = meaning;
                known = true;
            }
        // An author in any of the entry's roles stays among the authors.
        if (known && named.empty())
            return {};
        // The first role found wins, but the loop goes on because a later author term still
        // overrides it: "editor.|trl" gives "editor", while "editor.|aut" gives an empty role.
        if (role.empty())
            role = std::string(named);
    }
    return role;
}

// The subfields of a MARC field that hold its text: all but the link (6) and sequence (8).
constexpr std::string_view kMarcTextSubfields = "abcdefghijklmnopqrstuvwxyz01234579";

// Whether a label (lower case) names one of the texts: one of its parts ("Translator/Illustrator"
// has two) begins with it. A part naming a role's role ("Editor Role") names no role.
bool LabelNames(std::string_view label, const std::vector<std::string>& texts)
{
    std::size_t start = 0;
    while (start < label.size()) {
        std::size_t end = label.find_first_of("/,;&", start);
        end = end == std::string_view::npos ? label.size() : end;
        const std::string_view part = TrimTaggedBlanks(label.substr(start, end - start));
        start = end + 1;
        if (part.ends_with(" role"))
            continue;
        // Matching by beginning lets "translator" find a label part such as "translators". The
        // comparison is exact as to case and the labels arrive in lower case, so the texts must be
        // in lower case too.
        for (const std::string& text : texts)
            if (part.starts_with(text))
                return true;
    }
    return false;
}

// The linked tag of a MARC 880 field: subfield 6 begins "245-01".
std::string LinkedTag(const TaggedConfig& config, std::string_view value)
{
    const std::string link = MarcSubfields(value, "6", " ", config.subfieldsAnywhere);
    // An empty result means that the field names no linked tag. Otherwise only the first three
    // characters count, so "245-01" gives "245".
    if (link.size() < 3 || link == TrimTaggedBlanks(value))
        return {};
    return UpperTag(link.substr(0, 3));
}

} // namespace

WorkformFieldLabel ProgramWorkformLabels()
{
    return [](int16_t workform, int field) -> std::string {
        // The program's workform list goes first, so its labels win over the built-in ones for the
        // same workform. The default field names serve a workform found in neither. Fields are
        // numbered from 1 and the tables from 0, hence the "field - 1"; a field of 0 must not be
        // passed.
        const WorkformList& list = TheWorkformList();
        if (list.Exists(workform))
            return StoredToUtf8(list.GetFieldLabel(workform, field));
        for (const BuiltInWorkform& builtIn : BuiltInWorkforms())
            if (builtIn.id == workform)
                return StoredToUtf8(
                    BuiltInWorkformLabels(builtIn)[static_cast<std::size_t>(field - 1)]);
        return StoredToUtf8(BuiltInFieldNames[static_cast<std::size_t>(field - 1)]);
    };
}

WorkformFieldUse ProgramWorkformFields()
{
    return [](int16_t workform, int field) {
        const WorkformList& list = TheWorkformList();
        if (list.Exists(workform))
            return list.IsFieldUsed(workform, field);
        for (const BuiltInWorkform& builtIn : BuiltInWorkforms())
            if (builtIn.id == workform)
                return std::any_of(builtIn.fields.begin(), builtIn.fields.end(),
                                   [&](const auto& used) { return used.first == field; });
        // A workform found in neither list is taken to use each field, so its values are placed by
        // the mappings rather than reported as having no field.
        return true;
    };
}

// Only the fields are looked at: a record that has just a workform, a record ID or a list of
// unplaced values still counts as empty.
bool ImportedRecord::IsEmpty() const
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const CStyledString& field) { return field.IsEmpty(); });
}

ImportedRecordBuilder::ImportedRecordBuilder(const TaggedConfig& config, WorkformFieldUse fields,
                                             WorkformFieldLabel labels)
    : m_config(config), m_fieldUse(std::move(fields)), m_fieldLabel(std::move(labels))
{
    m_unplacedMap.part = 9; // after the values mapped to the field

    // The mappings of a tag are kept as indexes in the order of the configuration. Build tries
    // them in that order, which "otherwise" and "ifEmpty" depend on, and Assemble orders date
    // parts by the same index. A single mapping that reads subfields marks the whole format as
    // MARC, which changes how unknown tags are kept.
    for (std::size_t m = 0; m < config.mappings.size(); ++m) {
        m_mapsByTag[config.mappings[m].tag].push_back(m);
        m_marcValues = m_marcValues || config.mappings[m].subfields;
    }
}

// The configuration is asked once per tag and the answer is kept for the builder's lifetime, so
// what it reads must not change while the builder is in use.
bool ImportedRecordBuilder::ReadsTag(const std::string& tag)
{
    const auto found = m_readsTag.find(tag);
    if (found != m_readsTag.end())
        return found->second;
    return m_readsTag.emplace(tag, m_config.ReadsTag(tag)).first->second;
}

const std::array<std::string, kTaggedFieldCount + 1>&
ImportedRecordBuilder::LabelsOf(int16_t workform)
{
    const auto found = m_labelsByWorkform.find(workform);
    if (found != m_labelsByWorkform.end())
        return found->second;
    // Slot 0 stays unused so that field numbers can serve as indexes. Without a label function all
    // the labels stay empty, and LabelledField then finds no field.
    std::array<std::string, kTaggedFieldCount + 1> labels;
    for (int n = 1; n <= kTaggedFieldCount && m_fieldLabel; ++n) {
        std::string& label = labels[static_cast<std::size_t>(n)];
        label = m_fieldLabel(workform, n);
        for (char& c : label)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return m_labelsByWorkform.emplace(workform, std::move(labels)).first->second;
}

int ImportedRecordBuilder::LabelledField(int16_t workform, const std::vector<std::string>& texts)
{
    const auto used = FieldsOf(workform);
    const auto& labels = LabelsOf(workform);
    // When several labels fit, the field with the lowest number wins. Fields the workform does not
    // use are passed over even if their label fits.
    for (int n = 1; n <= kTaggedFieldCount; ++n)
        if (used[static_cast<std::size_t>(n)] &&
            LabelNames(labels[static_cast<std::size_t>(n)], texts))
            return n;
    return -1;
}

int16_t ImportedRecordBuilder::ChooseWorkform(const TaggedRecordText& text) const
{
    // Lets FindType ask about other tags of the same record while it judges a type value; the
    // texts are compared by ComparisonKey, not byte by byte.
    const auto holds = [&](const std::string& tag, const std::vector<std::string>& values) {
        return std::any_of(text.begin(), text.end(), [&](const TaggedEntry& entry) {
            if (entry.tag != tag)
                return false;
            const std::string key = ComparisonKey(TrimTaggedBlanks(entry.value));
            return std::any_of(values.begin(), values.end(), [&](const std::string& value) {
                return ComparisonKey(value) == key;
            });
        });
    };
    // A "when" rule needs only the presence of its tag and goes before any type value. The rules
    // are tried in configuration order, so the first that fits decides.
    for (const TypeWhen& when : m_config.typeWhen)
        if (HasTag(text, when.tag))
            return when.workform;
    // The order of the type tags outranks the order of the entries: the second type tag is looked
    // at only when no entry of the first gave a known type. If none does, the default type is
    // used.
    for (const TypeTag& type : m_config.typeTags)
        for (const TaggedEntry& entry : text) {
            if (entry.tag != type.tag)
                continue;
            std::string_view value = TrimTaggedBlanks(entry.value);
            // Reads a type code at a fixed place, counted from the first character that is not
            // blank. With `at` 6 and `count` 2 it takes characters 6 and 7, counted from 0, so a
            // value shorter than 8 is passed over.
            if (type.count) {
                if (value.size() < type.at + type.count)
                    continue;
                value = value.substr(type.at, type.count);
            }
            int16_t workform = 0;
            if (m_config.FindType(value, workform, holds))
                return workform;
        }
    return m_config.defaultType;
}

const std::bitset<kTaggedFieldCount + 1>& ImportedRecordBuilder::FieldsOf(int16_t workform)
{
    const auto found = m_fieldsByWorkform.find(workform);
    if (found != m_fieldsByWorkform.end())
        return found->second;
    // Without a field-use function each field counts as used. The answers are kept per workform,
    // so the function is asked about a field once, not once per record.
    std::bitset<kTaggedFieldCount + 1> used;
    for (int n = 1; n <= kTaggedFieldCount; ++n)
        used[static_cast<std::size_t>(n)] = !m_fieldUse || m_fieldUse(workform, n);
    return m_fieldsByWorkform.emplace(workform, used).first->second;
}

int ImportedRecordBuilder::ChooseField(const TagMapping& map, int16_t workform,
                                       const std::bitset<kTaggedFieldCount + 1>& used)
{
    // A field found by its label goes before the numbered ones. Otherwise the first listed field
    // that the workform uses is taken, and the record ID target is accepted whatever the workform.
    // The result is -1 when none fits.
    if (!map.labels.empty())
        if (const int field = LabelledField(workform, map.labels); field > 0)
            return field;
    for (const int field : map.fields)
        if (field == kRecordIdTarget || used[static_cast<std::size_t>(field)])
            return field;
    return -1;
}

// False means only that the field holds the same value already. A value dropped by "once" or by
// the size limit still gives true, so callers can count repeats by the result.
bool ImportedRecordBuilder::AddValue(const TagMapping& map, std::size_t mapping, int field,
                                     std::string value, bool cut)
{
    FieldBuild& build = m_build[static_cast<std::size_t>(field - 1)];
    build.cut = build.cut || cut;
    // "Once" and "last" apply within one part of the field: a piece of part 1 does not stop a
    // "once" value of part 2. "Once" keeps the first value of the part, "last" throws out the
    // earlier ones for the new one.
    const auto samePart = [&](const auto& piece) { return piece.part == map.part; };
    if (map.date) {
        auto& dates = build.dates;
        if (map.once && std::any_of(dates.begin(), dates.end(), samePart))
            return true;
        if (map.last)
            dates.erase(std::remove_if(dates.begin(), dates.end(), samePart), dates.end());
        dates.push_back({map.part, mapping, std::move(value)});
        return true;
    }
    auto& pieces = build.pieces;
    if (map.once && std::any_of(pieces.begin(), pieces.end(), samePart))
        return true;
    if (map.last)
        pieces.erase(std::remove_if(pieces.begin(), pieces.end(), samePart), pieces.end());
    // Keys are made only once a field has two values to tell apart.
    std::string key;
    // Author fields keep repeated names. In other fields the first piece is stored without a key,
    // and KeyOf makes it when a second value arrives; "Cats" followed by "cats" is then found to
    // be a repeat.
    if (!IsAuthorField(field) && !pieces.empty()) {
        key = SameValueKey(value);
        if (std::any_of(pieces.begin(), pieces.end(),
                        [&](const Piece& p) { return KeyOf(p) == key; }))
            return false;
    }
    // Past the field's limit nothing more is gathered.
    if (build.bytes > static_cast<std::size_t>(kMaxImportedFieldLength) * 4) {
        build.cut = true;
        return true;
    }
    build.bytes += value.size();
    // The joiner is a pointer into the mapping, not a copy, so the mapping must outlive the piece.
    // Null stands for the field's usual joiner.
    pieces.push_back(
        {map.part, std::move(value), std::move(key), map.hasJoin ? &map.join : nullptr});
    return true;
}

// Fills in the key of a piece that is passed as const. Even IsHeld, a const method, may therefore
// change the builder, which matters if two threads were to share one.
const std::string& ImportedRecordBuilder::KeyOf(const Piece& piece)
{
    if (piece.key.empty() && !piece.text.empty())
        piece.key = SameValueKey(piece.text);
    return piece.key;
}

bool ImportedRecordBuilder::IsHeld(std::string_view value) const
{
    std::string text(TrimTaggedBlanks(value));
    // Line ends become blanks as in EntryValues, so a value of several lines can match the piece
    // made from it. Author fields and dates still waiting to be merged are not searched.
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::string key = SameValueKey(text);
    for (int n = 1; n <= kTaggedFieldCount; ++n)
        if (!IsAuthorField(n))
            for (const Piece& piece : m_build[static_cast<std::size_t>(n - 1)].pieces)
                if (KeyOf(piece) == key)
                    return true;
    return false;
}

bool ImportedRecordBuilder::IsMostlyUnstorable(std::string_view value) const
{
    return m_config.charset == TaggedCharset::kUtf8 && MostlyUnstorable(value);
}

void ImportedRecordBuilder::NoteValues(ImportedRecord& record,
                                       const std::bitset<kTaggedFieldCount + 1>& used,
                                       const TagMapping& map, const TaggedEntry& entry,
                                       const std::string& role)
{
    std::string joined;
    for (const std::string_view one : EntryValues(map, entry.value, joined)) {
        int unstorable = 0;
        std::string value = ApplyMapping(m_config, map, one, unstorable);
        if (unstorable > 0)
            record.unplaced.push_back({entry.tag, PlacementFault::kUnstorable, 0});
        if (value.empty())
            continue;
        // A mapping's note replaces the whole lead, colon included. Without one, tag "700" with
        // the value "Smith, John" and the role "translator" becomes "700: Smith, John
        // (translator)".
        std::string text = (map.hasNote ? map.note : entry.tag + ": ") + value;
        if (!role.empty())
            text += " (" + role + ")";
        Unplace(record, used, entry.tag, PlacementFault::kNoField, std::move(text), entry.cut);
    }
}

void ImportedRecordBuilder::Unplace(ImportedRecord& record,
                                    const std::bitset<kTaggedFieldCount + 1>& used,
                                    std::string what, PlacementFault fault, std::string text,
                                    bool cut)
{
    // The value is listed in the record whether or not its text finds a place; `keptIn` stays 0
    // when it does not. Text that is mostly unstorable is not kept, and its fault replaces the one
    // passed in.
    UnplacedValue unplaced{std::move(what), fault, 0};
    const int field = m_config.unplacedField;
    if (IsMostlyUnstorable(text)) {
        unplaced.fault = PlacementFault::kUnstorable;
    } else if (field > 0 && used[static_cast<std::size_t>(field)]) {
        AddValue(m_unplacedMap, 0, field, std::move(text), cut);
        unplaced.keptIn = field;
    }
    record.unplaced.push_back(std::move(unplaced));
}

// Adds the merged dates to the pieces of `build`, so it may run only once per record: a second
// call would put each date in twice.
std::string ImportedRecordBuilder::Assemble(int field, FieldBuild& build) const
{
    if (!build.dates.empty()) {
        // Date parts are merged in the order of their mappings, not that of the file. If mapping 7
        // gave its text before mapping 3, both for part 1, the text of mapping 3 still comes
        // first.
        std::stable_sort(build.dates.begin(), build.dates.end(),
                         [](const DatePiece& a, const DatePiece& b) {
                             return a.part != b.part ? a.part < b.part : a.mapping < b.mapping;
                         });
        // The inner loop moves `i` over all the texts of one part, which together make one date;
        // that is why the outer loop has no step of its own.
        for (std::size_t i = 0; i < build.dates.size();) {
            std::vector<TaggedDate> dates;
            const int part = build.dates[i].part;
            for (; i < build.dates.size() && build.dates[i].part == part; ++i)
                dates.push_back(ParseTaggedDate(build.dates[i].text));
            std::string merged = MergeTaggedDates(dates);
            if (!merged.empty())
                build.pieces.push_back({part, std::move(merged), {}, nullptr});
        }
    }
    // The sort is stable, so values of the same part stay in the order they were added. A merged
    // date, added last, follows the other pieces of its part.
    std::stable_sort(build.pieces.begin(), build.pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.part < b.part; });
    std::string text;
    for (const Piece& piece : build.pieces) {
        // The joiner belongs to the piece after it: "A" followed by "B" with the joiner ": " gives
        // "A: B". The first piece's own joiner is not used.
        if (!text.empty())
            text += piece.join ? *piece.join : m_config.JoinFor(field);
        text += piece.text;
    }
    return text;
}

ImportedRecord ImportedRecordBuilder::Build(const TaggedRecordText& text)
{
    ImportedRecord record;
    record.workform = ChooseWorkform(text);
    const std::bitset<kTaggedFieldCount + 1> used = FieldsOf(record.workform);
    // The field builds are reused from record to record; anything left in them would turn up in
    // this one.
    for (FieldBuild& build : m_build) {
        build.pieces.clear();
        build.dates.clear();
        build.bytes = 0;
        build.cut = false;
    }

    std::string recordId;
    // Whether each map's "unless" tags are in the record, found once per record.
    std::vector<bool> skipped(m_config.mappings.size(), false);
    for (std::size_t m = 0; m < m_config.mappings.size(); ++m)
        skipped[m] =
            !m_config.mappings[m].unless.empty() && HasAnyTag(text, m_config.mappings[m].unless);
    // Values not placed, settled once every value placed is known.
    std::vector<std::pair<const TaggedEntry*, PlacementFault>> pending;
    std::string joined;
    for (const TaggedEntry& entry : text) {
        if (entry.broken) {
            pending.emplace_back(&entry, PlacementFault::kBrokenLine);
            continue;
        }
        const auto maps = m_mapsByTag.find(entry.tag);
        if (maps == m_mapsByTag.end()) {
            // A tag the format does not know: its value is kept as it stands.
            if (!ReadsTag(entry.tag))
                pending.emplace_back(&entry, PlacementFault::kNotMapped);
            continue;
        }
        // Whether a map took the value, or left it out on purpose; whether one could not read it.
        bool placed = false;
        bool handled = false;
        bool notRead = false;
        for (const std::size_t m : maps->second) {
            const TagMapping& map = m_config.mappings[m];
            // A mapping meant for other workforms sets none of the flags, so an entry with only
            // such mappings ends up among the unplaced.
            if (!map.types.empty() &&
                std::find(map.types.begin(), map.types.end(), record.workform) == map.types.end())
                continue;
            // Another tag of the record stands in for this one; an original-script field
            // goes with its linked field.
            if (skipped[m] || (!map.links.empty() && map.links.front() != "*" &&
                               std::find(map.links.begin(), map.links.end(),
                                         LinkedTag(m_config, entry.value)) == map.links.end())) {
                handled = true;
                continue;
            }
            // A fallback mapping runs only while no earlier mapping of the tag has placed the
            // value.
            if (map.otherwise && placed)
                continue;
            const std::string role = map.roles ? RelatorRole(m_config, entry.value) : std::string();
            // A role is looked up by label alone, without falling back on the mapping's own
            // fields, so a translator does not land among the authors for lack of a better place.
            const int field = role.empty() ? ChooseField(map, record.workform, used)
                                           : LabelledField(record.workform, {role});
            if (field < 0 && (!role.empty() || map.fields.empty())) {
                // A value of its own kind (an original title, a translator) the workform has no
                // field for: noted as the map reads it.
                NoteValues(record, used, map, entry, role);
                placed = true;
                continue;
            }
            // The mapping lists fields but the workform uses none of them. Later mappings may
            // still take the value; if none does, "optional" decides whether it is dropped quietly
            // or reported.
            if (field < 0) {
                handled = handled || map.optional;
                continue;
            }
            // Left to the tag's later maps while the field holds something.
            if (map.ifEmpty && field != kRecordIdTarget) {
                const FieldBuild& build = m_build[static_cast<std::size_t>(field - 1)];
                if (!build.pieces.empty() || !build.dates.empty())
                    continue;
            }
            for (const std::string_view one : EntryValues(map, entry.value, joined)) {
                int unstorable = 0;
                std::string value = ApplyMapping(m_config, map, one, unstorable);
                if (unstorable > 0)
                    record.unplaced.push_back({entry.tag, PlacementFault::kUnstorable, 0});
                if (value.empty()) {
                    // Text that a DOI mapping could make nothing of is reported as not read,
                    // unless another mapping places or handles the entry. For other mappings an
                    // empty result counts as left out on purpose.
                    if (map.doi && !map.ignoreOthers && !TrimTaggedBlanks(one).empty())
                        notRead = true;
                    else
                        handled = true;
                    continue;
                }
                // Set before the storability test, so that a value reported there is not reported
                // again as having no field.
                placed = true;
                if (IsMostlyUnstorable(value)) {
                    record.unplaced.push_back({entry.tag, PlacementFault::kUnstorable, 0});
                    continue;
                }
                // Dates get no prefix, since Assemble still has to parse their text. For other
                // values it goes in before AddValue and so takes part in the search for repeats.
                if (!map.prefix.empty() && !map.date)
                    value.insert(0, map.prefix);
                if (field == kRecordIdTarget) {
                    // The first record ID wins; later ones are passed over without a report.
                    if (recordId.empty())
                        recordId = std::move(value);
                    continue;
                }
                if (!AddValue(map, m, field, std::move(value), entry.cut) && field == kKeywordField)
                    ++record.repeatedKeywords;
            }
        }
        if (!placed && !handled)
            pending.emplace_back(&entry,
                                 notRead ? PlacementFault::kNotRead : PlacementFault::kNoField);
    }
    for (const auto& [entry, fault] : pending) {
        // A broken line is named by its number and kept as it stands, even if the same text is
        // held elsewhere.
        if (fault == PlacementFault::kBrokenLine)
            Unplace(record, used, "line " + std::to_string(entry->line), fault, entry->value,
                    entry->cut);
        else if (fault == PlacementFault::kNotMapped && m_marcValues)
            Unplace(record, used, entry->tag, fault,
                    entry->tag + ": " +
                        MarcSubfields(entry->value, kMarcTextSubfields, " ",
                                      m_config.subfieldsAnywhere),
                    entry->cut);
        // A value another tag placed already (a series that is the source title) is not lost.
        else if (!TrimTaggedBlanks(entry->value).empty() && !IsHeld(entry->value))
            Unplace(record, used, entry->tag, fault, UnplacedText(*entry), entry->cut);
    }

    for (int n = 1; n <= kTaggedFieldCount; ++n) {
        FieldBuild& build = m_build[static_cast<std::size_t>(n - 1)];
        if (build.pieces.empty() && build.dates.empty())
            continue;
        const std::string bytes = Assemble(n, build);
        if (bytes.empty())
            continue;
        CStyledString& field = record.fields[static_cast<std::size_t>(n - 1)];
        int replaced = 0;
        int approximated = 0;
        field = ImportedText(bytes, m_config.charset, &replaced, &approximated);
        record.replacedCharacters += replaced;
        record.approximatedCharacters += approximated;
        // The length is checked after conversion, because the limit applies to the stored text and
        // not to the bytes read. A field is listed once in `cutFields`, whether it was cut here,
        // while gathering or already in the entry.
        if (field.GetLength() > kMaxImportedFieldLength) {
            field = field.Left(kMaxImportedFieldLength);
            build.cut = true;
        }
        if (build.cut)
            record.cutFields.push_back(n);
    }
    if (!recordId.empty()) {
        const CStyledString id = ImportedText(recordId, m_config.charset);
        record.recordId = id.GetText().substr(0, kMaxRecordIdLength);
    }
    return record;
}

ImportedRecord BuildImportedRecord(const TaggedConfig& config, const TaggedRecordText& text)
{
    // Makes a new builder for each call, so nothing cached is carried over. For many records,
    // keeping one builder and calling its Build saves asking for tags and workforms again.
    return ImportedRecordBuilder(config).Build(text);
}

} // namespace qx
