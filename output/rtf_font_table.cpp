#include "output/rtf_font_table.h"

namespace qx {

namespace {
// Set once at start-up and read on the main thread only, like the sinks themselves.
RtfFontProvider* g_defaultProvider = nullptr;
}  // namespace

void SetDefaultRtfFontProvider(RtfFontProvider* provider) { g_defaultProvider = provider; }

RtfFontProvider* DefaultRtfFontProvider() { return g_defaultProvider; }

}  // namespace qx
