// AutomationServer: the program's automation objects on the D-Bus session bus
// (automation_bus_names.h). It owns the well-known name, serves the factory object, gives each
// created object a path of its own and frees it on Release() or when its client leaves the
// bus. The objects are the plain classes (IApplication, ImportInterface,
// IWorkformServerDispatch, TaggedTransferEngine); this layer only converts arguments and
// errors.
//
// Calls are dispatched on the GLib main context that was the thread's default when Start ran
// (the program's main loop), one at a time. An object answers only the bus connection that made
// it. A call runs unattended (platform/unattended.h): it never shows a window, and what it would
// have shown the user comes back as its error (or, for a call that worked, goes to standard
// error).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GDBusNodeInfo GDBusNodeInfo;
typedef struct _GVariant GVariant;

namespace qx {

class ApplicationServices;
class CitationServices;
class CKivGenerateBibliography;
class CKivMatchCitation;
class IApplication;
class ImportInterface;
class IWorkformServerDispatch;
class TaggedTransferEngine;

class AutomationServer {
public:
    explicit AutomationServer(ApplicationServices& services);
    ~AutomationServer();
    // The program's services for the word-processor link (not owned); until set, the default
    // ones (citation_services.h).
    void SetCitationServices(CitationServices& services) { m_citationServices = &services; }
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // Serves on `connection` (null: the session bus) under the well-known name. False, with
    // *error set, when the bus cannot be reached or another process owns the name.
    bool Start(GDBusConnection* connection, std::string* error);

    // Gives up the well-known name, so that the bus starts a new program for the next client;
    // calls already addressed to this one are still served, objects keep working.
    void ReleaseName();
    bool OwnsName() const { return m_nameOwner != 0; }

    // Objects alive (the factory not counted).
    std::size_t GetObjectCount() const { return m_objects.size(); }
    // Called after the count changed (an object made or freed); the program keeps running
    // while it is not zero.
    void SetObjectCountListener(std::function<void(std::size_t)> listener);

    struct Object;

private:
    static void OnMethodCall(GDBusConnection*, const char* sender, const char* path,
                             const char* interface, const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, void* self);
    static void OnNameOwnerChanged(GDBusConnection*, const char*, const char*, const char*,
                                   const char*, GVariant* parameters, void* self);

    GVariant* CallApplication(const char* sender, IApplication& application,
                              const std::string& method, GVariant* parameters);
    static GVariant* CallImport(ImportInterface& import, const std::string& method,
                                GVariant* parameters);
    static GVariant* CallWorkforms(IWorkformServerDispatch& server, const std::string& method,
                                   GVariant* parameters);
    static GVariant* CallMatch(CKivMatchCitation& match, const std::string& method,
                               GVariant* parameters);
    static GVariant* CallBibliography(CKivGenerateBibliography& bibliography,
                                      const std::string& method, GVariant* parameters);
    // TransferTaggedFile: the tagged transfer engine's steps, in the order the Import File
    // window calls them. Initialize makes the engine (it never quotes the files it is given);
    // before it, every call answers false, 0 or an empty report.
    static GVariant* CallTransfer(std::unique_ptr<TaggedTransferEngine>& engine,
                                  const std::string& method, GVariant* parameters);
    void CallFactory(const char* sender, const char* method, GVariant* parameters,
                     GDBusMethodInvocation* invocation);
    // Registers the object under a new path owned by `owner`; answers the path.
    std::string Add(const std::string& owner, std::shared_ptr<Object> object);
    void Remove(const std::string& path);
    void RemoveOwnedBy(const std::string& owner);
    void NotifyCount();

    ApplicationServices& m_services;
    std::unique_ptr<CitationServices> m_defaultCitationServices;
    CitationServices* m_citationServices;
    GDBusConnection* m_connection = nullptr;
    GDBusNodeInfo* m_introspection = nullptr;
    unsigned m_factoryRegistration = 0;
    unsigned m_ownerSubscription = 0;
    unsigned m_nameOwner = 0;
    unsigned long m_nextObject = 1;
    std::map<std::string, std::shared_ptr<Object>> m_objects;
    std::function<void(std::size_t)> m_countListener;
};

} // namespace qx
