// PubMed server answers: any bytes read as a search answer or cut into records without
// reading past the text; the records cover no more than the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/pubmed/pubmed_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto answer = qx::ReadPubMedSearchAnswer(text, &error)) {
        if (answer->count < 0 || (answer->count > 0 && answer->webEnv.empty()))
            __builtin_trap();
    }
    for (const bool final : {false, true}) {
        std::size_t consumed = 0;
        std::size_t total = 0;
        for (const std::string_view record : qx::SplitMedlineRecords(text, final, consumed)) {
            if (record.empty() || record.data() < text.data() ||
                record.data() + record.size() > text.data() + text.size())
                __builtin_trap();
            total += record.size();
            if (qx::LooksLikeMedlineRecord(record) && (record.size() < 6 || record[4] != '-'))
                __builtin_trap();
        }
        if (consumed > size || total > consumed || (final && consumed != size))
            __builtin_trap();
    }
    return 0;
}
