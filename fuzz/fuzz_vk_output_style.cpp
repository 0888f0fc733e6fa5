// Sibling-product output styles (".os"): read a whole file, header included, load every entry
// format, and convert the style. Damage must end in the project's exceptions.
#include <cstdint>

#include "platform/archive.h"
#include "platform/file.h"
#include "styles/output_style_doc.h"
#include "styles/sibling/vk_output_style_doc.h"
#include "styles/sibling/vk_style_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::CVKOutputStyleDoc sibling;
    try {
        qx::CMemFile in(data, size);
        qx::CArchive ar(&in, qx::CArchive::load);
        ar.m_pDocument = &sibling;
        sibling.Serialize(ar);
    } catch (const qx::CException&) {
        return 0;
    }
    for (const auto type : sibling.TypeFormats()) {
        qx::VKEntryFormat format;
        sibling.LoadTypeFormat(type, format);
    }
    qx::COutputStyleDoc style;
    qx::VKStyleConverter converter;
    converter.Convert(sibling, style);
    return 0;
}
