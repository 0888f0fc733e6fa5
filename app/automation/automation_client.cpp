/*
 * Calls the program's automation objects over a D-Bus connection of its own and turns replies into
 * plain C++ values. Single calls go through Call, which finds the program with Program, starting
 * it if need be, and throws AutomationCallError on failure. The batch methods go through CallMany,
 * which keeps several calls under way and returns the answers in the order of the arguments.
 * Objects are known by their path strings: Create gives the first one, and an application object
 * gives others. The connection and the cached program name are the state these calls share.
 */
#include "app/automation/automation_client.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/automation/automation_bus_names.h"

namespace qx {

using namespace automation;

namespace {

// Takes the reply; answers its single child of the type.
struct Reply {
    explicit Reply(GVariant* tuple) : tuple(tuple) {}
    ~Reply() { g_variant_unref(tuple); }
    // Two copies would each drop the one reference that the constructor took over.
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    // The child is a reference of its own and is dropped before returning, so `read` has to copy
    // the data out. That is why Text and Bytes build a string and a vector inside their lambdas:
    // the pointers GLib lends them end with the variant.
    template <typename F> auto Child(F read) const
    {
        GVariant* child = g_variant_get_child_value(tuple, 0);
        auto value = read(child);
        g_variant_unref(child);
        return value;
    }
    bool Boolean() const
    {
        return Child([](GVariant* v) { return g_variant_get_boolean(v) != 0; });
    }
    int16_t Short() const
    {
        return Child([](GVariant* v) { return g_variant_get_int16(v); });
    }
    std::string Text() const
    {
        return Child([](GVariant* v) { return std::string(g_variant_get_string(v, nullptr)); });
    }
    std::vector<uint8_t> Bytes() const
    {
        return Child([](GVariant* v) {
            gsize size = 0;
            // The 1 is the size of an element in bytes, and `size` receives the number of
            // elements. An empty array may give a null pointer with size 0, which makes an empty
            // vector.
            const auto* data = static_cast<const uint8_t*>(g_variant_get_fixed_array(v, &size, 1));
            return std::vector<uint8_t>(data, data + size);
        });
    }
    GVariant* tuple;
};

// The call's error as the client reports it; frees `error`.
AutomationCallError ErrorOf(GError* error)
{
    // The name is read before the prefix is stripped, because it is taken from the error as GDBus
    // delivered it. "GDBus.Error:Quillex5.Error.Failed: No such file" becomes the name
    // "Quillex5.Error.Failed" and the message "No such file". A local failure that has no D-Bus
    // name gives an empty one.
    gchar* remote = g_dbus_error_get_remote_error(error);
    const std::string name = remote ? remote : "";
    g_free(remote);
    if (g_dbus_error_is_remote_error(error))
        g_dbus_error_strip_remote_error(error);
    const std::string message = error->message;
    g_error_free(error);
    return AutomationCallError(name, message);
}

// Copies the bytes, so the vector may go at once. The result is a floating reference, which the
// tuple it is put into takes over.
GVariant* ByteArray(const std::vector<uint8_t>& bytes)
{
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
}

// Only borrows `value`, unlike Reply: the caller still has to unref it. It serves replies with
// more than one child.
std::vector<uint8_t> BytesOf(GVariant* value)
{
    gsize size = 0;
    const auto* data = static_cast<const uint8_t*>(g_variant_get_fixed_array(value, &size, 1));
    return std::vector<uint8_t>(data, data + size);
}

std::string ObjectOrEmpty(const std::string& path)
{
    return path == kNullObjectPath ? std::string() : path;
}

} // namespace

// An empty address means the session bus; another one selects a bus directly. The connection is
// made new, not taken from GLib's shared one, so closing it affects this client alone. The message
// bus flag makes GDBus register with the bus, without which calls to named programs could not be
// routed.
AutomationClient::AutomationClient(const std::string& address)
{
    GError* error = nullptr;
    gchar* busAddress = address.empty()
                            ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error)
                            : g_strdup(address.c_str());
    // When the address lookup fails, `error` is already set and the connection stays null, so both
    // kinds of failure are reported by the one test below.
    if (busAddress) {
        m_connection = g_dbus_connection_new_for_address_sync(
            busAddress,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(busAddress);
    }
    if (!m_connection) {
        const std::string message = error ? error->message : "no session bus";
        if (error)
            g_error_free(error);
        throw AutomationCallError("org.freedesktop.DBus.Error.NoServer", message);
    }
}

AutomationClient::~AutomationClient()
{
    Disconnect();
}

// Closes the connection explicitly, as dropping the reference alone need not do so at once, and it
// is the closing that makes the program free the objects made over it. The null pointer makes a
// second call, such as the destructor's, do nothing, and makes later calls throw.
void AutomationClient::Disconnect()
{
    if (!m_connection)
        return;
    g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
    g_object_unref(m_connection);
    m_connection = nullptr;
}

// Speaks to the bus daemon itself, not to the program, so Program can use it before an owner is
// known. G_MAXINT means no timeout. The returned reference belongs to the caller.
GVariant* AutomationClient::CallBus(const char* method, GVariant* arguments, const char* replyType)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        method, arguments, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, G_MAXINT, nullptr,
        &error);
    if (reply)
        return reply;
    throw ErrorOf(error);
}

// Answers the unique bus name of the program that owns kBusName, something like ":1.42", and keeps
// it. Calls sent to the unique name reach that one process; after a restart the well-known name
// could lead to another process, which knows none of the object paths held here.
const std::string& AutomationClient::Program()
{
    if (!m_program.empty())
        return m_program;
    const auto owner = [this] {
        Reply reply(CallBus("GetNameOwner", g_variant_new("(s)", kBusName), "(s)"));
        return reply.Text();
    };
    try {
        m_program = owner();
    } catch (const AutomationCallError& e) {
        // Only a missing owner leads to starting the program; other errors go to the caller
        // unchanged.
        if (e.GetName() != "org.freedesktop.DBus.Error.NameHasNoOwner")
            throw;
        // None runs: the bus starts one (a start that fails says why).
        g_variant_unref(CallBus("StartServiceByName", g_variant_new("(su)", kBusName, 0u), "(u)"));
        // The bus answers the start request once the name is taken, so asking again gives the new
        // program's unique name.
        m_program = owner();
    }
    return m_program;
}

// The blocking call behind the single-object methods. A null `arguments` sends none, and a
// floating tuple is used up by the sending. `replyType` is checked by GDBus, so a reply of another
// shape arrives as an error and the callers can unpack without testing. A null type accepts any
// reply. The caller owns the returned variant.
GVariant* AutomationClient::Call(const std::string& object, const char* interface,
                                 const char* method, GVariant* arguments, const char* replyType)
{
    if (!m_connection)
        throw AutomationCallError("org.freedesktop.DBus.Error.Disconnected", "not connected");
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, Program().c_str(), object.c_str(), interface, method, arguments,
        replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NONE, G_MAXINT, nullptr,
        &error);
    if (reply)
        return reply;
    throw ErrorOf(error);
}

// A program started hidden ends with its last object, so the cached name may belong to one that
// has gone. Such a call is repeated with a fresh lookup: attempts 1 and 2 may fail that way, the
// third failure is thrown. Other errors are thrown at once.
std::string AutomationClient::Create(const std::string& progId)
{
    // Sinking the floating reference keeps the tuple alive between attempts; otherwise the first
    // call would use it up. Each way out of the loop therefore unrefs it.
    GVariant* arguments = g_variant_ref_sink(g_variant_new("(s)", progId.c_str()));
    for (int attempt = 1;; ++attempt) {
        try {
            // A reference that is not floating stays the caller's.
            Reply reply(Call(kFactoryPath, kFactoryInterface, "Create", arguments, "(o)"));
            g_variant_unref(arguments);
            return reply.Text();
        } catch (const AutomationCallError& e) {
            // The program found had ended before the call reached it: the bus starts another.
            const bool gone = e.GetName() == "org.freedesktop.DBus.Error.ServiceUnknown" ||
                              e.GetName() == "org.freedesktop.DBus.Error.NoReply";
            if (!gone || attempt == 3) {
                g_variant_unref(arguments);
                throw;
            }
            // Without this the next attempt would go to the same ended process, as Program answers
            // a name it already has.
            m_program.clear();
        }
    }
}

// Leaves the reply's type open, for methods without a wrapper here. The caller checks the shape of
// the variant and unrefs it.
GVariant* AutomationClient::CallMethod(const std::string& object, const std::string& interface,
                                       const std::string& method, GVariant* arguments)
{
    return Call(object, interface.c_str(), method.c_str(), arguments, nullptr);
}

std::string AutomationClient::Introspect(const std::string& object)
{
    Reply reply(Call(object, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr, "(s)"));
    return reply.Text();
}

void AutomationClient::Release(const std::string& object, const char* interface)
{
    // An empty reply is still a variant with a reference to drop; the other methods without a
    // result do the same.
    g_variant_unref(Call(object, interface, "Release", nullptr, "()"));
}

std::string AutomationClient::GetWorkformServer(const std::string& application)
{
    Reply reply(Call(application, kApplicationInterface, "GetWorkformServer", nullptr, "(o)"));
    return reply.Text();
}

std::string AutomationClient::GetImportInterface(const std::string& application,
                                                 const std::string& path)
{
    Reply reply(Call(application, kApplicationInterface, "GetImportInterface",
                     g_variant_new("(s)", path.c_str()), "(o)"));
    return ObjectOrEmpty(reply.Text());
}

bool AutomationClient::BeginImport(const std::string& object, bool discardDuplicates,
                                   bool markImported)
{
    // A bool passed through variable arguments arrives as an int, which is the form the "b" format
    // reads.
    Reply reply(Call(object, kImportInterface, "BeginImport",
                     g_variant_new("(bb)", discardDuplicates, markImported), "(b)"));
    return reply.Boolean();
}

// Serves the transfer methods that answer one boolean. The name decides the arguments:
// "SetImportFile" sends `path`, while "ProcessFile" sends nothing and `path` is ignored. A new
// method fits only if its name keeps to this rule and its reply is "(b)", which is why EndImport
// has its own wrapper.
bool AutomationClient::CallTransfer(const std::string& object, const char* method,
                                    const std::string& path)
{
    const bool takesPath = std::string_view(method).starts_with("Set");
    Reply reply(Call(object, kTransferTaggedFileInterface, method,
                     takesPath ? g_variant_new("(s)", path.c_str()) : nullptr, "(b)"));
    return reply.Boolean();
}

void AutomationClient::EndTransfer(const std::string& object)
{
    g_variant_unref(Call(object, kTransferTaggedFileInterface, "EndImport", nullptr, "()"));
}

int32_t AutomationClient::GetTransferProgress(const std::string& object, bool max)
{
    Reply reply(Call(object, kTransferTaggedFileInterface,
                     max ? "GetProgressMax" : "GetProgressValue", nullptr, "(i)"));
    return reply.Child([](GVariant* v) { return g_variant_get_int32(v); });
}

AutomationClient::TransferReport AutomationClient::GetTransferReport(const std::string& object)
{
    GVariant* reply = Call(object, kTransferTaggedFileInterface, "GetReport", nullptr, "(siiii)");
    TransferReport report;
    const char* text = nullptr;
    // The & in the format lends a pointer into the reply instead of copying the string, so the
    // text is copied before the unref. Reply does not fit here, since it reads only the first
    // child.
    g_variant_get(reply, "(&siiii)", &text, &report.read, &report.imported, &report.discarded,
                  &report.skipped);
    report.text = text ? text : "";
    g_variant_unref(reply);
    return report;
}

// The byte array is already a variant, so it is wrapped with g_variant_new_tuple instead of a
// format string. The tuple is floating until a call takes it.
GVariant* AutomationClient::AddRecordArguments(const std::vector<uint8_t>& record)
{
    GVariant* bytes =
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, record.data(), record.size(), 1);
    return g_variant_new_tuple(&bytes, 1);
}

// Sends the records with up to `window` calls unanswered. A failure does not stop the rest: if the
// third of five fails, the other four are still sent and may be saved, yet the caller gets the
// exception and no record numbers. Of several errors the first in record order is thrown.
std::vector<std::pair<bool, int32_t>>
AutomationClient::AddRecords(const std::string& object,
                             const std::vector<std::vector<uint8_t>>& records, std::size_t window)
{
    std::vector<GVariant*> arguments;
    for (const auto& record : records)
        arguments.push_back(AddRecordArguments(record));
    std::vector<std::pair<bool, int32_t>> results;
    std::optional<AutomationCallError> first;
    for (Answer& answer :
         CallMany(object, kImportInterface, "AddRecord", arguments, "(bi)", window)) {
        gboolean saved = FALSE;
        gint32 number = -1;
        if (answer.reply) {
            g_variant_get(answer.reply, "(bi)", &saved, &number);
            g_variant_unref(answer.reply);
        } else if (!first) {
            first = std::move(answer.error);
        }
        results.emplace_back(saved != 0, number);
    }
    // Thrown only after the loop, because throwing inside it would skip the unref of the replies
    // not yet visited.
    if (first)
        throw *first;
    return results;
}

std::pair<bool, int32_t> AutomationClient::AddRecord(const std::string& object,
                                                     const std::vector<uint8_t>& record)
{
    // The reply has two children, so both are read here at once; the numbers are copied out and
    // need nothing from the reply after the unref.
    GVariant* reply =
        Call(object, kImportInterface, "AddRecord", AddRecordArguments(record), "(bi)");
    gboolean saved = FALSE;
    gint32 number = -1;
    g_variant_get(reply, "(bi)", &saved, &number);
    g_variant_unref(reply);
    return {saved != 0, number};
}

void AutomationClient::EndImport(const std::string& object)
{
    g_variant_unref(Call(object, kImportInterface, "EndImport", nullptr, "()"));
}

bool AutomationClient::WorkformExists(const std::string& server, int16_t id)
{
    // The temporary Reply lives to the end of the full expression, so the value is copied out
    // before the variant is freed. The int16_t widens to int in the variable arguments, as the "n"
    // format expects. The other workform calls rely on both.
    return Reply(Call(server, kWorkformServerInterface, "WorkformExists", g_variant_new("(n)", id),
                      "(b)"))
        .Boolean();
}

std::string AutomationClient::GetWorkformTitle(const std::string& server, int16_t id)
{
    return Reply(Call(server, kWorkformServerInterface, "GetWorkformTitle",
                      g_variant_new("(n)", id), "(s)"))
        .Text();
}

std::string AutomationClient::GetWorkformFieldName(const std::string& server, int16_t id,
                                                   int16_t field)
{
    return Reply(Call(server, kWorkformServerInterface, "GetWorkformFieldName",
                      g_variant_new("(nn)", id, field), "(s)"))
        .Text();
}

int16_t AutomationClient::GetWorkformCount(const std::string& server)
{
    return Reply(Call(server, kWorkformServerInterface, "GetWorkformCount", nullptr, "(n)"))
        .Short();
}

int16_t AutomationClient::GetNthWorkformID(const std::string& server, int16_t n)
{
    return Reply(Call(server, kWorkformServerInterface, "GetNthWorkformID", g_variant_new("(n)", n),
                      "(n)"))
        .Short();
}

std::string AutomationClient::GetNthWorkformTitle(const std::string& server, int16_t n)
{
    return Reply(Call(server, kWorkformServerInterface, "GetNthWorkformTitle",
                      g_variant_new("(n)", n), "(s)"))
        .Text();
}

std::string AutomationClient::GetNthWorkformFieldName(const std::string& server, int16_t n,
                                                      int16_t field)
{
    return Reply(Call(server, kWorkformServerInterface, "GetNthWorkformFieldName",
                      g_variant_new("(nn)", n, field), "(s)"))
        .Text();
}

bool AutomationClient::FieldInWorkform(const std::string& server, int16_t id, int16_t field)
{
    return Reply(Call(server, kWorkformServerInterface, "FieldInWorkform",
                      g_variant_new("(nn)", id, field), "(b)"))
        .Boolean();
}

std::vector<uint8_t> AutomationClient::GetDefaultWorkform(const std::string& server)
{
    return Reply(Call(server, kWorkformServerInterface, "GetDefaultWorkform", nullptr, "(ay)"))
        .Bytes();
}

std::vector<uint8_t> AutomationClient::GetWorkform(const std::string& server, int16_t id)
{
    return Reply(Call(server, kWorkformServerInterface, "GetWorkform", g_variant_new("(n)", id),
                      "(ay)"))
        .Bytes();
}

std::vector<uint8_t> AutomationClient::GetNthWorkform(const std::string& server, int16_t n)
{
    return Reply(Call(server, kWorkformServerInterface, "GetNthWorkform", g_variant_new("(n)", n),
                      "(ay)"))
        .Bytes();
}

} // namespace qx

namespace qx {

std::vector<uint8_t> AutomationClient::FindMatchingRecords(const std::string& object,
                                                           const std::string& text,
                                                           const std::string& databasePath)
{
    // GVariant strings hold UTF-8 only, so the text and the path must already be in that encoding.
    Reply reply(Call(object, kMatchCitationProgId, "FindMatchingRecords",
                     g_variant_new("(ss)", text.c_str(), databasePath.c_str()), "(ay)"));
    return reply.Bytes();
}

std::vector<uint8_t> AutomationClient::GetUnformattedCitation(const std::string& object,
                                                              int16_t numberForm,
                                                              const std::vector<uint8_t>& reference,
                                                              const std::string& options)
{
    // The order is part of the signature, here "(nays)", and has to match the introspection data.
    // The children are floating and are taken over by the tuple, so none is unreffed here.
    GVariant* arguments[] = {g_variant_new_int16(numberForm), ByteArray(reference),
                             g_variant_new_string(options.c_str())};
    Reply reply(Call(object, kMatchCitationProgId, "GetUnformattedCitation",
                     g_variant_new_tuple(arguments, 3), "(ay)"));
    return reply.Bytes();
}

std::vector<uint8_t> AutomationClient::GetMarkedRecords(const std::string& object)
{
    Reply reply(Call(object, kMatchCitationProgId, "GetMarkedRecords", nullptr, "(ay)"));
    return reply.Bytes();
}

std::vector<uint8_t> AutomationClient::GetRecordPreview(const std::string& object,
                                                        const std::vector<uint8_t>& reference)
{
    GVariant* argument = ByteArray(reference);
    GVariant* tuple = Call(object, kMatchCitationProgId, "GetRecordPreview",
                           g_variant_new_tuple(&argument, 1), "(bay)");
    // Child 0 is the method's boolean result, which is not passed on; a caller sees only the bytes
    // of child 1.
    GVariant* rtf = g_variant_get_child_value(tuple, 1);
    std::vector<uint8_t> bytes = BytesOf(rtf);
    g_variant_unref(rtf);
    g_variant_unref(tuple);
    return bytes;
}

void AutomationClient::AddCitation(const std::string& object, const std::vector<uint8_t>& reference,
                                   const std::string& options, bool groupedWithPrevious)
{
    GVariant* arguments[] = {ByteArray(reference), g_variant_new_string(options.c_str()),
                             g_variant_new_boolean(groupedWithPrevious)};
    g_variant_unref(Call(object, kGenerateBibliographyProgId, "AddCitation",
                         g_variant_new_tuple(arguments, 3), "()"));
}

void AutomationClient::SpecifyReferenceListFormat(const std::string& object,
                                                  const std::vector<uint8_t>& layout,
                                                  int16_t fileKind)
{
    GVariant* arguments[] = {ByteArray(layout), g_variant_new_int16(fileKind)};
    g_variant_unref(Call(object, kGenerateBibliographyProgId, "SpecifyReferenceListFormat",
                         g_variant_new_tuple(arguments, 2), "()"));
}

void AutomationClient::GenerateCitationsAndList(const std::string& object)
{
    g_variant_unref(
        Call(object, kGenerateBibliographyProgId, "GenerateCitationsAndList", nullptr, "()"));
}

std::vector<uint8_t> AutomationClient::GetFormattedCitation(const std::string& object,
                                                            int16_t index)
{
    Reply reply(Call(object, kGenerateBibliographyProgId, "GetFormattedCitation",
                     g_variant_new("(n)", index), "(ay)"));
    return reply.Bytes();
}

std::string AutomationClient::GetReferenceListFilename(const std::string& object)
{
    Reply reply(
        Call(object, kGenerateBibliographyProgId, "GetReferenceListFilename", nullptr, "(s)"));
    return reply.Text();
}

std::pair<std::vector<uint8_t>, std::vector<uint8_t>>
AutomationClient::GetDefaultLayouts(const std::string& object, const std::string& stylePath)
{
    GVariant* tuple = Call(object, kGenerateBibliographyProgId, "GetDefaultLayouts",
                           g_variant_new("(s)", stylePath.c_str()), "(ayay)");
    GVariant* first = g_variant_get_child_value(tuple, 0);
    GVariant* second = g_variant_get_child_value(tuple, 1);
    // Both arrays are copied before the unrefs below, since the bytes belong to the variants. The
    // first holds the reference list settings, the second the in-text ones.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> layouts{BytesOf(first), BytesOf(second)};
    g_variant_unref(first);
    g_variant_unref(second);
    g_variant_unref(tuple);
    return layouts;
}

} // namespace qx

namespace qx {

// Sends one call per argument tuple without waiting for each answer. With five tuples and a window
// of 2, calls 0 and 1 go out, and each answer that arrives makes room for the next call. It
// returns once all are answered. A failed call does not throw: its error is stored in its own
// slot. The caller must unref each reply it gets.
std::vector<AutomationClient::Answer>
AutomationClient::CallMany(const std::string& object, const char* interface, const char* method,
                           const std::vector<GVariant*>& arguments, const char* replyType,
                           std::size_t window)
{
    if (!m_connection)
        throw AutomationCallError("org.freedesktop.DBus.Error.Disconnected", "not connected");
    struct Batch {
        std::vector<Answer> answers;
        std::size_t answered = 0;
    } batch;
    // The slots exist before the first call goes out, so an answer can be stored by index whatever
    // the order of arrival.
    batch.answers.resize(arguments.size());
    // Tells a callback which slot is its own. It points into this function's stack, which holds
    // because the loop ends only when the answers are all in.
    struct Pending {
        Batch* batch;
        std::size_t index;
    };
    // Replies come to this thread's default context, which the loop below runs.
    GMainContext* context = g_main_context_ref_thread_default();
    std::size_t sent = 0;
    while (batch.answered < arguments.size()) {
        // A window of 0 counts as 1; otherwise nothing would be sent and the wait below would
        // never end.
        while (sent < arguments.size() &&
               sent - batch.answered < std::max<std::size_t>(window, 1)) {
            g_dbus_connection_call(
                m_connection, Program().c_str(), object.c_str(), interface, method, arguments[sent],
                G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, G_MAXINT, nullptr,
                [](GObject* source, GAsyncResult* result, gpointer data) {
                    // Takes over the Pending made for this call, so it is freed on success and on
                    // error alike.
                    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
                    GError* error = nullptr;
                    GVariant* reply =
                        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                    Answer& answer = pending->batch->answers[pending->index];
                    if (reply)
                        answer.reply = reply;
                    else
                        answer.error = ErrorOf(error);
                    ++pending->batch->answered;
                },
                new Pending{&batch, sent});
            ++sent;
        }
        // Blocks until the context has something to do. That may be several answers or something
        // unrelated, so the outer loop tests the count again. Callbacks run inside this call on
        // this thread, so the batch needs no lock.
        g_main_context_iteration(context, TRUE);
    }
    g_main_context_unref(context);
    // `answers` is a member of a local, which a plain return would copy; the move hands the vector
    // over.
    return std::move(batch.answers);
}

// Keeps each failure beside its text instead of throwing, so one bad citation does not cost the
// answers of the others. The result has one entry per text, in the same order.
std::vector<AutomationClient::MatchAnswer>
AutomationClient::FindMatchingRecords(const std::string& object,
                                      const std::vector<std::string>& texts,
                                      const std::string& databasePath, std::size_t window)
{
    std::vector<GVariant*> arguments;
    for (const std::string& text : texts)
        arguments.push_back(g_variant_new("(ss)", text.c_str(), databasePath.c_str()));
    std::vector<MatchAnswer> answers;
    for (Answer& answer :
         CallMany(object, kMatchCitationProgId, "FindMatchingRecords", arguments, "(ay)", window)) {
        if (!answer.reply) {
            answers.push_back({{}, std::move(answer.error)});
            continue;
        }
        // Takes over the answer's reference and frees it at the end of this round.
        Reply reply(answer.reply);
        answers.push_back({reply.Bytes(), std::nullopt});
    }
    return answers;
}

// The calls go out in the order of `citations`. When one fails, the later ones are still sent, so
// the program may already hold the others by the time the exception is thrown.
void AutomationClient::AddCitations(const std::string& object,
                                    const std::vector<CitationToAdd>& citations, std::size_t window)
{
    std::vector<GVariant*> arguments;
    for (const CitationToAdd& citation : citations) {
        GVariant* values[] = {ByteArray(citation.reference),
                              g_variant_new_string(citation.options.c_str()),
                              g_variant_new_boolean(citation.groupedWithPrevious)};
        arguments.push_back(g_variant_new_tuple(values, 3));
    }
    std::optional<AutomationCallError> first;
    for (Answer& answer :
         CallMany(object, kGenerateBibliographyProgId, "AddCitation", arguments, "()", window)) {
        if (answer.reply)
            g_variant_unref(answer.reply);
        else if (!first)
            first = std::move(answer.error);
    }
    if (first)
        throw *first;
}

std::vector<std::vector<uint8_t>>
AutomationClient::GetFormattedCitations(const std::string& object,
                                        const std::vector<int16_t>& indexes, std::size_t window)
{
    std::vector<GVariant*> arguments;
    for (int16_t index : indexes)
        arguments.push_back(g_variant_new("(n)", index));
    std::vector<std::vector<uint8_t>> texts;
    std::optional<AutomationCallError> first;
    for (Answer& answer : CallMany(object, kGenerateBibliographyProgId, "GetFormattedCitation",
                                   arguments, "(ay)", window)) {
        if (!answer.reply) {
            if (!first)
                first = std::move(answer.error);
            // The empty entry keeps the positions in step with `indexes` while the remaining
            // replies are taken and freed. With an error present the list itself is not returned.
            texts.emplace_back();
            continue;
        }
        Reply reply(answer.reply);
        texts.push_back(reply.Bytes());
    }
    if (first)
        throw *first;
    return texts;
}

} // namespace qx
