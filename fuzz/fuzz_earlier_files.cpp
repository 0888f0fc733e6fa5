// The recognisers of earlier-version files (the first bytes of any file picked for Convert
// File or opened) and the older version's settings file that the workform import reads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exchange/convert/earlier_file_kinds.h"
#include "exchange/convert/earlier_workform_import.h"
#include "fuzz/fuzz_file.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto header = qx::ParseFamilyFileHeader(std::span(data, size)))
        for (const char* name : {"a.frm", "a.LST", "a.qos", "a"})
            qx::IsEarlierFamilyFile(*header, name);
    static const std::string file = qx::fuzz::FuzzFilePath("earlier_files", ".frm");
    if (!qx::fuzz::WriteFuzzFile(file, data, size))
        return 0;
    uint16_t kind = 0, version = 0;
    try {
        qx::IsEarlierVersionFile(file, kind, version);
    } catch (const qx::CException&) {
    }
    qx::ReadIniString(file, "Application Options", "Application Pathname");
    qx::ReadIniString(file, "Directories", "Workform File Path");
    return 0;
}
