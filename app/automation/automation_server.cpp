/*
 * Puts the program's automation objects on the D-Bus session bus and turns bus calls into calls on
 * C++ objects. Start registers a factory and then takes the bus name; the factory's Create makes
 * an Object, and Add gives it a path, an owner and an entry in m_objects. Each later call enters
 * through OnMethodCall, which checks the owner and the path arguments, picks a Call... helper by
 * the kind of object, and sends back a result or an error. Objects leave the map on Release, when
 * their client drops off the bus, or when the server is destroyed.
 */
#include "app/automation/automation_server.h"

#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/automation/automation_application.h"
#include "app/automation/automation_bus_names.h"
#include "app/automation/workform_server.h"
#include "app/wp_link/citation_services.h"
#include "app/wp_link/generate_bibliography.h"
#include "app/wp_link/match_citation.h"
#include "exchange/import/application_services.h"
#include "exchange/import/automation_errors.h"
#include "exchange/import/import_interface.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/outside_path.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_spans.h"
#include "platform/framework_messages.h"
#include "platform/unattended.h"
#include "resources/strings_import.h"
#include "resources/strings_wp_link.h"

namespace qx {

using namespace automation;

namespace {

// RequestName's flag and answer.
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;

// The result is a floating reference holding its own copy of the bytes, so the blob may be a
// temporary. The tuple it is put into takes the reference over. An empty blob gives an empty
// array.
GVariant* Bytes(const VariantBlob& blob)
{
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, blob.bytes.data(), blob.bytes.size(), 1);
}

// GLib hands back a pointer into the variant's own memory, so the bytes are copied out before the
// caller drops the variant. An empty array gives size 0 and so an empty vector.
VariantBlob BlobOf(GVariant* bytes)
{
    gsize size = 0;
    const auto* data = static_cast<const uint8_t*>(g_variant_get_fixed_array(bytes, &size, 1));
    return {kVariantByteArray, std::vector<uint8_t>(data, data + size)};
}

// Stored text is converted first because a GVariant string must be valid UTF-8.
GVariant* Text(const std::string& stored)
{
    return g_variant_new_string(StoredToUtf8(stored).c_str());
}

// A text argument as sent (D-Bus strings are UTF-8).
std::string Utf8Text(GVariant* parameters, gsize index)
{
    // Each child fetched this way is a new reference that must be dropped again, and its string
    // lives no longer than the child, hence the copy before the unref. The type is not tested
    // here: GDBus has already matched the arguments against the introspection data.
    GVariant* child = g_variant_get_child_value(parameters, index);
    std::string text = ValidUtf8(g_variant_get_string(child, nullptr));
    g_variant_unref(child);
    return text;
}

// Like Utf8Text, but gives the name in the form the file system uses, so the result must not go
// into a reply without FileNameToUtf8.
std::string PathText(GVariant* parameters, gsize index)
{
    GVariant* child = g_variant_get_child_value(parameters, index);
    std::string path = Utf8ToFileName(g_variant_get_string(child, nullptr)).string();
    g_variant_unref(child);
    return path;
}

// BlobOf copies the bytes, so the child can be dropped before the blob is returned.
VariantBlob BlobAt(GVariant* parameters, gsize index)
{
    GVariant* child = g_variant_get_child_value(parameters, index);
    VariantBlob blob = BlobOf(child);
    g_variant_unref(child);
    return blob;
}

// The argument must be declared as "n", a signed 16-bit integer, in the introspection data; a
// wider type there would need another getter here.
int16_t Short(GVariant* parameters, gsize index)
{
    GVariant* child = g_variant_get_child_value(parameters, index);
    const int16_t value = g_variant_get_int16(child);
    g_variant_unref(child);
    return value;
}

// The style a client names: a path as it is, a name without a folder found among the output
// style files (its name without extension, letter case ignored).
std::string StyleArgument(GVariant* parameters, gsize index)
{
    const std::string path = PathText(parameters, index);
    // One slash anywhere makes it a path, returned without a search. CheckPathArguments draws the
    // line at the same character, so a path has been checked by now and a bare name has not;
    // change both together.
    if (path.find('/') != std::string::npos)
        return path;
    std::vector<std::filesystem::path> files;
    GetFileKindFolders(FileKind::OutputStyle).FindFiles(files);
    // The first match in the order of FindFiles wins. With a file "Nature.sty" in a folder, both
    // "nature" and "NATURE.STY" find it.
    for (const std::filesystem::path& file : files)
        if (EqualNoCase(file.stem().string(), path) || EqualNoCase(file.filename().string(), path))
            return file.string();
    throw AutomationMessageError(
        LoadMessageText(IDS_NO_OUTPUT_STYLE_NAMED, {FileNameArg(std::filesystem::path(path))}));
}

// Paragraphs of text, each once, empty ones left out.
std::string Paragraphs(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) {
        // A part is dropped when the text so far contains it, even inside a longer sentence.
        // {"Disk full", "Disk full"} gives one paragraph, but {"Disk", "Disk full"} gives two,
        // since the earlier part is not looked for in the later one.
        if (part.empty() || text.find(part) != std::string::npos)
            continue;
        if (!text.empty())
            text += "\n\n";
        text += part;
    }
    return text;
}

// The exception's message followed by what the call would have shown the user.
void ReturnError(GDBusMethodInvocation* invocation, const std::exception& e,
                 const std::string& shown)
{
    // A CException carries its text in GetErrorMessage, so that is preferred to what() when the
    // exception is of that class.
    const auto* known = dynamic_cast<const CException*>(&e);
    const std::string message =
        ValidUtf8(Paragraphs({known ? known->GetErrorMessage() : e.what(), shown}));
    // Answering uses up the invocation, so the caller must return without answering again. The
    // error name tells the client whether its argument was wrong or the work failed.
    g_dbus_method_invocation_return_dbus_error(
        invocation, IsInvalidArgument(e) ? kInvalidArgsError : kFailedError, message.c_str());
}

// A reply that says the work was not done: false first, or the null object.
bool IsRefusal(GVariant* reply)
{
    // Replies are tuples and their first value decides. A null reply, from a method that answers
    // nothing, and an empty tuple are no refusals; neither is "(i)" with 0, because numbers are
    // not looked at.
    if (!reply || !g_variant_is_container(reply) || g_variant_n_children(reply) == 0)
        return false;
    GVariant* first = g_variant_get_child_value(reply, 0);
    bool refused = false;
    if (g_variant_is_of_type(first, G_VARIANT_TYPE_BOOLEAN))
        refused = !g_variant_get_boolean(first);
    else if (g_variant_is_of_type(first, G_VARIANT_TYPE_OBJECT_PATH))
        refused = std::strcmp(g_variant_get_string(first, nullptr), kNullObjectPath) == 0;
    g_variant_unref(first);
    return refused;
}

// A reply that was not sent is still floating and belongs to nobody. Sinking it makes the
// reference ours, and the unref then frees it together with its children.
void Discard(GVariant* reply)
{
    if (reply)
        g_variant_unref(g_variant_ref_sink(reply));
}

// The arguments that name a file, each looked at before the call runs (outside_path.h).
enum class PathArgument {
    existing,       // a file that must be there
    existingOrNone, // the same, or empty (every open database)
    database,       // a file, or a new database in a folder that exists
    nameOrPath,     // without a "/", a name the program looks up in its own folders
};
// One argument to check: index counts from 0 in the call's argument tuple, and the argument there
// must be a string, because CheckPathArguments reads it as one.
struct PathParameter {
    const char* interface;
    const char* method;
    gsize index;
    PathArgument kind;
};
// A method without a row here runs with its paths unchecked, so a new method that takes a file
// name needs one. FindMatchingRecords has index 1 because its path follows the search text.
constexpr PathParameter kPathParameters[] = {
    {kApplicationInterface, "GetImportInterface", 0, PathArgument::database},
    {kMatchCitationProgId, "FindMatchingRecords", 1, PathArgument::existingOrNone},
    {kGenerateBibliographyProgId, "GetDefaultLayouts", 0, PathArgument::nameOrPath},
    {kTransferTaggedFileInterface, "SetTargetDatabase", 0, PathArgument::database},
    {kTransferTaggedFileInterface, "SetImportFormat", 0, PathArgument::nameOrPath},
    {kTransferTaggedFileInterface, "SetImportFile", 0, PathArgument::existing},
};

// Throws the reason when a path argument of the call names nothing the call may open: the
// call never starts on a pipe, a device or a folder, and never resolves a relative path
// against the program's own working folder.
void CheckPathArguments(const char* interface, const std::string& method, GVariant* parameters)
{
    for (const PathParameter& parameter : kPathParameters) {
        // Both names must match, since "Initialize" and "BeginImport" show that interfaces share
        // method names. The loop goes on after a match, so a method may have several rows.
        if (std::strcmp(parameter.interface, interface) != 0 || method != parameter.method)
            continue;
        GVariant* child = g_variant_get_child_value(parameters, parameter.index);
        const std::string text = g_variant_get_string(child, nullptr);
        g_variant_unref(child);
        // Two cases pass without a look at the disk: an empty text where none is allowed, and a
        // non-empty bare name such as "Nature". An empty nameOrPath argument is not let through
        // here and is checked like a path.
        if ((parameter.kind == PathArgument::existingOrNone && text.empty()) ||
            (parameter.kind == PathArgument::nameOrPath && !text.empty() &&
             text.find('/') == std::string::npos))
            continue;
        const std::filesystem::path path = Utf8ToFileName(text);
        // Only the database kind accepts a file that does not exist yet; the other three kinds
        // need one that is there.
        const std::string refusal = OutsidePathRefusal(
            path, parameter.kind == PathArgument::database ? OutsidePathUse::fileOrNew
                                                           : OutsidePathUse::existingFile);
        if (refusal.empty())
            continue;
        // A refused relative path is a mistake in the argument itself, whatever is on the disk, so
        // it gets a different exception from a whole path that was refused. ReturnError chooses
        // the error name from the exception.
        if (!path.is_absolute())
            throw InvalidArgumentError(refusal);
        throw AutomationMessageError(refusal);
    }
}

} // namespace

// What stands behind one object path. At most one of the pointers is set, and OnMethodCall picks
// the helper by finding which, so a new kind needs a pointer here and a branch there. Destroying
// an Object does not unregister it from the bus; Remove and the server's destructor do that.
struct AutomationServer::Object {
    // The unique bus name of the client that made the object, set by Add and compared with the
    // sender of each call.
    std::string owner;
    const char* interface = nullptr;
    // The id GDBus gave in Add; 0 means not registered.
    unsigned registration = 0;
    std::unique_ptr<IApplication> application;
    std::unique_ptr<ImportInterface> import;
    std::unique_ptr<IWorkformServerDispatch> workforms;
    std::unique_ptr<CKivMatchCitation> match;
    std::unique_ptr<CKivGenerateBibliography> bibliography;
    std::unique_ptr<TaggedTransferEngine> transfer; // made by the object's Initialize
};

// Nothing touches the bus until Start. m_citationServices points into the object held by
// m_defaultCitationServices, so that member must be declared before it in the class to be built
// first.
AutomationServer::AutomationServer(ApplicationServices& services)
    : m_services(services), m_defaultCitationServices(std::make_unique<DefaultCitationServices>()),
      m_citationServices(m_defaultCitationServices.get())
{
}

// Undoes Start, which may have stopped half way, so each step tests whether its part was set up.
// Without a connection there is nothing to undo. The connection goes last because the other steps
// still use it.
AutomationServer::~AutomationServer()
{
    if (!m_connection)
        return;
    // The registrations hold a bare pointer to this server, so they must end before it does. The
    // map is then emptied directly and not through Remove, so the count listener is not called
    // during destruction.
    for (auto& [path, object] : m_objects)
        g_dbus_connection_unregister_object(m_connection, object->registration);
    m_objects.clear();
    if (m_factoryRegistration)
        g_dbus_connection_unregister_object(m_connection, m_factoryRegistration);
    if (m_ownerSubscription)
        g_dbus_connection_signal_unsubscribe(m_connection, m_ownerSubscription);
    ReleaseName();
    if (m_introspection)
        g_dbus_node_info_unref(m_introspection);
    g_object_unref(m_connection);
}

// Gives up the bus name and nothing else: the factory and the objects stay registered. Calling it
// again, as the destructor does, has no effect once the mark is cleared.
void AutomationServer::ReleaseName()
{
    if (!m_nameOwner)
        return;
    m_nameOwner = 0;
    // Waits for the bus to answer. No error is asked for, so a failed call just gives a null reply
    // and is passed over.
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ReleaseName", g_variant_new("(s)", kBusName), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        nullptr);
    if (reply)
        g_variant_unref(reply);
}

// Replaces any earlier listener; an empty function stops the reports. It is not called at once,
// but at the next object added or removed.
void AutomationServer::SetObjectCountListener(std::function<void(std::size_t)> listener)
{
    m_countListener = std::move(listener);
}

// A null connection means the session bus. On failure it returns false with the reason in error,
// if given, and leaves what was already set up to the destructor. The bus name comes last, so a
// client that sees the name finds the factory already in place.
bool AutomationServer::Start(GDBusConnection* connection, std::string* error)
{
    GError* failure = nullptr;
    // Prefers GLib's own message to the fixed text, frees it, and returns false so that a step can
    // end with "return fail(...)".
    auto fail = [&](const char* what) {
        if (error)
            *error = failure ? failure->message : what;
        if (failure)
            g_error_free(failure);
        return false;
    };
    // Either branch leaves the server with one reference of its own, which the destructor drops;
    // the caller keeps the one it passed in.
    m_connection = connection ? G_DBUS_CONNECTION(g_object_ref(connection))
                              : g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!m_connection)
        return fail("no session bus");
    m_introspection = g_dbus_node_info_new_for_xml(kIntrospectionXml, &failure);
    if (!m_introspection)
        return fail("bad introspection data");

    // The lambda captures nothing, so it converts to the plain function pointer GDBus wants, and
    // the server travels as user data. The null entries mean there are no property handlers.
    static const GDBusInterfaceVTable factoryVTable = {
        [](GDBusConnection*, const char* sender, const char*, const char*, const char* method,
           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
            static_cast<AutomationServer*>(self)->CallFactory(sender, method, parameters,
                                                              invocation);
        },
        nullptr,
        nullptr,
        {}};
    m_factoryRegistration = g_dbus_connection_register_object(
        m_connection, kFactoryPath,
        g_dbus_node_info_lookup_interface(m_introspection, kFactoryInterface), &factoryVTable, this,
        nullptr, &failure);
    if (!m_factoryRegistration)
        return fail("the factory could not be registered");

    // Objects die with the client that made them: its unique name leaves the bus.
    m_ownerSubscription = g_dbus_connection_signal_subscribe(
        m_connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &OnNameOwnerChanged, this,
        nullptr);

    // The flag makes the bus refuse at once when another program holds the name, where it would
    // otherwise put this one in a queue and give it the name later.
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", kBusName, kDoNotQueue), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &failure);
    if (!reply)
        return fail("the name could not be requested");
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    if (answer != kPrimaryOwner)
        return fail("another program owns the automation name");
    // Serves as a mark that the name is held; ReleaseName tests it.
    m_nameOwner = 1;
    return true;
}

// Answers Create: the ProgID picks the C++ object and the interface its path will offer, and the
// sender becomes the owner. For the application and the tagged transfer the interface has a name
// of its own; for the other two the ProgID serves as both.
void AutomationServer::CallFactory(const char* sender, const char* method, GVariant* parameters,
                                   GDBusMethodInvocation* invocation)
{
    if (std::strcmp(method, "Create") != 0)
        return;
    // Stands outside the try block so that the catch handler can still read the messages it
    // gathered.
    UnattendedScope unattended;
    try {
        const char* progId = nullptr;
        // "&s" lends a pointer into the parameters: nothing to free, but not to be used after
        // them.
        g_variant_get(parameters, "(&s)", &progId);
        auto object = std::make_shared<Object>();
        if (std::strcmp(progId, kApplicationProgId) == 0) {
            object->interface = kApplicationInterface;
            object->application = std::make_unique<IApplication>(m_services);
        } else if (std::strcmp(progId, kMatchCitationProgId) == 0) {
            object->interface = kMatchCitationProgId;
            object->match = std::make_unique<CKivMatchCitation>(*m_citationServices);
        } else if (std::strcmp(progId, kGenerateBibliographyProgId) == 0) {
            object->interface = kGenerateBibliographyProgId;
            object->bibliography = std::make_unique<CKivGenerateBibliography>(*m_citationServices);
        } else if (std::strcmp(progId, kTransferTaggedFileProgId) == 0) {
            // No engine is made yet. All pointers stay null until the client calls Initialize,
            // which is why OnMethodCall knows this kind by its interface.
            object->interface = kTransferTaggedFileInterface;
        } else {
            throw InvalidArgumentError(
                LoadMessageText(IDS_NO_AUTOMATION_OBJECT, {TextArg(progId)}));
        }
        // Add registers the object before the reply leaves, so the path works as soon as the
        // client learns it.
        const std::string path = Add(sender, std::move(object));
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
    } catch (const std::exception& e) {
        ReturnError(invocation, e, unattended.Messages());
    }
}

// Registers the object under a new path and stores it. The counter also moves on when registration
// fails, so no path is given twice and a client's old path cannot come to mean a newer object.
std::string AutomationServer::Add(const std::string& owner, std::shared_ptr<Object> object)
{
    const std::string path = kObjectPathPrefix + std::to_string(m_nextObject++);
    object->owner = owner;
    static const GDBusInterfaceVTable vtable = {
        &AutomationServer::OnMethodCall, nullptr, nullptr, {}};
    GError* failure = nullptr;
    object->registration = g_dbus_connection_register_object(
        m_connection, path.c_str(),
        g_dbus_node_info_lookup_interface(m_introspection, object->interface), &vtable, this,
        nullptr, &failure);
    if (!object->registration) {
        // The text is copied before the error that owns it is freed. The object is not in the map
        // yet, so it is destroyed as the exception leaves.
        const std::string message = failure->message;
        g_error_free(failure);
        throw std::runtime_error(message);
    }
    m_objects.emplace(path, std::move(object));
    NotifyCount();
    return path;
}

// An unknown path is ignored. Unregistering comes first, while the entry still holds the id.
// Erasing drops the map's reference only: an object in the middle of a call lives until
// OnMethodCall lets go of its own.
void AutomationServer::Remove(const std::string& path)
{
    const auto it = m_objects.find(path);
    if (it == m_objects.end())
        return;
    g_dbus_connection_unregister_object(m_connection, it->second->registration);
    m_objects.erase(it);
    NotifyCount();
}

void AutomationServer::RemoveOwnedBy(const std::string& owner)
{
    // The paths are gathered first because Remove erases from m_objects, which would break a loop
    // running over it.
    std::vector<std::string> paths;
    for (const auto& [path, object] : m_objects)
        if (object->owner == owner)
            paths.push_back(path);
    for (const auto& path : paths)
        Remove(path);
}

// Runs inside Add and Remove once the map has changed, and so before the client gets its reply.
// The number covers the objects of all clients together.
void AutomationServer::NotifyCount()
{
    if (m_countListener)
        m_countListener(m_objects.size());
}

// The entry for calls on every object but the factory. Each way through answers the invocation
// exactly once: an early error, the reply to Release, a refusal turned into an error, the result,
// or the exception's message.
void AutomationServer::OnMethodCall(GDBusConnection*, const char* sender, const char* path,
                                    const char*, const char* method, GVariant* parameters,
                                    GDBusMethodInvocation* invocation, void* data)
{
    auto* self = static_cast<AutomationServer*>(data);
    const auto found = self->m_objects.find(path);
    if (found == self->m_objects.end()) {
        g_dbus_method_invocation_return_dbus_error(invocation, kUnknownObjectError,
                                                   "The automation object has been released.");
        return;
    }
    // An object answers only the client that made it: no one else may use or release it.
    if (found->second->owner != sender) {
        g_dbus_method_invocation_return_dbus_error(
            invocation, kAccessDeniedError, "The automation object belongs to another client.");
        return;
    }
    // Held for the call: nothing the call does may free it under its feet.
    const std::shared_ptr<Object> object = found->second;
    const std::string name = method;
    // Nobody watches a bus call: what it would show becomes its answer, never a window.
    UnattendedScope unattended;
    try {
        // Handled ahead of the dispatch, so it works alike for each kind of object. The null reply
        // stands for an empty tuple.
        if (name == "Release") {
            self->Remove(path);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        CheckPathArguments(object->interface, name, parameters);
        // Stays null for methods that answer nothing, such as EndImport; GDBus sends that as an
        // empty reply.
        GVariant* result = nullptr;
        // The order matters at the end: a transfer object may have no pointer set, so its
        // interface is compared, and what is left is taken to be a workform server and
        // dereferenced.
        if (object->application)
            result = self->CallApplication(sender, *object->application, name, parameters);
        else if (object->import)
            result = CallImport(*object->import, name, parameters);
        else if (object->match)
            result = CallMatch(*object->match, name, parameters);
        else if (object->bibliography)
            result = CallBibliography(*object->bibliography, name, parameters);
        else if (std::strcmp(object->interface, kTransferTaggedFileInterface) == 0)
            result = CallTransfer(object->transfer, name, parameters);
        else
            result = CallWorkforms(*object->workforms, name, parameters);
        const std::string shown = unattended.Messages();
        // For example, BeginImport answering "(false)" after a message was raised reaches the
        // client as an error with that text, while "(false)" without a message goes back as a
        // plain answer.
        if (!shown.empty() && IsRefusal(result)) {
            // A refusal with its reason is a failure the client can read.
            Discard(result);
            g_dbus_method_invocation_return_dbus_error(invocation, kFailedError,
                                                       ValidUtf8(shown).c_str());
            return;
        }
        // The work was done and the reply has no room for a remark, so the text goes to the error
        // output.
        if (!shown.empty())
            std::fprintf(stderr, "quillex: %s\n", shown.c_str());
        g_dbus_method_invocation_return_value(invocation, result);
    } catch (const std::exception& e) {
        ReturnError(invocation, e, unattended.Messages());
    }
}

// Both methods answer with a new object of the same client. It gets its own path and entry, so
// releasing the application object does not remove it from the map.
GVariant* AutomationServer::CallApplication(const char* sender, IApplication& application,
                                            const std::string& method, GVariant* parameters)
{
    auto object = std::make_shared<Object>();
    if (method == "GetWorkformServer") {
        object->interface = kWorkformServerInterface;
        object->workforms = application.GetWorkformServer();
    } else {
        const char* path = nullptr;
        g_variant_get(parameters, "(&s)", &path);
        object->interface = kImportInterface;
        object->import = application.GetImportInterface(Utf8ToFileName(path));
        // Why it could not be opened follows, as the program would have shown it.
        if (!object->import)
            throw AutomationMessageError(LoadMessageText(framework_msg::kFailedToOpenDoc,
                                                         {FileNameArg(Utf8ToFileName(path))}));
    }
    return g_variant_new("(o)", Add(sender, std::move(object)).c_str());
}

// The method names tested here and in the helpers below come from the introspection data. The last
// method has no test and takes whatever is left, so a new one needs its branch above that line, or
// EndImport would run in its place.
GVariant* AutomationServer::CallImport(ImportInterface& import, const std::string& method,
                                       GVariant* parameters)
{
    if (method == "BeginImport") {
        // "b" writes a gboolean, which is as wide as an int; a C++ bool would be overrun.
        gboolean discard = FALSE;
        gboolean mark = FALSE;
        g_variant_get(parameters, "(bb)", &discard, &mark);
        return g_variant_new("(b)", import.BeginImport(discard, mark));
    }
    if (method == "AddRecord") {
        GVariant* bytes = g_variant_get_child_value(parameters, 0);
        const VariantBlob record = BlobOf(bytes);
        g_variant_unref(bytes);
        int32_t number = -1;
        // Called on a line of its own because the order in which arguments are evaluated is not
        // fixed: inside g_variant_new, number might be read before it was set. It stays -1 if
        // AddRecord leaves it alone.
        const bool saved = import.AddRecord(record, number);
        return g_variant_new("(bi)", saved, number);
    }
    import.EndImport();
    return nullptr;
}

GVariant* AutomationServer::CallWorkforms(IWorkformServerDispatch& server,
                                          const std::string& method, GVariant* parameters)
{
    const auto boolean = [](bool value) { return g_variant_new("(b)", value); };
    // A D-Bus reply is a tuple even for one value; the tuple takes over the floating child.
    const auto tuple = [](GVariant* value) { return g_variant_new_tuple(&value, 1); };
    if (method == "WorkformExists")
        return boolean(server.WorkformExists(Short(parameters, 0)));
    if (method == "GetWorkformTitle")
        return tuple(Text(server.GetWorkformTitle(Short(parameters, 0))));
    if (method == "GetWorkformFieldName")
        return tuple(Text(server.GetWorkformFieldName(Short(parameters, 0), Short(parameters, 1))));
    if (method == "GetWorkformCount")
        return g_variant_new("(n)", server.GetWorkformCount());
    if (method == "GetNthWorkformID")
        return g_variant_new("(n)", server.GetNthWorkformID(Short(parameters, 0)));
    if (method == "GetNthWorkformTitle")
        return tuple(Text(server.GetNthWorkformTitle(Short(parameters, 0))));
    if (method == "GetNthWorkformFieldName")
        return tuple(
            Text(server.GetNthWorkformFieldName(Short(parameters, 0), Short(parameters, 1))));
    if (method == "FieldInWorkform")
        return boolean(server.FieldInWorkform(Short(parameters, 0), Short(parameters, 1)));
    if (method == "GetDefaultWorkform")
        return tuple(Bytes(server.GetDefaultWorkform()));
    if (method == "GetWorkform")
        return tuple(Bytes(server.GetWorkform(Short(parameters, 0))));
    // GetNthWorkform is the method left without a test.
    return tuple(Bytes(server.GetNthWorkform(Short(parameters, 0))));
}

GVariant* AutomationServer::CallMatch(CKivMatchCitation& match, const std::string& method,
                                      GVariant* parameters)
{
    const auto tuple = [](GVariant* value) { return g_variant_new_tuple(&value, 1); };
    if (method == "Initialize")
        return g_variant_new("(b)", match.Initialize());
    // CheckPathArguments has already looked at the path; an empty one passed it and means every
    // open database.
    if (method == "FindMatchingRecords")
        return tuple(
            Bytes(match.FindMatchingRecords(Utf8Text(parameters, 0), PathText(parameters, 1))));
    if (method == "GetUnformattedCitation")
        return tuple(Bytes(match.GetUnformattedCitation(Short(parameters, 0), BlobAt(parameters, 1),
                                                        Utf8Text(parameters, 2))));
    if (method == "GetMarkedRecords")
        return tuple(Bytes(match.GetMarkedRecords()));
    // GetRecordPreview. The first value is fixed at true, so IsRefusal does not take this reply
    // for a refusal, even when the bytes are empty.
    GVariant* values[] = {g_variant_new_boolean(TRUE),
                          Bytes(match.GetRecordPreview(BlobAt(parameters, 0)))};
    return g_variant_new_tuple(values, 2);
}

GVariant* AutomationServer::CallBibliography(CKivGenerateBibliography& bibliography,
                                             const std::string& method, GVariant* parameters)
{
    const auto tuple = [](GVariant* value) { return g_variant_new_tuple(&value, 1); };
    if (method == "Initialize")
        return g_variant_new("(b)", bibliography.Initialize());
    if (method == "AddCitation") {
        gboolean grouped = FALSE;
        // The flag is the third argument and is read alone, since the two before it go through
        // BlobAt and Utf8Text.
        GVariant* child = g_variant_get_child_value(parameters, 2);
        grouped = g_variant_get_boolean(child);
        g_variant_unref(child);
        bibliography.AddCitation(BlobAt(parameters, 0), Utf8Text(parameters, 1), grouped);
        return nullptr;
    }
    if (method == "SpecifyReferenceListFormat") {
        bibliography.SpecifyReferenceListFormat(BlobAt(parameters, 0), Short(parameters, 1));
        return nullptr;
    }
    if (method == "GenerateCitationsAndList") {
        bibliography.GenerateCitationsAndList();
        return nullptr;
    }
    if (method == "GetFormattedCitation")
        return tuple(Bytes(bibliography.GetFormattedCitation(Short(parameters, 0))));
    if (method == "GetReferenceListFilename")
        return tuple(
            g_variant_new_string(FileNameToUtf8(bibliography.GetReferenceListFilename()).c_str()));
    if (method == "GetDefaultLayouts") {
        // StyleArgument throws when no style has the given name, so the bibliography object is not
        // asked at all then.
        const auto [list, inText] = bibliography.GetDefaultLayouts(StyleArgument(parameters, 0));
        GVariant* values[] = {Bytes(list), Bytes(inText)};
        return g_variant_new_tuple(values, 2);
    }
    // GetPreviewData. The flag comes first, so false together with a message becomes an error in
    // OnMethodCall.
    GVariant* values[] = {g_variant_new_boolean(bibliography.GetPreviewData()),
                          Bytes(VariantBlob{})};
    return g_variant_new_tuple(values, 2);
}

// The engine is passed by reference to its pointer so that Initialize can fill the object's own
// slot. Before that, EndImport does nothing, the progress values are 0, the report is an empty one
// and the remaining methods answer false.
GVariant* AutomationServer::CallTransfer(std::unique_ptr<TaggedTransferEngine>& engine,
                                         const std::string& method, GVariant* parameters)
{
    // Only the first Initialize makes an engine; a later one keeps it and calls its Initialize
    // again further down.
    if (method == "Initialize" && !engine) {
        engine = std::make_unique<TaggedTransferEngine>();
        // The client may name any file this user can read: none of it is told back.
        engine->SetQuoteFormatText(false);
    }
    if (method == "EndImport") {
        if (engine)
            engine->EndImport();
        return nullptr;
    }
    if (method == "GetProgressMax")
        return g_variant_new("(i)", engine ? engine->GetProgressMax() : 0);
    if (method == "GetProgressValue")
        return g_variant_new("(i)", engine ? engine->GetProgressValue() : 0);
    if (method == "GetReport") {
        const ImportReport report = engine ? engine->GetReport() : ImportReport();
        return g_variant_new("(siiii)", ImportReportText(report).c_str(), report.read,
                             report.imported, report.discarded, report.SkippedCount());
    }
    // Calls made too early get a plain false and no exception, as there is no engine to ask for a
    // reason.
    if (!engine)
        return g_variant_new("(b)", false);
    TaggedTransferEngine& transfer = *engine;
    bool result = false;
    if (method == "Initialize" || method == "BeginImport" || method == "ProcessFile") {
        result = method == "Initialize"    ? transfer.Initialize()
                 : method == "BeginImport" ? transfer.BeginImport()
                                           : transfer.ProcessFile();
    } else {
        // The three methods left each take one string, the path, which CheckPathArguments has
        // already seen.
        const char* text = nullptr;
        g_variant_get(parameters, "(&s)", &text);
        const std::filesystem::path path = Utf8ToFileName(text);
        result = method == "SetTargetDatabase" ? transfer.SetTargetDatabase(path)
                 : method == "SetImportFormat" ? transfer.SetImportFormat(path)
                                               : transfer.SetImportFile(path);
    }
    // A failure is never mistaken for the end of the file.
    if (!result && !transfer.GetLastError().empty())
        throw std::runtime_error(transfer.GetLastError());
    // False gets this far only when the engine reports no error text; with one, the call has ended
    // in the exception above.
    return g_variant_new("(b)", result);
}

// Runs for every change of a name on the bus, including new names and well-known ones. An empty
// new owner means the name is gone: (":1.42", ":1.42", "") removes the objects of client :1.42.
// Names that own no objects match nothing in RemoveOwnedBy.
void AutomationServer::OnNameOwnerChanged(GDBusConnection*, const char*, const char*, const char*,
                                          const char*, GVariant* parameters, void* self)
{
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
    if (*newOwner == '\0')
        static_cast<AutomationServer*>(self)->RemoveOwnedBy(name);
}

} // namespace qx
