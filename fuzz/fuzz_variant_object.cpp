// Objects arriving from other processes as tagged byte blobs: the first byte picks the kind the
// receiver expects (record, workform definition, styled string), the rest is the blob's wire
// form. Damage must end in an archive or automation exception; whatever loads must travel again
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/fields/workform_definition.h"
#include "database/record.h"
#include "foundation/styled_string.h"
#include "foundation/transfer/object_variant.h"
#include "platform/exceptions.h"

namespace {

template <class T> void CheckObject(const qx::VariantBlob& blob, T& object, T& again)
{
    qx::VariantToObject(blob, object);
    const qx::VariantBlob sent = qx::ObjectToVariant(object);
    qx::VariantToObject(sent, again);
    if (qx::ObjectToVariant(again) != sent)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    try {
        const qx::VariantBlob blob = qx::DecodeVariant(data + 1, size - 1);
        switch (data[0] % 3) {
        case 0: {
            qx::DBRecord record, again;
            record.m_bAutoDelete = again.m_bAutoDelete = false;
            CheckObject(blob, record, again);
            break;
        }
        case 1: {
            qx::WorkformDefinition workform, again;
            CheckObject(blob, workform, again);
            break;
        }
        default: {
            qx::CStyledString text, again;
            qx::VariantToStyledString(blob, text);
            const qx::VariantBlob sent = qx::StyledStringToVariant(text);
            qx::VariantToStyledString(sent, again);
            if (!(again == text) || qx::StyledStringToVariant(again) != sent)
                std::abort();
        }
        }
    } catch (const qx::CArchiveException&) {
    } catch (const qx::CAutomationException&) {
    }
    return 0;
}
