// EarlierStyleReader: turns an earlier-version ".qnc" punctuation/style file into the
// bibliography entry formats of an output style, one line at a time.
//
// The file is read through BufferedLineReader (lines of at most 255 characters) and ends at
// the end of the file, at an empty line or at a line "@@"; lines whose first character after
// blanks and tabs is "%" are comments. Each other line is mapped through the DOS or Macintosh
// table (earlier_style_text.h) and is then one of:
//
//   $DASH @f@text              dash flag (any character but "0" is on) and dash text
//   $DATE @D1@D2@D3@D4@T1@..@T6@D5@   date layout, formats, texts; all eleven values or ignored
//   $IF @name @name ...        up to 26 workform names or letters A..T: the workforms that
//                              the following field lines write into
//   $SEPS @a@b@c               author separators and abbreviation text
//   $AUTHOR @x@o1@..@o9@       author options; all ten numbers or ignored
//   prefix@number@suffix       a field line: the field's token with the texts around it
//
// A keyword counts anywhere in the line (first match in the order above) and its values are
// read from where it stands. Texts are bounded by the line; names keep at most 31 characters.
// A field number that is not a number gives the record ID; the field code is its low byte (in
// a DOS file -2 is the record ID). Codes with no stored token (above 45, except the role codes
// 250..255) print no token, only their texts, so no unknown token reaches the formatter.
//
// Each field line is appended, for every workform of the last "$IF" line, to the template of
// the workform's entry format; author fields (1, 7, 16, 30) also set their author sheet from
// the author values, date fields (12, 20, 21) their date page from the date values. The style
// toggles of the texts carry over from piece to piece, line to line and workform to workform;
// only "$IF" lines and Begin clear them.
//
// A "$IF" name that no workform has shows message IDS_WORKFORM_NOT_FOUND and asks the chooser for
// another name, until one is found; Cancel clears the target (GetTarget answers nullptr) and ends
// the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/convert/buffered_line_reader.h"
#include "exchange/convert/earlier_style_options.h"
#include "exchange/convert/earlier_style_text.h"
#include "styles/records/format_sets.h"
#include "styles/templates/template_codes.h"

namespace qx {

class CFile;
class COutputStyleDoc;
class WorkformList;

// Answers the name of the workform to take instead of `missing`, or nullopt on Cancel.
using EarlierStyleWorkformChooser =
    std::function<std::optional<std::string>(const std::string& missing)>;

class EarlierStyleReader {
public:
    static constexpr std::size_t kLineBufferSize = 256;
    static constexpr std::size_t kMaxWorkforms = 26;
    static constexpr std::size_t kMaxNameLength = 31;

    // The source file (read from its current position), the target and the workform list must
    // outlive the reader.
    EarlierStyleReader(CFile& source, COutputStyleDoc& target, const WorkformList& workforms,
                       EarlierStyleWorkformChooser chooser);

    // Starts a conversion: resets the counters and toggles, stores a "<Default>" first-citation
    // format that prints the citation number alone, and marks the target modified.
    void Begin();
    // Reads and translates one line; sets the done flag at the end. Read errors raise the
    // file exception.
    void ParseLine();
    bool IsDone() const { return m_done; }
    // Closes the source file.
    void CloseSource();

    // The target style; nullptr after the user cancelled a workform choice.
    COutputStyleDoc* GetTarget() const { return m_target; }
    int GetLineCount() const { return m_lineCount; }

private:
    bool ReadDash(const std::string& line, std::size_t at);
    bool ReadDate(const std::string& line, std::size_t at);
    void ReadWorkforms(const std::string& line, std::size_t at);
    bool ReadSeparators(const std::string& line, std::size_t at);
    bool ReadAuthor(const std::string& line, std::size_t at);
    void TranslateFieldLine(const std::string& line);
    void TranslateFieldForWorkform(ReferenceType workform, int code, const std::string& outer,
                                   std::string inner, const std::string& innerSuffix,
                                   const std::string& outerSuffix, bool openedGroup,
                                   bool closedGroup);

    void AppendStyled(const CStyledString& text);
    void AppendText(const std::string& text) { AppendStyled(CStyledString(text)); }
    void EmitFieldToken(int code);
    int MapFieldForWorkform(int field, ReferenceType workform) const;
    void SetAuthorFormat(int field);
    void TranslateDateField(int field, const std::string& innerPrefix,
                            const std::string& innerSuffix);

    CFile& m_source;
    COutputStyleDoc* m_target;
    const WorkformList& m_workforms;
    EarlierStyleWorkformChooser m_chooser;
    BibliographyEntryFormat m_work;
    bool m_done = false;
    int m_lineCount = 0;
    bool m_macintosh = false;
    BufferedLineReader m_lines;
    EarlierAuthorSettings m_author;
    EarlierDateSettings m_date;
    std::vector<ReferenceType> m_ifWorkforms;
    StyleToggles m_toggles;
};

// Runs a reader over the whole file at `path` into `target` (Begin, every line, CloseSource).
// Answers false when the user cancelled a workform choice: the target is then not to be
// saved again. Raises the file exception when the file cannot be opened or read.
bool ReadEarlierStyleFile(const std::filesystem::path& path, COutputStyleDoc& target,
                          const WorkformList& workforms,
                          const EarlierStyleWorkformChooser& chooser);

} // namespace qx
