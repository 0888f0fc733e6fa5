// Reports of failed loads and saves, and of other exceptions, through the prompt service.
//
// These never throw. A CUserException means the failure was already reported, so it
// shows nothing.
#pragma once

#include <filesystem>
#include <string>

#include "platform/exceptions.h"

namespace qx {

// A file exception that carries its own text for the user (for instance the system's
// message for a failure in a library call, UTF-8); reports show that text instead of a
// message chosen by cause.
class CFileMessageException : public CFileException {
public:
    CFileMessageException(std::string text, Cause cause = genericException, int osError = 0,
                          std::filesystem::path path = {})
        : CFileException(cause, osError, std::move(path)), m_text(std::move(text))
    {
    }
    std::string GetErrorMessage() const override { return m_text; }

private:
    std::string m_text;
};

// The text the exception carries for the user itself (a CFileMessageException's, such as the
// capacity message naming the file); "" when none. Reports show it before any chosen message.
std::string OwnMessageText(const CException* e);

// The string id that reports a failed load (or save, with `saving`) of a file:
// archive exception with cause end of file, bad index, bad class or bad schema: the
// invalid-format message; file exception by cause: not found or bad path: invalid path;
// disk full: disk full; access denied: denied reading (writing when saving); too many open
// files: IDS_TOO_MANY_OPEN_FILES; anything else (no exception, other causes, other kinds):
// `defaultId`.
unsigned ChooseFileMessageId(const CException* e, bool saving, unsigned defaultId);
// The same with the input/output errors named too: a file exception with cause generic, too
// many open files, invalid file, directory full, bad seek or hardware error gives the read
// error message (the write error when saving). Record operations and conversions report so.
unsigned ChooseIoMessageId(const CException* e, bool saving, unsigned defaultId);

// The file's title as the program shows it: its name with its extension. A message shows it
// through FileNameArg.
std::filesystem::path GetFileTitle(const std::filesystem::path& path);

// One warning box for a failed load or save of the file at `path` (`e` may be null): a
// user exception shows nothing; a CFileMessageException shows its own text; otherwise the
// chosen message, formatted with the file's title for "%1". The box's help context is
// the message id. A file exception without a file name gets `path` as its name.
void ReportFileException(const std::filesystem::path& path, CException* e, bool saving,
                         unsigned defaultId);

// Lets the exception report itself with its own message (UTF-8, as the platform's
// exceptions write them) in an OK box; a user exception (or one without a message) shows
// nothing.
void ReportException(const std::exception& e);

} // namespace qx
