// Strings from the string table, count messages and message boxes by string id.
//
// Every user-visible text comes from the string table (resources/string_table.h) by
// number, and every box goes through the prompt service (platform/prompt.h). Table texts are
// 8-bit; what a box shows is made UTF-8 with its arguments by kind (message_text.h).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/message_text.h"

namespace qx {

// The entry's text; empty when the id has none.
std::string LoadResourceString(unsigned id);

// The lines of the entry (separated by line feeds), empty lines included; an id without an
// entry gives one empty line.
std::vector<std::string> LoadResourceLines(unsigned id);
// Appends each line of the entry to `array`, as LoadResourceLines gives them.
void LoadStringArray(std::vector<std::string>& array, unsigned id);

// Count 1: the first line of `text`, unchanged (even if it holds "%d"). Otherwise the
// second line with the count in place of "%d" (or "%ld", "%i", "%u"; "%%" gives "%"); an
// empty text when there is no second line. Other "%" sequences are left as they are, so a
// stray placeholder in a table text is harmless.
std::string FormatCountText(std::string_view text, long count);
std::string FormatCountMessage(unsigned id, long count);

// The value in decimal.
std::string LongToString(long value);

// `text` with "%1" ... "%9" replaced by the arguments (a placeholder without an argument
// is left out); any other "%" stays as it is. Bytes in, bytes out: no conversion.
std::string FormatString(std::string_view text, std::span<const std::string_view> arguments);
std::string FormatString(std::string_view text, std::initializer_list<std::string_view> arguments);

// The entry as the user reads it: UTF-8, "%1" ... "%9" replaced by the arguments.
std::string LoadMessageText(unsigned id, std::initializer_list<MessageArg> args = {});

// Shows the entry's text through the prompt service, as the table has it or with its
// arguments; answers the button pressed. The help context is the id unless one is given.
int MessageBoxById(unsigned id, unsigned style, unsigned helpContext = 0);
int MessageBoxById(unsigned id, std::initializer_list<MessageArg> args, unsigned style,
                   unsigned helpContext = 0);

// Shows the entry formatted with the arguments for "%1", "%2", ... in an OK box, then
// throws CUserException: the command ends without a second message.
[[noreturn]] void AbortWithMessage(unsigned id, std::initializer_list<MessageArg> args = {});

} // namespace qx
