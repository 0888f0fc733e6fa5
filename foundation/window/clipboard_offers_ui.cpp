/*
 * Answers format queries from one list shared by the whole process. A query first drops stale
 * answers, then searches the list, and asks the clipboard only for a format it has not yet seen.
 */
#include "foundation/window/clipboard_offers_ui.h"

#include <wx/app.h>
#include <wx/clipbrd.h>

#include <chrono>
#include <utility>
#include <vector>

namespace qx {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kKeptFor = std::chrono::seconds(1);

struct Offers {
    std::vector<std::pair<wxDataFormat, bool>> answers;
    Clock::time_point asked;
    bool watching = false;
};

Offers& TheOffers()
{
    static Offers offers;
    return offers;
}

} // namespace

void ForgetClipboardOffers()
{
    TheOffers().answers.clear();
}

bool ClipboardOffers(const wxDataFormat& format)
{
    Offers& offers = TheOffers();
    if (!offers.watching && wxTheApp) {
        offers.watching = true;
        wxTheApp->Bind(wxEVT_ACTIVATE_APP, [](wxActivateEvent& event) {
            if (event.GetActive())
                ForgetClipboardOffers();
            event.Skip();
        });
    }
    // The age counts from the last expiry, not per answer, so all answers lapse together and a
    // late one may live only a moment.
    if (Clock::now() - offers.asked > kKeptFor) {
        offers.answers.clear();
        offers.asked = Clock::now();
    }
    for (const auto& [known, offered] : offers.answers)
        if (known == format)
            return offered;
    bool offered = false;
    // A clipboard that is already open belongs to some caller, so it is queried but left open.
    if (wxTheClipboard->IsOpened()) {
        offered = wxTheClipboard->IsSupported(format);
    } else if (wxTheClipboard->Open()) {
        offered = wxTheClipboard->IsSupported(format);
        wxTheClipboard->Close();
    }
    // A failed Open is remembered as "not offered" too.
    offers.answers.emplace_back(format, offered);
    return offered;
}

} // namespace qx
