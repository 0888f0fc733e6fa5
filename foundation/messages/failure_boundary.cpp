/*
 * Routes the exception being handled to one process-wide boundary, or to ReportException when none
 * is installed.
 */
#include "foundation/messages/failure_boundary.h"

#include "foundation/messages/error_reports.h"

namespace qx {

namespace {

FailureBoundary* g_boundary = nullptr;

} // namespace

FailureBoundary* SetFailureBoundary(FailureBoundary* boundary)
{
    FailureBoundary* previous = g_boundary;
    g_boundary = boundary;
    return previous;
}

void TakeCurrentFailure(CDocument* context) noexcept
{
    const std::exception_ptr failure = std::current_exception();
    if (!failure)
        return;
    if (g_boundary) {
        g_boundary->Take(failure, context);
        return;
    }
    // Rethrowing is the way to get a typed object out of an exception_ptr; what is not a
    // std::exception ends silently.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        ReportException(e);
    } catch (...) {
    }
}

} // namespace qx
