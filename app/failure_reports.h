// FailureReports: the program's failure boundary (foundation/messages/failure_boundary.h).
//
// A failure is reported once, after the handler it escaped has unwound: Take asks for a later
// call of Flush through `schedule`. Damage found in a database's files shows message
// IDS_DATABASE_DAMAGED with what was found wrong and closes that database without writing to it;
// damage in another document's file shows that file's message and closes it; other failures (a full
// disk, no descriptors left) show their message and leave every document open; a user exception
// (already reported) shows nothing. The damaged document is the one whose file the exception names,
// else the one whose window handled the event. While a document's damage waits or is being
// reported, further failures of that document are dropped, so a window that fails at every repaint
// gives one message; a message already waiting is not queued twice. Main thread only.
#pragma once

#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "foundation/messages/failure_boundary.h"

namespace qx {

class CDocManager;
class CDocument;
class CFileBasedDocument;

class FailureReports : public FailureBoundary {
public:
    // `documents`: the open documents; `schedule`: arranges one later call of Flush from the
    // event loop.
    FailureReports(CDocManager& documents, std::function<void()> schedule);
    FailureReports(const FailureReports&) = delete;
    FailureReports& operator=(const FailureReports&) = delete;

    void Take(std::exception_ptr failure, CDocument* context) noexcept override;
    // Shows what waits, in order, closing each damaged document after its message.
    void Flush();
    bool IsWaiting() const { return !m_waiting.empty(); }

private:
    struct Report {
        std::string text;
        unsigned helpId = 0;
        std::filesystem::path document; // the damaged document's path; empty: none closes
    };

    void Queue(Report report);
    // The open document whose file is `path` (a database also by its key file), else null.
    CFileBasedDocument* DocumentOfFile(const std::filesystem::path& path) const;
    CFileBasedDocument* DocumentNamed(const std::filesystem::path& pathName) const;

    CDocManager& m_documents;
    std::function<void()> m_schedule;
    std::deque<Report> m_waiting;
    std::set<std::filesystem::path> m_damaged; // documents whose damage waits or shows
    bool m_scheduled = false;
};

} // namespace qx
