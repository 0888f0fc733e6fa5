/*
 * Loads, saves and serves a sibling style whose entry formats are held as archived byte images,
 * keyed by reference type. LoadTypeFormat decodes an image on demand and StoreTypeFormat encodes
 * one, so loading a version 5 file does not yet look inside them. The shared rule is that
 * m_version names the form of the images in m_formats; loading an older file therefore encodes
 * them anew before raising it. OpenStyle opens such a document through a template of its own.
 */
#include "styles/sibling/vk_output_style_doc.h"

#include <memory>

#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace qx {
namespace {

// The image of a format in version 5.
std::vector<std::uint8_t> FormatImage(const VKEntryFormat& format)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    VKEntryFormat copy = format; // Serialize serves both directions
    copy.Serialize(ar, kVKStyleVersion);
    // Closing the archive flushes its buffer into the memory file, so it must come before Detach
    // takes the bytes.
    ar.Close();
    return file.Detach();
}

} // namespace

uint16_t CVKOutputStyleDoc::GetFileKind() const
{
    return kSiblingOutputStyleFileKind;
}
uint16_t CVKOutputStyleDoc::GetFileVersion() const
{
    return kSiblingOutputStyleFileVersion;
}

bool CVKOutputStyleDoc::LoadTypeFormat(ReferenceType type, VKEntryFormat& format) const
{
    const auto found = m_formats.find(type);
    if (found == m_formats.end())
        return true;
    try {
        CMemFile file(found->second.data(), found->second.size());
        CArchive ar(&file, CArchive::load);
        format.Serialize(ar, m_version);
    } catch (const CException&) {
        // Kept for DamagedTypes because callers may ignore the answer, as the upgrade in Serialize
        // does. The set is mutable so that this const read can add to it.
        m_damaged.insert(type);
        return false;
    }
    return true;
}

void CVKOutputStyleDoc::StoreTypeFormat(ReferenceType type, const VKEntryFormat& format)
{
    m_formats[type] = FormatImage(format);
}

std::vector<CVKOutputStyleDoc::ReferenceType> CVKOutputStyleDoc::TypeFormats() const
{
    std::vector<ReferenceType> types;
    for (const auto& entry : m_formats)
        types.push_back(entry.first);
    return types;
}

void CVKOutputStyleDoc::Serialize(CArchive& ar)
{
    CFileBasedDocument::Serialize(ar);
    if (ar.IsStoring()) {
        m_version = kVKStyleVersion;
        ar << std::string();
        m_citation.Serialize(ar, m_version);
        // Count and lengths are written as 16-bit words, so larger ones are refused before the
        // casts below could cut them: 65536 would become 0.
        if (m_formats.size() > 0xFFFF)
            ar.ThrowException(CArchiveException::genericException);
        for (const auto& entry : m_formats) {
            if (entry.second.size() > 0xFFFF)
                ar.ThrowException(CArchiveException::genericException);
        }
        ar << static_cast<std::uint16_t>(m_formats.size());
        for (const auto& [type, bytes] : m_formats) {
            ar << type << static_cast<std::uint16_t>(bytes.size());
            ar.Write(bytes.data(), bytes.size());
        }
        m_referenceList.Serialize(ar);
        return;
    }

    m_version = GetStoredFileVersion();
    std::string dropped;
    ar >> dropped;
    m_citation.Serialize(ar, m_version);
    std::uint16_t count = 0;
    ar >> count;
    // Each format takes at least its type and length words.
    ar.RequireBytes(std::uint64_t{count} * 4);
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t type = 0;
        std::uint16_t length = 0;
        ar >> type >> length;
        ar.RequireBytes(length);
        std::vector<std::uint8_t> bytes(length);
        ar.ReadExact(bytes.data(), bytes.size());
        // If a type occurs twice in the file, its last image stays.
        m_formats[type] = std::move(bytes);
    }
    // Version 0 holds no such record: nothing is read and the settings stay as they were.
    if (m_version == 1)
        m_referenceList.LoadOldForm(ar);
    else if (m_version >= 2)
        m_referenceList.Serialize(ar);

    if (m_version < kVKStyleVersion) {
        // m_version must keep the old number until the loop ends, because LoadTypeFormat decodes
        // by it. A damaged format is stored again as far as it was read, so m_damaged is what
        // still tells of the loss.
        for (const ReferenceType type : TypeFormats()) {
            VKEntryFormat format;
            LoadTypeFormat(type, format);
            StoreTypeFormat(type, format);
        }
        m_version = kVKStyleVersion;
        SetStoredFileVersion(kVKStyleVersion);
    }
}

void CVKOutputStyleDoc::DeleteContents()
{
    m_formats.clear();
    m_damaged.clear();
    m_citation = VKCitationFormat();
    m_referenceList = VKReferenceListSettings();
    // StoreTypeFormat writes the current form, so an emptied document must also read in it.
    m_version = kVKStyleVersion;
}

CVKOutputStyleDoc* VKStyleTemplateHolder::OpenStyle(const std::filesystem::path& path,
                                                    unsigned flags)
{
    // Made on first use and never handed to the document manager.
    static const std::unique_ptr<CFileDocTemplate> the = std::make_unique<CFileDocTemplate>(
        kVKStyleTemplateId, kVKStyleDocStrings, [] { return new CVKOutputStyleDoc; },
        "CMDIChildWnd", nullptr, kSiblingOutputStyleFileKind, kSiblingOutputStyleFileVersion);
    // The cast lets a null result through and also gives null for a document of another class.
    return dynamic_cast<CVKOutputStyleDoc*>(the->OpenDocumentFileEx(&path, flags));
}

} // namespace qx
