/*
 * Keeps a database's stored layouts usable when the output style they name has moved. A get reads
 * the document's slot and copies it out. GetLayout, behind three of the four kinds, also tests the
 * style path and, when the file is gone, repairs a copy through FindMovedOutputStyle, the style
 * reader and TakeStyleSettings before storing it. The preview layout is repaired in its slot by
 * OpenSettingsOutputStyle instead. Sets go through Store, which fills the slot and then has the
 * document save it. Reading and choosing a style go through the services in OutputStylesSlot.
 */
#include "styles/db_stored_settings.h"

#include <memory>
#include <optional>
#include <system_error>

#include "database/db_document.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/folder_walk.h"
#include "foundation/files/paths.h"
#include "foundation/files/title_sort_key.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_database_document.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

constexpr char kStyleExtension[] = ".qos";
constexpr char kPreferredPrefix[] = "ANSI";

bool ReadStyleFile(const std::filesystem::path& path, OutputStyle& style)
{
    return OutputStylesSlot().Get().readStyle(path, style);
}

} // namespace

bool ReadOutputStyleFileAlone(const std::filesystem::path& path, OutputStyle& style)
{
    COutputStyleDoc doc;
    // The document lives on the stack, so the framework must not delete it on closing, as it does
    // by default.
    doc.m_bAutoDelete = false;
    if (!doc.OpenFile(path, kOpenReadOnly))
        return false;
    // Only these two groups are copied; the rest of `style` keeps what the caller had, and a
    // failed open changes nothing in it.
    style.inTextSettings = doc.Style().inTextSettings;
    style.referenceListSettings = doc.Style().referenceListSettings;
    return true;
}

namespace {

bool FileExists(const std::string& path)
{
    // The error_code overload turns an unreachable path into false instead of an exception. A
    // folder does not count as a style file.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool BeginsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    // toupper is undefined for a negative char, hence the casts. "Ansi B" passes for the prefix
    // "ANSI".
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The cast is unchecked, so an id must go with the same T everywhere: 2000 and 2003 with
// BibliographyLayout, 2001 with SubjectBibliographyLayout, 2002 with CitationLayout. The result
// refers to the slot itself, so writing through it changes the slot.
template <class T> T& Slot(DBDocument& doc, uint32_t id, bool load, bool* foundNone = nullptr)
{
    return static_cast<T&>(doc.UseSettingsSlot(
        id, [] { return std::make_unique<T>(); }, load, foundNone));
}

template <class T> int Store(DBDocument& doc, uint32_t id, const T& value)
{
    // No load is asked for, since the whole value is overwritten. The slot must be filled first
    // because StoreSettingsSlot is given only the id.
    Slot<T>(doc, id, false) = value;
    return doc.StoreSettingsSlot(id);
}

// These overloads give GetLayout the part that holds the style path, whichever layout type it
// works on. A new layout type needs one here and one of TakeStyleSettings.
BibliographyLayout& BibliographyOf(BibliographyLayout& layout)
{
    return layout;
}
BibliographyLayout& BibliographyOf(SubjectBibliographyLayout& layout)
{
    return layout.bibliography;
}
BibliographyLayout& BibliographyOf(CitationLayout& layout)
{
    return layout.bibliography;
}

// The style's settings go into the layout; Copy Special also takes its in-text citation
// settings but the member nothing reads.
void TakeStyleSettings(const OutputStyle& style, BibliographyLayout& layout)
{
    layout.referenceList = style.referenceListSettings;
}
void TakeStyleSettings(const OutputStyle& style, SubjectBibliographyLayout& layout)
{
    layout.bibliography.referenceList = style.referenceListSettings;
}
void TakeStyleSettings(const OutputStyle& style, CitationLayout& layout)
{
    layout.bibliography.referenceList = style.referenceListSettings;
    // The in-text block is assigned whole, so the layout's own `reserved` is saved and put back
    // over the style's.
    const int32_t reserved = layout.inText.reserved;
    layout.inText = style.inTextSettings;
    layout.inText.reserved = reserved;
}

// Get for objects 2000-2002: a copy of the slot, repaired when its style has moved.
template <class T> bool GetLayout(DBDocument& doc, uint32_t id, T& layout)
{
    // `layout` is filled before any test, so after a false return the caller holds the stored
    // values with the missing path.
    layout = Slot<T>(doc, id, true);
    BibliographyLayout& bibliography = BibliographyOf(layout);
    if (FileExists(bibliography.outputStylePath))
        return true;
    // The repair works on a copy, so a cancelled chooser or an unreadable style leaves the slot
    // and `layout` as they were stored.
    T repaired = layout;
    if (!FindMovedOutputStyle(BibliographyOf(repaired), true))
        return false;
    OutputStyle style;
    if (!ReadStyleFile(BibliographyOf(repaired).outputStylePath, style))
        return false;
    TakeStyleSettings(style, repaired);
    layout = repaired;
    // The result is not passed on: on a read-only database the repaired layout still serves from
    // memory.
    Store(doc, id, layout);
    return true;
}

} // namespace

ServiceSlot<OutputStyleServices>& OutputStylesSlot()
{
    // Made on the first call, so code running during static initialization can use it whatever the
    // order of the source files.
    static ServiceSlot<OutputStyleServices> slot("outputStyles");
    return slot;
}

bool ChooseOutputStyle(std::filesystem::path& path)
{
    // The chooser works on a copy, so whatever it writes before a Cancel does not reach the
    // caller.
    std::filesystem::path chosen = path;
    if (!OutputStylesSlot().Get().chooseStyle(chosen))
        return false;
    path = chosen;
    return true;
}

bool FindMovedOutputStyle(BibliographyLayout& layout, bool prompt, bool* replacedBy)
{
    const std::filesystem::path oldPath = layout.outputStylePath;
    // Styles are matched by the sort key of their name, not by path, so a layout naming
    // /old/Short.qos finds Short.qos in any listed folder.
    const std::string wantedKey = MakeTitleSortKey(GetFileDisplayName(oldPath, kStyleExtension));
    std::optional<std::filesystem::path> exact, ansi, first;
    ForEachFileInFolders(GetFileKindFolders(FileKind::OutputStyle).GetFolderList(), kStyleExtension,
                         [&](const std::filesystem::path& file) {
                             const std::string name = GetFileDisplayName(file, kStyleExtension);
                             // An empty path has no name to match and can end only in a preferred
                             // or first style. An exact match returns false to end the walk, as
                             // nothing better can follow.
                             if (!layout.outputStylePath.empty() &&
                                 MakeTitleSortKey(name) == wantedKey) {
                                 exact = file;
                                 return false;
                             }
                             if (!first)
                                 first = file;
                             if (!ansi && BeginsWithNoCase(name, kPreferredPrefix))
                                 ansi = file;
                             return true;
                         });
    // Tried in order of preference: with "Basic" and "Ansi B" found and no match by name, "Ansi B"
    // wins although "Basic" came first. The test is on the string form because that is what the
    // layout keeps.
    for (const auto* candidate : {&exact, &ansi, &first}) {
        if (!*candidate || !FileExists(candidate->value().string()))
            continue;
        layout.outputStylePath = candidate->value().string();
        // The address tells which candidate won. A layout that named no style had nothing to
        // replace, so it gets neither the flag nor the message.
        const bool replaced = candidate != &exact && !oldPath.empty();
        if (replacedBy)
            *replacedBy = replaced;
        if (replaced)
            MessageBoxById(IDS_OUTPUT_STYLE_REPLACED,
                           {FileNameArg(GetFileDisplayName(oldPath, kStyleExtension)),
                            FileNameArg(GetFileDisplayName(candidate->value(), kStyleExtension))},
                           MB_OK | MB_ICONINFORMATION);
        return true;
    }
    // From here on `replacedBy` stays as the caller set it, even when the user picks a style.
    if (!prompt)
        return false;
    ReportException(CFileException(CFileException::fileNotFound, 0, oldPath.filename()));
    std::filesystem::path chosen = oldPath;
    if (!ChooseOutputStyle(chosen))
        return false;
    layout.outputStylePath = chosen.string();
    return true;
}

bool GetBibliographySettings(DBDocument& doc, BibliographyLayout& layout)
{
    return GetLayout(doc, kBibliographySettingsId, layout);
}

int SetBibliographySettings(DBDocument& doc, const BibliographyLayout& layout)
{
    return Store(doc, kBibliographySettingsId, layout);
}

bool GetSubjectBibliographySettings(DBDocument& doc, SubjectBibliographyLayout& layout)
{
    return GetLayout(doc, kSubjectBibliographySettingsId, layout);
}

int SetSubjectBibliographySettings(DBDocument& doc, const SubjectBibliographyLayout& layout)
{
    return Store(doc, kSubjectBibliographySettingsId, layout);
}

bool GetCopySpecialSettings(DBDocument& doc, CitationLayout& layout)
{
    return GetLayout(doc, kCopySpecialSettingsId, layout);
}

int SetCopySpecialSettings(DBDocument& doc, const CitationLayout& layout)
{
    return Store(doc, kCopySpecialSettingsId, layout);
}

bool GetPreviewSettings(DBDocument& doc, BibliographyLayout& layout)
{
    bool foundNone = false;
    // This refers to the slot, so the repair below changes it in place and the copy at the end
    // picks that up. If no style can be opened, the caller still gets the slot as it stands.
    BibliographyLayout& slot = Slot<BibliographyLayout>(doc, kPreviewSettingsId, true, &foundNone);
    if (foundNone)
        OpenSettingsOutputStyle(doc, slot, false);
    layout = slot;
    return true;
}

bool GetPreviewSettingsChecked(DBDocument& doc, BibliographyLayout& layout)
{
    BibliographyLayout& slot = Slot<BibliographyLayout>(doc, kPreviewSettingsId, true);
    // While the style file exists it is not read again, and the stored reference list is used as
    // it is.
    if (!FileExists(slot.outputStylePath) && !OpenSettingsOutputStyle(doc, slot, true))
        return false;
    layout = slot;
    return true;
}

int SetPreviewSettings(DBDocument& doc, const BibliographyLayout& layout)
{
    return Store(doc, kPreviewSettingsId, layout);
}

bool OpenSettingsOutputStyle(DBDocument& doc, BibliographyLayout& layout, bool prompt)
{
    // The path must be settled first, since the read below uses it.
    if (!FindMovedOutputStyle(layout, prompt))
        return false;
    OutputStyle style;
    if (!ReadStyleFile(layout.outputStylePath, style))
        return false;
    layout.referenceList = style.referenceListSettings;
    // `layout` may be the slot itself: copy before storing.
    const BibliographyLayout value = layout;
    SetPreviewSettings(doc, value);
    return true;
}

} // namespace qx
