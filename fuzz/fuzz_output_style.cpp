// Output style files (".qos"): read a whole file, header included, load every format it holds,
// store them back and write the style again. Damage must end in the project's exceptions.
#include <cstdint>

#include "platform/archive.h"
#include "platform/file.h"
#include "styles/output_style_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool environmentSet = [] {
        qx::OutputStyleEnvironment environment;
        environment.needsField9To10Move = [](qx::ReferenceType type) { return type % 2 == 0; };
        environment.needsField10Move = [](qx::ReferenceType type) { return type == 8; };
        qx::COutputStyleDoc::SetEnvironment(environment);
        return true;
    }();
    (void)environmentSet;

    qx::COutputStyleDoc doc;
    try {
        qx::CMemFile in(data, size);
        qx::CArchive ar(&in, qx::CArchive::load);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
    } catch (const qx::CException&) {
        return 0;
    }
    qx::OutputStyle& style = doc.Style();
    for (qx::ReferenceType type : style.EntryFormatTypes()) {
        qx::BibliographyEntryFormat format;
        style.LoadEntryFormat(type, format);
        style.StoreEntryFormat(type, format);
    }
    for (qx::ReferenceType type : style.FirstCitationTypes()) {
        qx::CitationFormat format;
        style.LoadFirstCitationFormat(type, format);
        style.StoreFirstCitationFormat(type, format);
    }
    try {
        qx::CMemFile out;
        qx::CArchive ar(&out, qx::CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    } catch (const qx::CException&) {
    }
    return 0;
}
