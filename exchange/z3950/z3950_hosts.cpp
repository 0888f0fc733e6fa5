/*
 * Keeps the list of searchable hosts and derives selections, captions, field lists and archives
 * from it. FindHost and AddDatabase insert what they do not find: the constructor and
 * DefaultTarget build entries through both, and reading a stored selection goes through FindHost,
 * so it can lengthen the list. Serialize moves the list both ways, and Load and Save pass it
 * through the profile. Selections hold copies made by MakeTarget, so later changes to the list do
 * not reach them. Database ids are not archived; AddDatabase and Serialize rebuild them from
 * address, port and name.
 */
#include "exchange/z3950/z3950_hosts.h"

#include <algorithm>
#include <cctype>

#include "foundation/profile_items.h"
#include "platform/file.h"
#include "platform/profile.h"

namespace qx {

namespace {

constexpr const char* kLibrarySection = "Z39.50 Library";
constexpr const char* kHostsEntry = "Hosts";
constexpr int32_t kDefaultTargetPort = 220;
// Bounds of a stored host list; more is damage, not a list a user made.
constexpr uint32_t kMaxHosts = 256;
// Checked for each host separately, as the field limit is for each database.
constexpr uint32_t kMaxDatabases = 256;
constexpr uint32_t kMaxFields = 64;

// The setting is a local static, built on the first call, so it does not depend on the order in
// which other files' globals are initialised.
CProfileString& DefaultHostAddressSetting()
{
    static CProfileString item("Z39.50 Search", "Default Host Address", "localhost");
    return item;
}

CProfileString& DefaultHostDatabaseSetting()
{
    static CProfileString item("Z39.50 Search", "Default Host Database", "Default");
    return item;
}

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// unsigned char parameters matter: std::tolower is undefined for a negative char.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

struct Bib1Field {
    const char* name;
    int use;
};

// The order here is the order of StandardSearchFields. Two names may share an attribute, as
// "Keyword" and "Subject" do with 21, so a number cannot be mapped back to one name.
constexpr Bib1Field kBib1Fields[] = {
    {"Any", 1016}, {"Author", 1003}, {"Title", 4}, {"Keyword", 21},     {"Subject", 21},
    {"ISBN", 7},   {"ISSN", 8},      {"Date", 31}, {"Publisher", 1018}, {"Call Number", 16},
};

} // namespace

// The pointer aims into `databases`, so adding a database to this host can invalidate it.
const BkwrDatabase* BkwrHost::FindDatabase(std::string_view wanted) const
{
    for (const BkwrDatabase& database : databases)
        if (database.name == wanted)
            return &database;
    return nullptr;
}

const std::vector<std::string>& StandardSearchFields()
{
    // Built once on the first call; later calls return the same vector, so the reference stays
    // valid.
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> names;
        for (const Bib1Field& field : kBib1Fields)
            names.emplace_back(field.name);
        return names;
    }();
    return fields;
}

int Bib1UseAttribute(std::string_view fieldName)
{
    for (const Bib1Field& field : kBib1Fields)
        if (EqualNoCase(field.name, fieldName))
            return field.use;
    // A field name outside the table still gives a usable query: "isbn" finds 7, while "Abstract"
    // falls back to 1016, the value of "Any".
    return 1016;
}

std::string MakeDatabaseId(std::string_view address, int32_t port, std::string_view database)
{
    // For "lx2.loc.gov", 210 and "LCDB" the result is "lx2_loc_gov_210_LCDB": the dots are
    // replaced, the case of letters is kept.
    std::string id =
        std::string(address) + "_" + std::to_string(port) + "_" + std::string(database);
    for (char& c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
    return id;
}

bool IsSafeDatabaseId(std::string_view id)
{
    // std::all_of is true for an empty range, so the empty id needs its own test.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

BkwrHostList::BkwrHostList()
{
    BkwrHost& loc = FindHost(nullptr, "lx2.loc.gov", 210);
    loc.name = "Library of Congress";
    // The empty field list makes AddDatabase fill in the standard fields; the empty id is replaced
    // there too.
    AddDatabase(loc, {"LCDB", "Library of Congress Online Catalog", {}, {}});
}

BkwrHost& BkwrHostList::FindHost(const std::string* name, std::string_view address, int32_t port)
{
    // Only the address ignores case; a given name must match exactly. A known address and port
    // under another name therefore becomes a second entry, while a null or empty name accepts the
    // first host with that address and port.
    for (BkwrHost& host : m_hosts)
        if (EqualNoCase(host.address, address) && host.port == port &&
            (!name || name->empty() || host.name == *name))
            return host;
    BkwrHost host;
    host.name = name && !name->empty() ? *name : std::string(address);
    host.address = std::string(address);
    host.port = port;
    m_hosts.push_back(std::move(host));
    // Refers into m_hosts, so it holds only until the list next grows or is replaced.
    return m_hosts.back();
}

const BkwrDatabase& BkwrHostList::AddDatabase(BkwrHost& host, BkwrDatabase database)
{
    // A known database is returned as it stands; the title and fields passed in are dropped.
    if (const BkwrDatabase* known = host.FindDatabase(database.name))
        return *known;
    if (database.fields.empty())
        database.fields = StandardSearchFields();
    if (database.title.empty())
        database.title = database.name;
    // Overwrites whatever id was passed in, and must run before the move below empties `database`.
    database.id = MakeDatabaseId(host.address, host.port, database.name);
    host.databases.push_back(std::move(database));
    return host.databases.back();
}

BkwrTarget BkwrHostList::DefaultTarget()
{
    const std::string address = DefaultHostAddressSetting().Get();
    // The target is also entered in the list, and a repeated call finds the same entries. The
    // reference survives the next call because AddDatabase grows only this host's databases, not
    // m_hosts.
    BkwrHost& host = FindHost(nullptr, address, kDefaultTargetPort);
    const BkwrDatabase& database =
        AddDatabase(host, {DefaultHostDatabaseSetting().Get(), {}, {}, {}});
    return MakeTarget(host, database);
}

void BkwrHostList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The loading half below reads these values in exactly this order, so the two must change
        // together.
        ar << static_cast<uint32_t>(m_hosts.size());
        for (const BkwrHost& host : m_hosts) {
            ar << host.name << host.address << static_cast<uint32_t>(host.port)
               << static_cast<uint32_t>(host.databases.size());
            for (const BkwrDatabase& database : host.databases) {
                ar << database.name << database.title
                   << static_cast<uint32_t>(database.fields.size());
                for (const std::string& field : database.fields)
                    ar << field;
            }
        }
        return;
    }
    // Checks each count before it drives a loop, so a damaged value cannot start billions of
    // reads. A count equal to the limit passes.
    const auto count = [&ar](uint32_t limit) {
        uint32_t n = 0;
        ar >> n;
        if (n > limit)
            ar.ThrowException(CArchiveException::badIndex);
        return n;
    };
    // Everything is read into a local list first; an exception part way leaves m_hosts as it was.
    std::vector<BkwrHost> hosts;
    for (uint32_t h = count(kMaxHosts); h > 0; --h) {
        BkwrHost host;
        uint32_t port = 0;
        ar >> host.name >> host.address >> port;
        if (port == 0 || port > 65535)
            ar.ThrowException(CArchiveException::badIndex);
        host.port = static_cast<int32_t>(port);
        // The initialiser reads the count once, at its place in the archive just after the port.
        for (uint32_t d = count(kMaxDatabases); d > 0; --d) {
            BkwrDatabase database;
            ar >> database.name >> database.title;
            for (uint32_t f = count(kMaxFields); f > 0; --f)
                ar >> database.fields.emplace_back();
            // Needs address, port and name, so it can only follow their reads.
            database.id = MakeDatabaseId(host.address, host.port, database.name);
            host.databases.push_back(std::move(database));
        }
        hosts.push_back(std::move(host));
    }
    // Replaces the whole list, the built-in hosts included.
    m_hosts = std::move(hosts);
}

bool BkwrHostList::Load()
{
    return ReadProfileObject(kLibrarySection, kHostsEntry, *this);
}

void BkwrHostList::Save()
{
    WriteProfileObject(kLibrarySection, kHostsEntry, *this);
}

BkwrTarget MakeTarget(const BkwrHost& host, const BkwrDatabase& database)
{
    return {host.name, host.address, host.port, database};
}

std::string HostsDisplayText(const BkwrSelection& selection)
{
    std::string text;
    std::string previous;
    for (const BkwrTarget& target : selection) {
        // The empty test covers a first target without a host name, which would otherwise equal
        // the initial `previous` and start with ", ". Only neighbours are grouped: H1/A, H2/C,
        // H1/B gives "H1: A; H2: C; H1: B".
        if (target.hostName != previous || text.empty()) {
            if (!text.empty())
                text += "; ";
            text += target.hostName + ": ";
        } else {
            text += ", ";
        }
        previous = target.hostName;
        text += target.database.title;
    }
    return text;
}

std::vector<std::string> CollectFieldNames(const BkwrSelection& selection)
{
    // The first spelling met is kept: "Title" followed by "TITLE" leaves "Title".
    std::vector<std::string> names;
    for (const BkwrTarget& target : selection)
        for (const std::string& field : target.database.fields)
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return EqualNoCase(n, field); }))
                names.push_back(field);
    return names;
}

bool IsFieldOffered(const BkwrSelection& selection, bool includeAllFields, std::string_view name)
{
    if (selection.empty() || includeAllFields)
        return true;
    // With databases offering {Title, ISBN} and {Title}, "Title" passes and "ISBN" does not.
    return std::all_of(selection.begin(), selection.end(), [&](const BkwrTarget& target) {
        const auto& fields = target.database.fields;
        return std::any_of(fields.begin(), fields.end(),
                           [&](const std::string& f) { return EqualNoCase(f, name); });
    });
}

std::vector<uint8_t> DefaultDatabasesToBytes(const BkwrSelection& selection)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 4096);
    // Titles, fields and ids are left out; reading takes them from the host list again.
    ar << static_cast<uint32_t>(selection.size());
    for (const BkwrTarget& target : selection)
        ar << target.hostName << target.address << static_cast<uint32_t>(target.port)
           << target.database.name;
    ar.Close();
    return file.Detach();
}

bool DefaultDatabasesFromBytes(const std::vector<uint8_t>& bytes, BkwrHostList& hosts,
                               BkwrSelection& selection)
{
    struct Entry {
        std::string host, address, database;
        uint32_t port = 0;
    };
    // All entries are parsed before any is resolved, because FindHost may add hosts: damage found
    // late must leave `hosts` untouched as well as `selection`.
    std::vector<Entry> entries;
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load, 4096);
        // The size check below multiplies in 64 bits; in 32 bits a count of 0x30000000 times 7
        // would wrap and could pass.
        uint32_t count = 0;
        ar >> count;
        // Each entry takes at least 7 bytes: a count beyond that is damage.
        ar.RequireBytes(uint64_t{count} * 7);
        for (uint32_t i = 0; i < count; ++i) {
            Entry entry;
            ar >> entry.host >> entry.address >> entry.port >> entry.database;
            entries.push_back(std::move(entry));
        }
        ar.Close();
    } catch (const std::exception&) {
        return false;
    }
    BkwrSelection loaded;
    for (const Entry& entry : entries) {
        // Skips just this entry, and does so before FindHost, which would otherwise list a host
        // with an unusable address or port.
        if (entry.port == 0 || entry.port > 65535 || entry.address.empty())
            continue;
        // An unlisted host is added without databases, so the lookup below then finds nothing.
        // MakeTarget copies the data before the next FindHost can move the hosts.
        const BkwrHost& host =
            hosts.FindHost(&entry.host, entry.address, static_cast<int32_t>(entry.port));
        if (const BkwrDatabase* database = host.FindDatabase(entry.database))
            loaded.push_back(MakeTarget(host, *database));
    }
    selection = std::move(loaded);
    return true;
}

} // namespace qx
