// BkwrSearch: the catalogue search library's search object as the search window uses it, and
// BkwrSearchEvents, what it reports. A search starts at once and runs while its owner keeps
// calling Pump from the main loop; it stops after each delivered batch of records until
// Continue. Events are queued and delivered one at a time from Pump, never from inside
// another event's handler, so a handler may run a modal dialog without being entered again.
//
// Event order of one search: status and error texts, records (each with the id of its
// database), a batch-done after each batch while more may follow, then search-complete once.
// Abort ends a running search (queued records are dropped) and reports search-complete;
// Disconnect reports closed once for every call, so a close wait always ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "exchange/z3950/z3950_hosts.h"
#include "exchange/z3950/z3950_query.h"

namespace qx {

class BkwrSearchEvents {
public:
    virtual ~BkwrSearchEvents() = default;
    virtual void OnClosed() = 0;
    virtual void OnSearchComplete() = 0;
    virtual void OnRecord(const std::string& databaseId, std::string_view text) = 0;
    virtual void OnStatus(const std::string& text) = 0;
    virtual void OnError(const std::string& hostName, const std::string& text) = 0;
    virtual void OnBatchDone() = 0;
};

class BkwrSearch {
public:
    virtual ~BkwrSearch() = default;
    // The sink gets every event from now on (null: none are delivered).
    virtual void SetEventSink(BkwrSearchEvents* sink) = 0;
    // Starts searching the selected databases; returns at once. False when there is nothing to
    // search (no clause or no database); a running search is aborted first.
    virtual bool Start(const BkwrQuery& query, const BkwrSelection& selection) = 0;
    virtual void Disconnect() = 0;
    virtual void Abort() = 0;
    // Whether the connection stays open after a search completes.
    virtual bool KeepsConnection() const = 0;
    virtual bool IsConnected() const = 0;
    // Requests the next batch after a batch-done; nothing while a batch is under way.
    virtual void Continue() = 0;
    // Does the network work that is ready and delivers queued events, each for a slice of time
    // at most (what is left waits for the next call, in order); never waits.
    virtual void Pump() = 0;
};

struct YazSearchOptions {
    int batchSize = 10;
    int timeoutSeconds = 30; // for connecting and for each answer
};

// The search over YAZ's ZOOM interface: the selected databases are searched one after the
// other, each through its own connection, with USMARC records rendered in MARC line form.
std::unique_ptr<BkwrSearch> MakeYazSearch(YazSearchOptions options = {});

// How a MARC record whose raw (ISO 2709) bytes are `raw` is rendered as MARC lines in UTF-8:
// from UTF-8 when its leader says so (position 9 "a"), else from MARC-8, whose combining
// marks come out after their letters (the text edge composes them when storing).
const char* MarcRenderSpec(const char* raw, int length);

} // namespace qx
