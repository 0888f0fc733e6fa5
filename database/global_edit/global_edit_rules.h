// The rules of the global edit commands on one record's fields, without documents or passes:
// the separator of a field, when added or moved text needs one, the word search of Find and
// Replace and its replacement loop, and the changes of Global Edit and Move Field.
//
// Text is the stored 8-bit text (Windows-1252); case folding and letter classes come from the
// fixed tables of foundation/text/char_tables.h, never the process locale.
#pragma once

#include <string>
#include <string_view>

#include "foundation/field_set.h"
#include "foundation/styled_string.h"

namespace qx {

class DBRecord;
class WorkformListBase;

// Global Edit's modes, in the order of its combo box.
enum class GlobalEditMode : int {
    addToBeginning = 0,
    addToEnd = 1,
    replaceField = 2,
    clearField = 3,
};

// Move Field's modes, in the order of its combo box.
enum class MoveFieldMode : int {
    moveToBeginning = 0,
    moveToEnd = 1,
    replaceTarget = 2,
};

// "//" for the author fields 1, 7, 16 and 30, "/" for the keyword field 45, a blank elsewhere.
std::string_view FieldSeparator(int field);
bool IsAuthorField(int field);
inline constexpr int kKeywordField = 45;

// Whether `text` begins / ends with `piece`; a text shorter than the piece never does.
bool BeginsWith(std::string_view text, std::string_view piece);
bool EndsWith(std::string_view text, std::string_view piece);

// Global Edit in mode 0 or 1: the separator to put between `text` and the non-empty `field`
// (field number `field`), or an empty view when none is needed: an empty field needs none, and
// none when the pieces already meet at a separator (mode 0: text ends or field begins with it;
// mode 1: text begins or field ends with it). An empty text still gets one.
std::string_view GlobalEditSeparator(GlobalEditMode mode, std::string_view text,
                                     std::string_view fieldText, int field);
// Move Field in mode 0 or 1 from text `from` into `to` (field number `toField`): the separator
// of the target field, or empty when `to` is empty or the pieces already meet at a separator
// (mode 0: from ends or to begins with it; mode 1: to ends or from begins with it).
std::string_view MoveFieldSeparator(MoveFieldMode mode, std::string_view from, std::string_view to,
                                    int toField);

// The first occurrence of `find` in `text`: [start, end) as positions in `text`. Without
// `matchCase` both are compared lower-cased. With `wholeWords` an occurrence counts only when
// each end is a word boundary (the text's edge, a neighbour that is no letter or digit, or its
// own end character that is none); a rejected one resumes the search one character after its
// start. False for an empty find text or an empty text.
bool FindWholeWord(std::string_view text, std::string_view find, bool wholeWords, bool matchCase,
                   size_t& start, size_t& end);

struct FindReplaceOptions {
    std::string find;
    std::string replace;
    bool matchCase = false;
    bool wholeWords = false;
};

// Replaces every occurrence in field `field` (its number decides the separators) and answers
// how many were replaced. An empty replacement widens each match so that no stray blank,
// line break or separator stays behind. The search resumes after the inserted text, so a
// replacement that contains the find text is never searched again. Runs around each change are
// kept; the inserted text takes the format of the run it replaces.
int ReplaceAllInField(CStyledString& value, int field, const FindReplaceOptions& options);

// Global Edit on one record: each selected field 1-45 that takes part (every one when
// clearing, else those the record's workform uses) gets the change. Answers whether any field
// took part (the record then counts as changed, even when its text stayed the same).
bool ApplyGlobalEdit(DBRecord& record, const FieldSet& fields, GlobalEditMode mode,
                     const std::string& text, const WorkformListBase& workforms);

// Move Field on one record. Answers false (nothing touched) when the workform does not use
// the target, when modes 0 and 1 find the source empty, or when source and target are the same
// field or not fields 1-45.
bool ApplyMoveField(DBRecord& record, int from, int to, MoveFieldMode mode,
                    const WorkformListBase& workforms);

// Tab, line feed and carriage return as "^t", "^l" and "^p", as the confirmation texts show
// typed text.
std::string ShowLineBreakEscapes(std::string_view text);

} // namespace qx
