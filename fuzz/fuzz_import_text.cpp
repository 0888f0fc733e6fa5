// Import files as text: any bytes, in any line-end form, character set or UTF-16, read line by
// line from the file, give the lines of the same text decoded at once (in the character set
// recognised from the whole), always valid UTF-8, and the format recognition reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/tagged/tagged_format_recognition.h"
#include "exchange/tagged/tagged_text_source.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_file_charsets.h"
#include "fuzz/fuzz_file.h"

namespace {

const qx::TaggedConfig& Recogniser()
{
    static const qx::TaggedConfig config =
        qx::ParseTaggedConfig("tag-line ris\nrecord-start TY\nrecord-end ER\nrecognise TY ER\n");
    return config;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = qx::fuzz::FuzzFilePath("import_text", ".ris");
    if (!qx::fuzz::WriteFuzzFile(path, data, size))
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qx::ImportTextEncoding encoding = qx::DetectImportTextEncoding(bytes);
    const std::string decoded = encoding == qx::ImportTextEncoding::kBytes
                                    ? qx::DecodeTextFile(bytes, qx::RecogniseTextFileCharset(bytes))
                                    : qx::DecodeImportText(bytes);
    std::vector<std::string> whole;
    qx::ForEachTextLine(decoded, [&](std::string_view line) {
        whole.emplace_back(line);
        return true;
    });
    qx::RecognitionScore(Recogniser(), decoded);

    qx::ImportTextSource source;
    std::string error;
    if (!source.Open(path, error)) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    std::vector<std::string> lines;
    std::string line;
    uint64_t last = 0;
    while (source.NextLine(line)) {
        if (!qx::IsValidUtf8(line))
            __builtin_trap();
        lines.push_back(line);
        if (source.GetConsumed() < last || source.GetConsumed() > source.GetSize())
            __builtin_trap();
        last = source.GetConsumed();
    }
    // Read in windows or at once, the text has the same lines (UTF-16 converts the same way
    // when no character is split by a broken sequence at a window's edge).
    if (!source.Failed() && encoding == qx::ImportTextEncoding::kBytes && lines != whole)
        __builtin_trap();
    return 0;
}
