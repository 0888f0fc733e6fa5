// The fourteen field-format commands of the style editor: which part of a reference type's
// format set each opens, and the caption of its sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qx {

enum class FieldFormatKind { Author, Title, Journal, Date, PageNumbers, Keywords };

struct FieldFormatCommand {
    unsigned id;
    const char* text; // menu text
    int field;
    FieldFormatKind kind;
    unsigned captionId;
};

// In the order of the Configure Fields menu.
std::span<const FieldFormatCommand> FieldFormatCommands();
const FieldFormatCommand* FindFieldFormatCommand(unsigned id);

// The caption of a command's sheet, naming the reference type whose formats it edits:
// "Author (01) Formatting - <Default>".
std::string FieldFormatCaption(const FieldFormatCommand& command, uint16_t referenceType);

} // namespace qx
