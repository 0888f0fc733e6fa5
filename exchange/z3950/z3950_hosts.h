// The catalogue search's hosts: the remote hosts the user can search, the databases each
// offers, the selection of databases a search window searches, and the texts and rules built
// from them (the hosts caption, the field lists, the "Default Databases" value).
//
// The host list lives in the settings (section "Z39.50 Library", value "Hosts"); the built-in
// list holds the default target (its address and database are settings of section
// "Z39.50 Search") and one public catalogue. Database ids are made from the host's address,
// port and the database name with every byte outside [A-Za-z0-9_-] replaced, so an id can name
// the per-database import format file without leaving its folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive.h"

namespace qx {

struct BkwrDatabase {
    std::string name;  // the Z39.50 database name
    std::string title; // what the hosts caption shows
    std::vector<std::string> fields;
    // File-name-safe key of the records of this database (see the header comment).
    std::string id;
};

struct BkwrHost {
    std::string name;
    std::string address;
    int32_t port = 210;
    std::vector<BkwrDatabase> databases;

    // Null when the host has no database of that name (compared exactly).
    const BkwrDatabase* FindDatabase(std::string_view name) const;
};

// One selected database with its host.
struct BkwrTarget {
    std::string hostName;
    std::string address;
    int32_t port = 0;
    BkwrDatabase database;
};

using BkwrSelection = std::vector<BkwrTarget>;

// The fields every built-in database offers, each searched by its Bib-1 use attribute.
const std::vector<std::string>& StandardSearchFields();
// The Bib-1 use attribute of a field name (ignoring case); "Any" (1016) for an unknown name.
int Bib1UseAttribute(std::string_view fieldName);

std::string MakeDatabaseId(std::string_view address, int32_t port, std::string_view database);
// Whether `id` may name a file in the format folder: not empty, only [A-Za-z0-9_-].
bool IsSafeDatabaseId(std::string_view id);

class BkwrHostList {
public:
    // The built-in hosts.
    BkwrHostList();

    const std::vector<BkwrHost>& Hosts() const { return m_hosts; }
    std::vector<BkwrHost>& Hosts() { return m_hosts; }

    // The host with this address and port (and name, when one is given; ignoring case),
    // added with the name (or the address) when it is not listed yet.
    BkwrHost& FindHost(const std::string* name, std::string_view address, int32_t port);
    // Adds the database to the host unless it has one of that name; gives it the standard
    // fields when it has none and makes its id. Answers the host's entry.
    const BkwrDatabase& AddDatabase(BkwrHost& host, BkwrDatabase database);

    // The built-in default target: host of the "Default Host Address" setting on port 220,
    // database "Default Host Database".
    BkwrTarget DefaultTarget();

    // Archive: u32 host count; per host: name, address (archived strings), u32 port, u32
    // database count; per database: name, title, u32 field count, field names. Loading holds
    // counts to sane bounds (a damaged value raises CArchiveException) and remakes the ids.
    void Serialize(CArchive& ar);
    // "Z39.50 Library"/"Hosts": false (list unchanged) when absent or damaged.
    bool Load();
    void Save();

private:
    std::vector<BkwrHost> m_hosts;
};

BkwrTarget MakeTarget(const BkwrHost& host, const BkwrDatabase& database);

// "H1: A, B; H2: C": each run of databases of one host (host names compared exactly) is the
// host name, ": " and the database titles joined by ", "; runs are joined by "; ".
std::string HostsDisplayText(const BkwrSelection& selection);

// The field names of the selected databases in order, each name once (ignoring case).
std::vector<std::string> CollectFieldNames(const BkwrSelection& selection);
// Whether the field list offers `name`: always without a selection or when every field any
// database supports is included; else only when every selected database has it.
bool IsFieldOffered(const BkwrSelection& selection, bool includeAllFields, std::string_view name);

// The "Default Databases" archive: u32 count; per database: host name, host address, u32
// port, database name. Reading resolves each entry through the host list and skips an entry
// whose database the host does not have.
std::vector<uint8_t> DefaultDatabasesToBytes(const BkwrSelection& selection);
// False when the bytes are damaged (selection unchanged).
bool DefaultDatabasesFromBytes(const std::vector<uint8_t>& bytes, BkwrHostList& hosts,
                               BkwrSelection& selection);

} // namespace qx
