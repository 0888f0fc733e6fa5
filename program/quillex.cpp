// Entry point of the desktop program.
#include "app/quillex_app_ui.h"

wxIMPLEMENT_APP(qx::QuillexWxApp);
