/*
 * Turns the byte stream of one record into a DBRecord: workform, record number, field texts,
 * styles, then characters. ReadEarlierRecord fetches the stream from the file and
 * DecodeEarlierRecord does the rest from memory. ParseEarlierTaggedFields splits the texts and
 * also tells where they end, which is where the style run table is looked for. Styles are applied
 * while the text still has its original bytes, and the character conversion comes last.
 */
#include "exchange/convert/earlier_record_reader.h"

#include "database/record.h"
#include "exchange/convert/earlier_database_characters.h"
#include "exchange/convert/earlier_database_file.h"
#include "exchange/convert/earlier_settings.h"
#include "exchange/convert/earlier_style_runs.h"
#include "foundation/styled_string.h"
#include "platform/exceptions.h"

namespace qx {

namespace {

constexpr uint8_t kItemMark = 0xFE;
constexpr uint8_t kEndCodes[] = {0x5C, 0xFF};
// Code 4 is field 1 and code 48 is field 45.
constexpr int kCodeToField = 3;

struct StreamLayout {
    size_t workformAt, numberAt, fieldsAt;
};

StreamLayout LayoutOf(const EarlierDatabaseHeader& header)
{
    // Offsets count from the stream, which lacks the block's first byte: offset 3 is byte 4 of the
    // block.
    return header.format == 20 ? StreamLayout{0, 1, 10} : StreamLayout{3, 6, 40};
}

} // namespace

// A mark makes the next byte a code, and the bytes after that are text. FE 04 41 42 FE 05 43 FE 5C
// puts "AB" in field 1 and "C" in field 2 and answers 9. A code that comes again adds to the same
// field.
size_t ParseEarlierTaggedFields(std::span<const uint8_t> stream, size_t start,
                                EarlierFieldTexts& fields)
{
    int field = 0;
    bool haveCode = false;
    for (size_t at = start; at < stream.size(); ++at) {
        const uint8_t byte = stream[at];
        if (byte == kItemMark) {
            haveCode = false;
        } else if (!haveCode) {
            // End codes count only in the code position; inside a text 0x5C is an ordinary
            // character.
            if (byte == kEndCodes[0] || byte == kEndCodes[1])
                return at + 1;
            haveCode = true;
            field = byte - kCodeToField;
        } else if (field >= 1 && field <= 45) {
            fields[static_cast<size_t>(field - 1)].push_back(static_cast<char>(byte));
        }
    }
    return stream.size();
}

// Each delimiter is dropped and switches underlining: with "_" as delimiter, "ab_cd_e" becomes
// "abcde" with "cd" underlined. Without a closing delimiter the underline runs to the end.
bool ApplyUnderlineDelimiter(CStyledString& field, uint8_t delimiter)
{
    const std::string& text = field.GetText();
    CStyledString result;
    bool underlined = false;
    bool collected = false;
    size_t pieceStart = 0;
    auto appendPiece = [&](size_t end) {
        const FormatRun run(underlined ? FormatRun::kUnderline : 0, 0, "", 0);
        result.AppendRun(text.data() + pieceStart, static_cast<int>(end - pieceStart), run);
    };
    for (size_t at = 0; at < text.size(); ++at) {
        if (static_cast<uint8_t>(text[at]) != delimiter)
            continue;
        // Set only by a delimiter with text directly before it; a field with none, such as "_abc",
        // is left as it was.
        if (at > pieceStart)
            collected = true;
        appendPiece(at);
        underlined = !underlined;
        pieceStart = at + 1;
    }
    if (!collected)
        return false;
    appendPiece(text.size());
    field = result;
    return true;
}

void DecodeEarlierRecord(const EarlierDatabaseHeader& header, std::span<const uint8_t> stream,
                         const EarlierSettingsDocument& settings, DBRecord& record)
{
    const StreamLayout layout = LayoutOf(header);
    const size_t numberSize = header.format == 20 ? 4 : 2;
    // Needs 5 bytes for format 20 and 8 for the others. The exception has no file name yet;
    // ReadEarlierRecord adds it.
    if (stream.size() < layout.numberAt + numberSize || stream.size() <= layout.workformAt)
        throw CFileException(CFileException::endOfFile);
    record.SetWorkform(stream[layout.workformAt]);
    const uint8_t* number = stream.data() + layout.numberAt;
    // Format 20 stores the low byte first, the others the high byte first: 2C 01 00 00 and 01 2C
    // are both 300.
    record.SetRecordIdNumber(
        header.format == 20 ? static_cast<int32_t>(number[0] | number[1] << 8 | number[2] << 16 |
                                                   static_cast<uint32_t>(number[3]) << 24)
                            : number[0] << 8 | number[1]);

    EarlierFieldTexts texts;
    const size_t end = ParseEarlierTaggedFields(stream, layout.fieldsAt, texts);
    for (int n = 1; n <= 45; ++n)
        if (!texts[static_cast<size_t>(n - 1)].empty())
            record.SetField(n, CStyledString(texts[static_cast<size_t>(n - 1)]));

    if (header.format == 20 || header.macintosh) {
        EarlierStyleRunTable runs;
        runs.ApplyToRecord(stream, end, record, settings);
    } else if (header.underlineDelimiter) {
        for (int n = 1; n <= 45; ++n) {
            CStyledString field = record.GetField(n);
            if (!field.IsEmpty() && ApplyUnderlineDelimiter(field, *header.underlineDelimiter))
                record.SetField(n, field);
        }
    }
    // Must follow the underline step, which compares the header's raw delimiter byte with
    // unconverted text.
    ConvertRecordCharacters(header.macintosh, record);
}

void ReadEarlierRecord(EarlierDatabaseFile& file, uint32_t first,
                       const EarlierSettingsDocument& settings, DBRecord& record)
{
    const std::vector<uint8_t> stream = file.ReadRecordStream(first);
    try {
        DecodeEarlierRecord(file.GetHeader(), stream, settings, record);
    } catch (CFileException& e) {
        if (e.m_strFileName.empty())
            e.m_strFileName = file.GetPath();
        // Rethrows the same object, so the name just set travels with it.
        throw;
    }
}

} // namespace qx
