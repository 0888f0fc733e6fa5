// Errors of the automation objects. Every exception an automation call raises reaches the
// client as an automation error carrying the exception's message; an InvalidArgumentError
// (status E_INVALIDARG) is the client's own mistake (an argument out of range, a call in the
// wrong order) and travels as the bus's invalid-argument error.
#pragma once

#include <string>

#include "foundation/transfer/object_variant.h"

namespace qx {

class InvalidArgumentError : public CAutomationException {
public:
    explicit InvalidArgumentError(std::string message)
        : CAutomationException(kStatusInvalidArgument), m_message(std::move(message))
    {
    }
    std::string GetErrorMessage() const override { return m_message; }

private:
    std::string m_message;
};

// A failed automation call whose message is the system's own text (a message of the string
// table with its arguments filled in).
class AutomationMessageError : public CException {
public:
    explicit AutomationMessageError(std::string message) : m_message(std::move(message)) {}
    std::string GetErrorMessage() const override { return m_message; }

private:
    std::string m_message;
};

// True for the errors the bus reports as invalid arguments: an InvalidArgumentError and a
// refused variant (CAutomationException with E_INVALIDARG).
bool IsInvalidArgument(const std::exception& e);

} // namespace qx
