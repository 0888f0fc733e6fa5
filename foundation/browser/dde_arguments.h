// The text items of the browser's DDE functions. Each function's arguments and answers are
// comma-separated positions whose types are fixed by a format: "DW" an unsigned 32-bit number
// in decimal, "CS" text as it is, "QCS" text in double quotes (an inner double quote written
// as backslash and double quote), "BL" "TRUE" or "FALSE". An absent argument leaves its
// position empty; the commas are always there. Pure functions over byte strings: the
// transport (dde_transport.h) carries what they make.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qx {

// One argument: absent, a number (DW), a text (CS, QCS; empty counts as absent) or a boolean
// (BL).
using DdeArg = std::variant<std::monostate, uint32_t, std::string, bool>;

// The browser's topic names, in the order whose index the callback dispatch uses.
inline constexpr std::array<std::string_view, 27> kDdeTopics = {"WWW_Activate",
                                                                "WWW_Alert",
                                                                "WWW_BeginProgress",
                                                                "WWW_CancelProgress",
                                                                "WWW_EndProgress",
                                                                "WWW_Exit",
                                                                "WWW_GetWindowInfo",
                                                                "WWW_ListWindows",
                                                                "WWW_MakingProgress",
                                                                "WWW_OpenURL",
                                                                "WWW_ParseAnchor",
                                                                "WWW_QueryURLFile",
                                                                "WWW_QueryViewer",
                                                                "WWW_RegisterProtocol",
                                                                "WWW_RegisterURLEcho",
                                                                "WWW_RegisterViewer",
                                                                "WWW_RegisterWindowChange",
                                                                "WWW_SetProgressRange",
                                                                "WWW_ShowFile",
                                                                "WWW_UnRegisterProtocol",
                                                                "WWW_UnRegisterURLEcho",
                                                                "WWW_UnRegisterViewer",
                                                                "WWW_UnRegisterWindowChange",
                                                                "WWW_URLEcho",
                                                                "WWW_Version",
                                                                "WWW_ViewDocFile",
                                                                "WWW_WindowChange"};
enum DdeTopic : int {
    kWwwActivate = 0,
    kWwwAlert = 1,
    kWwwBeginProgress = 2,
    kWwwEndProgress = 4,
    kWwwGetWindowInfo = 6,
    kWwwMakingProgress = 8,
    kWwwOpenUrl = 9,
    kWwwQueryViewer = 12,
    kWwwSetProgressRange = 17,
    kWwwUrlEcho = 23,
    kWwwVersion = 24,
    kWwwViewDocFile = 25,
    kWwwWindowChange = 26,
};
// The index of a topic name (exact comparison); -1 when it is none of them.
int DdeTopicIndex(std::string_view topic);

// The text form of `args` under `format` ("QCS,DW,..."), positions separated by commas; an
// unknown code ends the list. None when the text is empty.
std::optional<std::string> PackDdeArguments(std::string_view format,
                                            const std::vector<DdeArg>& args);

// Position `n` (from 1) of an item: the text is split at commas outside double-quoted parts (a
// backslash before a double quote does not end a quoted part) and the part comes back without
// its surrounding quotes; none when the part is empty or missing.
std::optional<std::string> GetDdeArgument(std::string_view item, int n);

// An answer read under `format`. A single "DW" is 4 bytes (little-endian), a single "BL" 2
// bytes; none when the data is shorter. Otherwise the data is text (up to its first zero):
// "DW" reads a decimal number (0 when none), "QCS" drops every backslash before a double
// quote, "CS" copies, "BL" is true exactly for "TRUE" in any case; a missing text gives an
// empty one.
std::optional<std::vector<DdeArg>> UnpackDdeResult(std::string_view data, std::string_view format);

// The data of an answer to the browser: the text form with its terminating zero; for a single
// "DW" the 4 bytes of the number the text reads as (decimal, octal with a leading 0,
// hexadecimal with 0x), for a single "BL" 2 bytes holding 1 for "TRUE", else 0. None when the
// text is empty.
std::optional<std::string> MakeDdeAnswer(std::string_view format, const std::vector<DdeArg>& args);

// The transport's error codes and their names ("Uknown Error" for any other code).
inline constexpr unsigned kDdeErrorDataAckTimeout = 0x4002;
inline constexpr unsigned kDdeErrorNotProcessed = 0x4009;
inline constexpr unsigned kDdeErrorNoConversation = 0x400A;
inline constexpr unsigned kDdeErrorServerDied = 0x400E;
inline constexpr unsigned kDdeErrorSysError = 0x400F;
std::string DdeErrorName(unsigned code);

} // namespace qx
