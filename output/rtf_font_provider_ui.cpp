/*
 * Builds a sorted list of the installed font faces on the first call and returns a copy of it on
 * each call. A face's family is guessed from its name.
 */
#include "output/rtf_font_provider_ui.h"

#include <algorithm>

#include <wx/fontenum.h>

#include "foundation/text/text_edge_ui.h"
#include "output/styled_format.h"

namespace qx {

std::vector<RtfFontRecord> SystemRtfFontProvider::FontFamilies()
{
    if (!m_loaded) {
        wxArrayString faces = wxFontEnumerator::GetFacenames();
        for (const wxString& face : faces) {
            // Font names are ASCII in practice; others would not survive the 8-bit table.
            const std::string name = WxToStored(face);
            // The test for an empty name has to come first, because front() on an empty string is
            // undefined.
            if (name.empty() || name.front() == '@' || !face.IsAscii())
                continue;
            RtfFontRecord record;
            // Cutting can make two long names equal; the duplicate removal below then merges them.
            record.face = name.substr(0, FontDescriptor::kMaxFaceLength);
            record.pitchAndFamily = GuessFontFamily(record.face);
            m_fonts.push_back(record);
        }
        // std::unique drops only neighbours, so names that differ just in case must be sorted
        // together first.
        std::sort(m_fonts.begin(), m_fonts.end(),
                  [](const RtfFontRecord& a, const RtfFontRecord& b) {
                      return StoredToWx(a.face).CmpNoCase(StoredToWx(b.face)) < 0;
                  });
        m_fonts.erase(std::unique(m_fonts.begin(), m_fonts.end(),
                                  [](const RtfFontRecord& a, const RtfFontRecord& b) {
                                      return FaceNamesEqual(a.face, b.face);
                                  }),
                      m_fonts.end());
        m_loaded = true;
    }
    return m_fonts;
}

} // namespace qx
