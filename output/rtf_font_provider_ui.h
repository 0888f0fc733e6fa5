// The program's RTF font provider: the font families installed on the system (fontconfig, as
// the toolkit enumerates them), sorted by name so documents come out the same on every run.
#pragma once

#include "output/rtf_font_table.h"

namespace qx {

class SystemRtfFontProvider : public RtfFontProvider {
public:
    // Enumerated on first use and kept: the installed fonts do not change during a session.
    std::vector<RtfFontRecord> FontFamilies() override;

private:
    std::vector<RtfFontRecord> m_fonts;
    bool m_loaded = false;
};

} // namespace qx
