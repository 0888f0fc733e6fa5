// The last catch of the program: an exception that reaches the boundary of an event handler, a
// timer or an idle task is handed here and never to the toolkit, which would end the program.
//
// The program installs a boundary that reports the failure through the prompt service and
// closes a document whose file turned out to be damaged (app/failure_reports.h). Without one,
// the failure is reported at once (ReportException).
#pragma once

#include <exception>

namespace qx {

class CDocument;

class FailureBoundary {
public:
    virtual ~FailureBoundary() = default;
    // `failure` escaped a handler of a window that shows `context` (nullptr when none is
    // known). Called while the handler's stack unwinds: shows nothing yet and never throws.
    virtual void Take(std::exception_ptr failure, CDocument* context) noexcept = 0;
};

// Installs `boundary` (not owned; nullptr removes it); answers the previous one.
FailureBoundary* SetFailureBoundary(FailureBoundary* boundary);

// Call inside a catch block: hands the exception being handled to the installed boundary.
// Never throws.
void TakeCurrentFailure(CDocument* context = nullptr) noexcept;

} // namespace qx
