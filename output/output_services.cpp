/*
 * Installs the two font services into their slots and removes them in reverse order. The headless
 * objects are function-local statics, so the pointers handed out stay valid after the call
 * returns.
 */
#include "output/output_services.h"

#include "styles/styles_services.h"

namespace qx {

void InstallOutputServices(const OutputServices& s)
{
    TextMeasurerSlot().Install(s.textMeasurer);
    RtfFontsSlot().Install(s.rtfFonts);
}

void RemoveOutputServices()
{
    RtfFontsSlot().Remove();
    TextMeasurerSlot().Remove();
}

OutputServices OutputHeadlessServices()
{
    static FixedPitchTextMeasurer fixedPitch;
    static FixedRtfFontProvider noFonts({});
    return {&fixedPitch, &noFonts};
}

void InstallOutputHeadlessServices()
{
    InstallStylesHeadlessServices();
    InstallOutputServices(OutputHeadlessServices());
}

} // namespace qx
