// Tagged files read by each kind of import format: every input becomes records or nothing,
// within the reader's limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_reader.h"

namespace {

// The shipped formats' shapes: dash tags with indented and untagged continuations, space tags
// with MARC subfields, and every value rule.
const char* const kConfigs[] = {
    "record-start PMID\nrecord-end blank\ntype-tag PT\ntype \"Journal Article\" 0\n"
    "map FAU 1\nmap AU 1 initials unless=FAU\nmap TI 4\nmap DP 20 date once\nmap AID 38 doi\n"
    "map MH 45 strip-start=*\nmap PMID id\n",
    "record-start TY\nrecord-end ER\ncontinuation untagged\ntype-tag TY\ntype BOOK 1\n"
    "map AU 1\nmap T2 9 types=1\nmap SP 25 once\nmap EP 25 join=-\nmap PY 20 date\n"
    "charset windows-1252\n",
    "tag-line space\ncontinuation none\nrecord-end blank\nmap 100 1 subfields=a strip-end=\" ,\"\n"
    "map 245 9 subfields=ab strip-end=\" /:\"\nmap 650 45 subfields\ntrim off\n",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qx::TaggedConfig config =
        qx::ParseTaggedConfig(kConfigs[data[0] % (sizeof(kConfigs) / sizeof(kConfigs[0]))]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    qx::TaggedRecordReader reader(config);
    reader.ReadText(text, [&](qx::TaggedRecordText recordText) {
        const qx::ImportedRecord record = qx::BuildImportedRecord(config, recordText);
        for (int n = 1; n <= qx::kTaggedFieldCount; ++n)
            if (record.Field(n).GetLength() > qx::kMaxImportedFieldLength)
                __builtin_trap();
        if (record.recordId.size() > 20)
            __builtin_trap();
        return true;
    });
    return 0;
}
