// The slots behind foundation_services.h, for the units that use them and for tests that
// swap in one fake. Everything else installs the layer's services through its door.
#pragma once

#include "foundation/document_dialogs.h"
#include "foundation/font_charset_resolver.h"
#include "foundation/tasks/progress.h"
#include "foundation/window/font_settings.h"
#include "platform/service_slot.h"

namespace qx {

ServiceSlot<ProgressFactory>& ProgressSlot();
ServiceSlot<FilePropertiesRunner>& FilePropertiesSlot();
ServiceSlot<RenameFileRunner>& RenameFileSlot();
ServiceSlot<PrinterFontSource>& PrinterFontsSlot();
ServiceSlot<const FontCharsetResolver*>& FontCharsetsSlot();
// The printer faces read so far are read again from the installed source.
void ForgetPrinterFontCharsets();

} // namespace qx
