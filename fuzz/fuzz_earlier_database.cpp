// Reads arbitrary bytes as the data file of an earlier-version block database: header check,
// free-block list, record scan, block chains, tagged fields, style-run tables, underline
// delimiters and the character tables. The same bytes are read as its settings file, whose
// workforms the records are decoded against.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "database/record.h"
#include "exchange/convert/earlier_database_file.h"
#include "exchange/convert/earlier_record_reader.h"
#include "exchange/convert/earlier_settings.h"
#include "fuzz/fuzz_file.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qx;
    EarlierSettingsDocument settings;
    try {
        settings.ReadBytes(std::vector<uint8_t>(data, data + size));
        for (int b = 0; b < settings.GetBlockCount(); ++b) {
            settings.GetWorkformName(b);
            for (int n = 1; n <= 45; ++n)
                settings.GetFieldLabel(b, n);
        }
    } catch (const CException&) {
    }
    const std::string path = fuzz::FuzzFilePath("earlier_database", ".dat");
    if (fuzz::WriteFuzzFile(path, data, size)) {
        EarlierDatabaseFile file;
        file.SetPath(path);
        if (file.Open()) {
            try {
                if (file.IsDosFormat())
                    file.ReadFreeBlockList();
                for (uint32_t block = file.FindFirstRecordBlock(); block != 0;
                     block = file.FindNextRecordBlock(block)) {
                    DBRecord record;
                    try {
                        ReadEarlierRecord(file, block, settings, record);
                    } catch (const CFileException&) {
                    }
                }
            } catch (const CException&) {
            }
            file.Close();
        }
    }
    std::remove(path.c_str());
    return 0;
}
