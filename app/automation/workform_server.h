// IWorkformServerDispatch: the automation object that answers questions about the workforms
// the program knows. It reads the application's workform list at every call, so workforms
// added while a client holds the object are seen at the next call.
//
// Ids and field numbers are 16-bit; positions count from 0 in list order and fields from 1 to
// 45. A position or field outside its range raises InvalidArgumentError (automation_errors.h)
// rather than reading past the list. Names and labels are the stored 8-bit text; the bus
// adapter converts them. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/transfer/object_variant.h"

namespace qx {

class ApplicationServices;
class WorkformDefinition;

class IWorkformServerDispatch {
public:
    explicit IWorkformServerDispatch(ApplicationServices& services) : m_services(services) {}

    // True when a workform of the list has the id ("<Default>", id -1, is in no list).
    bool WorkformExists(int16_t id);
    // The name of the workform of the id; "<Default>" for an id no workform has.
    std::string GetWorkformTitle(int16_t id);
    // The label of the field in the workform of the id ("---" when it does not use it).
    std::string GetWorkformFieldName(int16_t id, int16_t field);
    int16_t GetWorkformCount();
    int16_t GetNthWorkformID(int16_t n);
    std::string GetNthWorkformTitle(int16_t n);
    std::string GetNthWorkformFieldName(int16_t n, int16_t field);
    // True when the workform of the id uses the field (its label is not "---").
    bool FieldInWorkform(int16_t id, int16_t field);
    // Workform images: the byte-array variant of the definition's archive
    // (workform_definition.h).
    VariantBlob GetDefaultWorkform();
    // The workform of the id, "<Default>" for an id no workform has.
    VariantBlob GetWorkform(int16_t id);
    VariantBlob GetNthWorkform(int16_t n);

private:
    const WorkformDefinition& ById(int16_t id);
    const WorkformDefinition& AtPosition(int16_t n);

    ApplicationServices& m_services;
};

} // namespace qx
