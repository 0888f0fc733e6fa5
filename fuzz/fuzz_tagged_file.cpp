// Tagged files read by each kind of import format (MARC original script and roles, fields
// chosen by their labels among them): every input becomes records or nothing,
// within the reader's limits, every field built is one the record's workform takes, and what
// could not be placed is named in a report that stays UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/import/import_report.h"
#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_reader.h"
#include "foundation/text/text_edge.h"

namespace {

// The shipped formats' shapes: each tag-line form with indented and untagged continuations,
// MARC subfields and links, and every value rule; values no field takes go to field 44.
const char* const kConfigs[] = {
    "tag-line medline\nrecord-start PMID repeated\nrecord-end blank\ntype-tag PT\ntype "
    "\"Journal Article\" 0\ntype Letter 2\nunplaced 44\nmap FAU 1,7 name\nmap AU 1,7 name "
    "unless=FAU\nmap TI 4,9 once\nmap DP 20 date\nmap DEP 20 date\nmap AID 38 doi "
    "ignore-others\nmap MH 45 strip-start=*\nmap PMID id\nmap SO 10 source=journal unless=JT\n"
    "map SO 25 source=pages\nmap SO 20 date source=date\nmap PT 3 optional\nmap PL 9\n",
    "tag-line ris\nrecord-start TY\nrecord-end ER\ncontinuation untagged\ntype-tag TY\ntype "
    "BOOK 1\nmap AU 1,7 name split=;\nmap T2 32 types=1\nmap SP 25,26 once part=1\nmap EP 25 "
    "part=2 join=-\nmap PY 20 date\nmap DA 20 date\nmap KW 45 lines split=;\nmap JA 10 last\n"
    "map UR 38 doi-links\nmap DO 38 doi\nunplaced 44\ncharset windows-1252\n",
    "tag-line space\ntag-width 3\ncontinuation none\nrecord-end blank\nleader LDR\ntype-tag LDR "
    "6 2\ntype am 1\ntype-when 502 9\nmap 100 1,7 subfields=a fuller-name strip-end=\" ,\" "
    "name\nmap 245 4,9 subfields=ab strip-end=\" /:\" part=1 once isbd\nmap 880 4,9 link=245 "
    "part=1 if-empty subfields=ab\nmap 880 by-label label=\"original title\" link=245 otherwise "
    "subfields=ab note=\"Original: \"\nmap 880 42 link=* otherwise subfields=abc\nmap 700 1,7 "
    "subfields=a name roles\nmap 650 45 subfields subfield-join=\" -- \"\nmap 260 20 date "
    "subfields=c cataloguing\nmap 260 18 subfields=a cataloguing\nskip 001 9*\nunplaced 44\n"
    "trim off\n",
    "tag-line space\ntag-width 2\nrecord-start PT required\nrecord-end ER\nignore FN VR EF\n"
    "type-tag DT\ntype \"Meeting Abstract\" 2 if=PT=J,S\ntype \"Meeting Abstract\" 10\n"
    "map AF 1 lines split=; name\nmap SO 10 title-case\nmap DE 45 split=;\nmap PD 20 date\n"
    "map PS 25 once unless=BP\nmap VL 22\nunplaced 44\n",
    "tag-line percent\nrecord-start %0 repeated\nrecord-end blank\ncontinuation untagged\n"
    "map %A 1 name\nmap %K 45 lines\nmap %D 20 date\nmap %P 24\nunplaced 44\n",
    "tag-line equals\nrecord-start LDR\nrecord-end blank\nsubfield-mark anywhere\n"
    "map 245 4 subfields=ab\nmap 260 20 date subfields=c cataloguing\nunplaced none\n",
};

bool AnyField(int16_t, int field)
{
    return field % 3 != 0;
}

// Labels that name an original title and a role.
std::string AnyLabel(int16_t, int field)
{
    return field == 11 ? "Original Title" : field == 16 ? "Translator/Illustrator" : "Field";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qx::TaggedConfig config =
        qx::ParseTaggedConfig(kConfigs[data[0] % (sizeof(kConfigs) / sizeof(kConfigs[0]))]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    qx::TaggedRecordReader reader(config);
    qx::ImportedRecordBuilder builder(config, AnyField, AnyLabel);
    qx::ImportReport report;
    int32_t number = 1;
    reader.ReadText(text, [&](qx::TaggedRecordText recordText) {
        const qx::ImportedRecord record = builder.Build(recordText);
        for (int n = 1; n <= qx::kTaggedFieldCount; ++n) {
            if (record.Field(n).GetLength() > qx::kMaxImportedFieldLength)
                __builtin_trap();
            if (!record.Field(n).IsEmpty() && !AnyField(record.workform, n))
                __builtin_trap();
        }
        if (record.recordId.size() > 20)
            __builtin_trap();
        // What could not be placed is named, and kept only in a field the workform takes.
        for (const qx::UnplacedValue& value : record.unplaced)
            if (value.what.empty() || (value.keptIn && !AnyField(record.workform, value.keptIn)))
                __builtin_trap();
            else
                report.AddUnplaced(number, qx::ValidUtf8(value.what), "why");
        report.AddRepeatedKeywords(number++, record.repeatedKeywords);
        return true;
    });
    report.outsideLines = reader.GetSkippedTagLines().count;
    report.outsideLineNumbers = reader.GetSkippedTagLines().lines;
    // The report crosses the bus as a string: it is UTF-8 whatever the file held.
    if (!qx::IsValidUtf8(qx::ImportReportText(report)))
        __builtin_trap();
    return 0;
}
