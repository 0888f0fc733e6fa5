/*
 * Keeps each message argument in its original encoding together with its kind, and converts it
 * only when the message is put together. Table text and arguments are converted separately, so no
 * argument is converted twice.
 */
#include "foundation/messages/message_text.h"

#include <vector>

#include "foundation/messages/messages.h"

namespace qx {

std::string MessageArg::ToUtf8() const
{
    switch (m_kind) {
    case Kind::kStored:
        return StoredToUtf8(m_text, m_codePage);
    case Kind::kFileName:
        return FileNameToUtf8(std::filesystem::path(m_text));
    case Kind::kDisplay:
        break;
    }
    return ValidUtf8(m_text);
}

MessageArg StoredArg(std::string_view bytes, CodePage codePage)
{
    return MessageArg(MessageArg::Kind::kStored, std::string(bytes), codePage);
}

MessageArg FileNameArg(const std::filesystem::path& path)
{
    // The native bytes are kept unchanged, which needs a platform whose paths are narrow strings,
    // such as Linux.
    return MessageArg(MessageArg::Kind::kFileName, path.native());
}

MessageArg TextArg(std::string_view utf8)
{
    return MessageArg(MessageArg::Kind::kDisplay, std::string(utf8));
}

std::string FormatMessageText(std::string_view tableText, std::initializer_list<MessageArg> args)
{
    // Placeholders are ASCII, so they survive the table text's conversion.
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const MessageArg& arg : args)
        texts.push_back(arg.ToUtf8());
    // The views point into texts, so they are taken only once it is complete and must not outlive
    // it.
    std::vector<std::string_view> views(texts.begin(), texts.end());
    return FormatString(StringTableToUtf8(tableText), views);
}

} // namespace qx
