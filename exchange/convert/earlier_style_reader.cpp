/*
 * Translates an earlier-version style file, line by line, into the entry formats of an output
 * style. Begin must run first; ParseLine then handles one line per call until the reader is done.
 * Lines with a "$" keyword only change state: the author and date settings and the list of current
 * workforms. Any other line that is not a comment is a field line, which is appended to the
 * template of each listed workform using the settings in force at that point, so line order
 * matters. When no replacement is chosen for an unknown workform, the target pointer becomes null,
 * which is how the caller learns of it.
 */
#include "exchange/convert/earlier_style_reader.h"

#include <climits>
#include <cstdint>

#include "database/fields/workform_list.h"
#include "foundation/messages/messages.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "resources/strings_conversion.h"
#include "styles/output_style_doc.h"
#include "styles/templates/template_token_table.h"

namespace qx {
namespace {

bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads keyword values the way the file's formats were written ("@%d", "@%[^@]", "@%s"), but
// bounded by the line: a text may be empty and never runs past the line's end.
class ValueScanner {
public:
    ValueScanner(const std::string& line, std::size_t at) : m_line(line), m_pos(at) {}

    // The keyword itself, then any blanks, then "@".
    bool Keyword(std::string_view keyword)
    {
        if (m_line.compare(m_pos, keyword.size(), keyword) != 0)
            return false;
        m_pos += keyword.size();
        SkipSpace();
        return At();
    }
    bool At()
    {
        if (m_pos < m_line.size() && m_line[m_pos] == '@') {
            ++m_pos;
            return true;
        }
        return false;
    }
    void SkipSpace()
    {
        while (m_pos < m_line.size() && IsScanSpace(m_line[m_pos]))
            ++m_pos;
    }
    // "%d": blanks, a sign, at least one digit; clamped to the 32-bit range.
    bool Int(std::int32_t& value)
    {
        SkipSpace();
        std::size_t p = m_pos;
        bool negative = false;
        if (p < m_line.size() && (m_line[p] == '-' || m_line[p] == '+'))
            negative = m_line[p++] == '-';
        const std::size_t digits = p;
        long long magnitude = 0;
        while (p < m_line.size() && m_line[p] >= '0' && m_line[p] <= '9') {
            // Adding digits stops once the value passes INT_MAX, so the 64-bit sum cannot
            // overflow; the remaining digits are still consumed. "99999999999" stops at 9999999999
            // and is clamped to 2147483647.
            if (magnitude <= INT_MAX)
                magnitude = magnitude * 10 + (m_line[p] - '0');
            ++p;
        }
        // On failure the blanks stay skipped, but a lone sign is not consumed.
        if (p == digits)
            return false;
        m_pos = p;
        const long long signedValue = negative ? -magnitude : magnitude;
        value = static_cast<std::int32_t>(signedValue > INT_MAX   ? INT_MAX
                                          : signedValue < INT_MIN ? INT_MIN
                                                                  : signedValue);
        return true;
    }
    // "%1c": any one character.
    bool Char(char& c)
    {
        if (m_pos >= m_line.size())
            return false;
        c = m_line[m_pos++];
        return true;
    }
    // "%[^@]": the text up to the next "@" or the end of the line, possibly empty.
    void Text(std::string& text)
    {
        // Without another "@", find gives npos and min turns it into the line's end. The "@"
        // itself is left for the caller's At().
        const std::size_t end = std::min(m_line.find('@', m_pos), m_line.size());
        text = m_line.substr(m_pos, end - m_pos);
        m_pos = end;
    }
    // "%s": blanks, then a word of at least one character without blanks.
    bool Word(std::string& word)
    {
        SkipSpace();
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && !IsScanSpace(m_line[m_pos]))
            ++m_pos;
        word = m_line.substr(start, m_pos - start);
        return !word.empty();
    }

private:
    // Held by reference: the line must outlive the scanner.
    const std::string& m_line;
    std::size_t m_pos;
};

// atoi: blanks, a sign and digits; anything else gives 0.
int ParseFieldNumber(const std::string& text)
{
    std::int32_t value = 0;
    ValueScanner scanner(text, 0);
    return scanner.Int(value) ? value : 0;
}

bool IsAuthorField(int code)
{
    // MapFieldForWorkform changes only codes 9 and 10, so skipping it for these codes loses
    // nothing.
    return code == 1 || code == 7 || code == 16 || code == 30;
}

bool IsDateField(int code)
{
    return code == 12 || code == 20 || code == 21;
}

constexpr char kNewLineMarker = '^';
constexpr char kSeparatorMarker = '>';

enum class Markers { kNone, kNewLine, kSeparator, kBoth };

// Strips the markers at the start of the text into `rest` and tells which were there. Only the
// order "^>" counts as both; in ">^x" the "^" stays in `rest` as text.
Markers LeadingMarkers(const std::string& text, std::string& rest)
{
    if (text.size() >= 2 && text[0] == kNewLineMarker && text[1] == kSeparatorMarker) {
        rest = text.substr(2);
        return Markers::kBoth;
    }
    if (!text.empty() && text[0] == kSeparatorMarker) {
        rest = text.substr(1);
        return Markers::kSeparator;
    }
    if (!text.empty() && text[0] == kNewLineMarker) {
        rest = text.substr(1);
        return Markers::kNewLine;
    }
    rest = text;
    return Markers::kNone;
}

} // namespace

EarlierStyleReader::EarlierStyleReader(CFile& source, COutputStyleDoc& target,
                                       const WorkformList& workforms,
                                       EarlierStyleWorkformChooser chooser)
    : m_source(source), m_target(&target), m_workforms(workforms), m_chooser(std::move(chooser)),
      m_lines(source)
{
}

// Resets the line state and gives the style a citation format that consists of just the citation
// number. The target is changed and marked modified even if no line follows.
void EarlierStyleReader::Begin()
{
    m_done = false;
    m_lineCount = 0;
    m_toggles = {};
    CitationFormat numbered;
    numbered.templateText = TemplateTokenTable::StoredToken(TemplateCode::CitationNumber);
    m_target->StoreFirstCitationFormat(kDefaultReferenceType, numbered);
    m_target->SetModifiedFlag(true);
}

void EarlierStyleReader::CloseSource()
{
    m_source.Close();
}

void EarlierStyleReader::ParseLine()
{
    // Also covers calls made after ReadWorkforms gave up and cleared the target.
    if (m_done || m_target == nullptr) {
        m_done = true;
        return;
    }
    std::string line;
    if (m_lines.ReadLine(line, kLineBufferSize, m_macintosh) == 0 || line == "@@") {
        m_done = true;
        return;
    }
    ++m_lineCount;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '%')
        return;
    // Mapped before the dispatch, so that texts kept in the settings and texts copied into
    // templates both go through it.
    MapEarlierStyleLine(line, m_macintosh);

    // A keyword counts anywhere in the line, and the first match in this order wins. The readers'
    // results are ignored: a malformed keyword line is not tried again as a field line.
    std::size_t at = 0;
    if ((at = line.find("$DASH")) != std::string::npos)
        ReadDash(line, at);
    else if ((at = line.find("$DATE")) != std::string::npos)
        ReadDate(line, at);
    else if ((at = line.find("$IF")) != std::string::npos)
        ReadWorkforms(line, at);
    else if ((at = line.find("$SEPS")) != std::string::npos)
        ReadSeparators(line, at);
    else if ((at = line.find("$AUTHOR")) != std::string::npos)
        ReadAuthor(line, at);
    else
        TranslateFieldLine(line);
}

// The flag takes effect as soon as it is read: "$DASH@1" sets it and keeps the earlier text, while
// "$DASH@1@---" sets both.
bool EarlierStyleReader::ReadDash(const std::string& line, std::size_t at)
{
    ValueScanner scan(line, at);
    char flag = 0;
    if (!scan.Keyword("$DASH") || !scan.Char(flag))
        return false;
    m_author.dashFlag = flag != '0' ? 1 : 0;
    if (!scan.At())
        return false;
    std::string text;
    scan.Text(text);
    m_author.dashText = CStyledString(text);
    return true;
}

// Fills a local copy and commits it only when the whole line parses, so a bad line leaves the
// earlier date settings in force. In "$DATE@7@1@4@1@@@@ @@@0" the fourth text is a blank, which
// layout 7 puts between month and year.
bool EarlierStyleReader::ReadDate(const std::string& line, std::size_t at)
{
    ValueScanner scan(line, at);
    EarlierDateSettings read;
    if (!scan.Keyword("$DATE") || !scan.Int(read.layout) || !scan.At() ||
        !scan.Int(read.dayFormat) || !scan.At() || !scan.Int(read.monthFormat) || !scan.At() ||
        !scan.Int(read.yearFormat) || !scan.At())
        return false;
    for (CStyledString& text : read.texts) {
        std::string plain;
        scan.Text(plain);
        text = CStyledString(plain);
        if (!scan.At())
            return false;
    }
    if (!scan.Int(read.disable))
        return false;
    m_date = read;
    return true;
}

// Makes the named workforms the current ones. A name runs to the next blank, so "$IF@A @B" names A
// and B, but "$IF@A@B" names a single workform "A@B".
void EarlierStyleReader::ReadWorkforms(const std::string& line, std::size_t at)
{
    ValueScanner scan(line, at);
    std::vector<std::string> names;
    if (scan.Keyword("$IF")) {
        std::string word;
        while (names.size() < kMaxWorkforms && scan.Word(word)) {
            names.push_back(word.substr(0, kMaxNameLength));
            scan.SkipSpace();
            if (!scan.At())
                break;
        }
    }
    // Cleared even when the keyword is malformed; field lines then go nowhere until the next good
    // "$IF".
    m_ifWorkforms.clear();
    for (std::string name : names) {
        int16_t id = m_workforms.GetIdByNameOrLetter(name);
        // Asks again until a name is found. Having no chooser counts the same as a chooser that
        // answers nothing.
        while (id == kDefaultWorkformId) {
            MessageBoxById(IDS_WORKFORM_NOT_FOUND, {StoredArg(name)}, MB_OK);
            std::optional<std::string> chosen;
            if (m_chooser)
                chosen = m_chooser(name);
            if (!chosen) {
                // The null target makes ReadEarlierStyleFile answer false. Workforms handled
                // earlier in this loop have already had their formats emptied.
                m_target = nullptr;
                m_done = true;
                m_ifWorkforms.clear();
                return;
            }
            name = chosen->substr(0, kMaxNameLength);
            id = m_workforms.GetIdByNameOrLetter(name);
        }
        const auto type = static_cast<ReferenceType>(id);
        // Starts from an empty format because field lines append; a later "$IF" with the same
        // workform therefore begins its template anew.
        m_target->StoreEntryFormat(type, BibliographyEntryFormat());
        m_ifWorkforms.push_back(type);
    }
    m_toggles = {};
}

// Each text is stored as it is read, so a short line changes only the ones it reaches: "$SEPS@, @
// and " sets separators a and b and keeps c.
bool EarlierStyleReader::ReadSeparators(const std::string& line, std::size_t at)
{
    ValueScanner scan(line, at);
    if (!scan.Keyword("$SEPS"))
        return false;
    CStyledString* targets[] = {&m_author.separatorA, &m_author.separatorB, &m_author.separatorC};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0 && !scan.At())
            return false;
        std::string text;
        scan.Text(text);
        *targets[i] = CStyledString(text);
    }
    return true;
}

// Needs ten numbers; the first is read but not kept, so the second becomes o1. The options change
// only when all ten parse.
bool EarlierStyleReader::ReadAuthor(const std::string& line, std::size_t at)
{
    ValueScanner scan(line, at);
    std::int32_t values[10] = {};
    if (!scan.Keyword("$AUTHOR"))
        return false;
    for (std::size_t i = 0; i < 10; ++i) {
        if ((i > 0 && !scan.At()) || !scan.Int(values[i]))
            return false;
    }
    for (std::size_t i = 0; i < 9; ++i)
        m_author.options[i] = values[i + 1];
    return true;
}

// Splits "prefix@number@suffix" and sends the pieces to each current workform. A line without "@"
// is all prefix, and its empty number reads as 0, the code for the record id.
void EarlierStyleReader::TranslateFieldLine(const std::string& line)
{
    const std::size_t firstAt = line.find('@');
    const std::string prefix = line.substr(0, firstAt);
    std::string number;
    std::string suffix;
    if (firstAt != std::string::npos) {
        const std::size_t secondAt = line.find('@', firstAt + 1);
        number = line.substr(firstAt + 1, secondAt == std::string::npos ? std::string::npos
                                                                        : secondAt - firstAt - 1);
        if (secondAt != std::string::npos)
            suffix = line.substr(secondAt + 1);
    }
    const int value = ParseFieldNumber(number);
    // Only the low byte is kept: -1 becomes 255. -2 would become 254, but outside Macintosh files
    // it stands for code 0.
    int code = value & 0xFF;
    if (!m_macintosh && value == -2)
        code = 0;

    std::string outer;
    std::string inner = prefix;
    const std::size_t open = prefix.find(kGroupStartChar);
    if (open != std::string::npos) {
        outer = prefix.substr(0, open);
        inner = prefix.substr(open + 1);
    }
    std::string innerSuffix = suffix;
    std::string outerSuffix;
    const std::size_t close = suffix.find(kGroupEndChar);
    if (close != std::string::npos) {
        innerSuffix = suffix.substr(0, close);
        outerSuffix = suffix.substr(close + 1);
    }
    for (ReferenceType workform : m_ifWorkforms)
        TranslateFieldForWorkform(workform, code, outer, inner, innerSuffix, outerSuffix,
                                  open != std::string::npos, close != std::string::npos);
}

// Loads the workform's format into m_work, appends this line's pieces to its template and stores
// it back. The group-start character is written first, so text that stood before it in the file
// ends up inside the group; text after the group-end character is likewise moved inside.
void EarlierStyleReader::TranslateFieldForWorkform(ReferenceType workform, int code,
                                                   const std::string& outer, std::string inner,
                                                   const std::string& innerSuffix,
                                                   const std::string& outerSuffix, bool openedGroup,
                                                   bool closedGroup)
{
    m_work = BibliographyEntryFormat();
    m_target->LoadEntryFormat(workform, m_work);

    std::string rest;
    if (openedGroup) {
        AppendText(std::string(1, kGroupStartChar));
        switch (LeadingMarkers(outer, rest)) {
        case Markers::kBoth:
            AppendText("|\n" + rest + "|");
            break;
        case Markers::kSeparator:
            AppendText("|" + rest + "|");
            break;
        case Markers::kNewLine:
            AppendText("\n" + rest);
            break;
        case Markers::kNone:
            AppendText(outer);
            break;
        }
    }
    // Text with a separator marker is written at once and cleared, so it is not added again before
    // the field: ">. " gives "|. |". With "^" alone it stays in `inner` and goes out later, so
    // "^Vol. " gives "|" and a line break, then "Vol. ".
    switch (LeadingMarkers(inner, rest)) {
    case Markers::kBoth:
        AppendText("|\n" + rest + "|");
        inner.clear();
        break;
    case Markers::kSeparator:
        AppendText("|" + rest + "|");
        inner.clear();
        break;
    case Markers::kNewLine:
        inner = "\n" + rest;
        break;
    case Markers::kNone:
        break;
    }

    if (IsDateField(code)) {
        TranslateDateField(code, inner, innerSuffix);
    } else {
        // The author settings go into m_work, so this has to happen between loading and storing
        // the format.
        if (IsAuthorField(code))
            SetAuthorFormat(code);
        else
            code = MapFieldForWorkform(code, workform);
        if (!inner.empty())
            AppendText("|" + inner);
        EmitFieldToken(code);
        AppendText(innerSuffix);
    }

    // Tested apart from openedGroup, since a group may open on one field line and close on a later
    // one.
    if (closedGroup) {
        AppendText(outerSuffix);
        AppendText(std::string(1, kGroupEndChar));
    }
    m_target->StoreEntryFormat(workform, m_work);
}

// m_toggles is passed on from call to call instead of starting afresh; Begin and a completed
// ReadWorkforms reset it.
void EarlierStyleReader::AppendStyled(const CStyledString& text)
{
    CStyledString toggled = text;
    ApplyStyleToggles(toggled, m_toggles);
    m_work.templateText += toggled;
}

void EarlierStyleReader::EmitFieldToken(int code)
{
    std::optional<TemplateCode> token;
    if (code == 0)
        token = TemplateCode::RecordId;
    else if (code >= kFirstTemplateField && code <= kLastTemplateField)
        token = FieldTemplateCode(code);
    else
        token = TemplateTokenTable::CodeOfStoredByte(static_cast<unsigned char>(code));
    // A code with no token adds nothing, but the texts around the field are still written.
    if (token)
        AppendText(TemplateTokenTable::StoredToken(*token));
}

// Applies at most one move per field. Where both apply, 10 goes to its target and 9 becomes 10,
// without being moved a second time.
int EarlierStyleReader::MapFieldForWorkform(int field, ReferenceType workform) const
{
    const auto id = static_cast<int16_t>(workform);
    if (field == 10 && m_workforms.NeedsField10Move(id))
        return m_workforms.GetField10MoveTarget(id);
    if (field == 9 && m_workforms.NeedsField9To10Move(id))
        return 10;
    return field;
}

void EarlierStyleReader::SetAuthorFormat(int field)
{
    ApplyEarlierAuthorSettings(m_author, m_work.AuthorFormat(field));
}

// Writes the line's prefix, the layout's leading text, the field, the layout's trailing text and
// the line's suffix, in that order. "|" is written only when some text precedes the field. With an
// unknown layout the layout texts are left out, though the page's formats are still set.
void EarlierStyleReader::TranslateDateField(int field, const std::string& innerPrefix,
                                            const std::string& innerSuffix)
{
    const std::optional<DateLayoutTexts> texts =
        ApplyEarlierDateSettings(m_date, m_work.DateFormat(field));
    if (texts) {
        if (!innerPrefix.empty() || !texts->before.IsEmpty()) {
            AppendText("|" + innerPrefix);
            AppendStyled(texts->before);
        }
        EmitFieldToken(field);
        AppendStyled(texts->after);
    } else {
        if (!innerPrefix.empty())
            AppendText("|" + innerPrefix);
        EmitFieldToken(field);
    }
    AppendText(innerSuffix);
}

// Throws before touching the target when the file cannot be opened. Answers false when a workform
// stayed unresolved; the target then keeps whatever the earlier lines stored.
bool ReadEarlierStyleFile(const std::filesystem::path& path, COutputStyleDoc& target,
                          const WorkformList& workforms, const EarlierStyleWorkformChooser& chooser)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw error;
    EarlierStyleReader reader(file, target, workforms, chooser);
    reader.Begin();
    while (!reader.IsDone())
        reader.ParseLine();
    reader.CloseSource();
    return reader.GetTarget() != nullptr;
}

} // namespace qx
