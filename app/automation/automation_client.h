// AutomationClient: calls the program's automation objects on the session bus
// (automation_bus_names.h) for the command-line client and the tests. Each call waits without
// a timeout (a long import is one call). Texts are UTF-8; byte images are the archive bytes as
// the objects send and take them.
//
// The client has a bus connection of its own: destroying it (or the process ending) is the
// client leaving the bus, which frees every object it did not release. It talks to one program
// for its whole life: the one that owned the name at its first call (started by the bus when
// none ran), addressed by that program's own bus name, so a program that ends and another that
// starts are never mixed. A Create that finds the program gone asks the bus again.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace qx {

// A failed call: the D-Bus error name and the server's message.
class AutomationCallError : public std::runtime_error {
public:
    AutomationCallError(std::string name, const std::string& message)
        : std::runtime_error(message), m_name(std::move(name))
    {
    }
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

class AutomationClient {
public:
    // Connects to the session bus (`address` empty) or to the bus at that address; raises
    // AutomationCallError when it cannot.
    explicit AutomationClient(const std::string& address = {});
    ~AutomationClient();
    AutomationClient(const AutomationClient&) = delete;
    AutomationClient& operator=(const AutomationClient&) = delete;

    // The factory: an object of the program id; answers its path.
    std::string Create(const std::string& progId);
    void Release(const std::string& object, const char* interface);

    // Quillex5.IApplication. A database that cannot be opened is an error with the reason.
    std::string GetWorkformServer(const std::string& application);
    std::string GetImportInterface(const std::string& application, const std::string& path);

    // Quillex5.ImportInterface.
    bool BeginImport(const std::string& object, bool discardDuplicates, bool markImported);
    // The result and the record number (-1: a discarded duplicate).
    std::pair<bool, int32_t> AddRecord(const std::string& object,
                                       const std::vector<uint8_t>& record);
    // One AddRecord call per record, in order, with up to `window` calls on their way at once
    // (the program answers them in the order sent), so that a long import is not held to one
    // round trip per record. Answers each call's result; the first failed call's error is
    // raised once every call sent has been answered.
    std::vector<std::pair<bool, int32_t>>
    AddRecords(const std::string& object, const std::vector<std::vector<uint8_t>>& records,
               std::size_t window = 64);
    void EndImport(const std::string& object);

    // Quillex5.IWorkformServerDispatch.
    bool WorkformExists(const std::string& server, int16_t id);
    std::string GetWorkformTitle(const std::string& server, int16_t id);
    std::string GetWorkformFieldName(const std::string& server, int16_t id, int16_t field);
    int16_t GetWorkformCount(const std::string& server);
    int16_t GetNthWorkformID(const std::string& server, int16_t n);
    std::string GetNthWorkformTitle(const std::string& server, int16_t n);
    std::string GetNthWorkformFieldName(const std::string& server, int16_t n, int16_t field);
    bool FieldInWorkform(const std::string& server, int16_t id, int16_t field);
    std::vector<uint8_t> GetDefaultWorkform(const std::string& server);
    std::vector<uint8_t> GetWorkform(const std::string& server, int16_t id);
    std::vector<uint8_t> GetNthWorkform(const std::string& server, int16_t n);

    // Quillex5.MatchCitation. Texts UTF-8; images as the objects send them.
    std::vector<uint8_t> FindMatchingRecords(const std::string& object, const std::string& text,
                                             const std::string& databasePath);
    std::vector<uint8_t> GetUnformattedCitation(const std::string& object, int16_t numberForm,
                                                const std::vector<uint8_t>& reference,
                                                const std::string& options);
    std::vector<uint8_t> GetMarkedRecords(const std::string& object);
    std::vector<uint8_t> GetRecordPreview(const std::string& object,
                                          const std::vector<uint8_t>& reference);

    // One FindMatchingRecords call per text, in order, with up to `window` on their way at once
    // (the program answers them in the order sent): each text's image, or its call's error.
    struct MatchAnswer {
        std::vector<uint8_t> matched;
        std::optional<AutomationCallError> error;
    };
    std::vector<MatchAnswer> FindMatchingRecords(const std::string& object,
                                                 const std::vector<std::string>& texts,
                                                 const std::string& databasePath,
                                                 std::size_t window = 64);

    // Quillex5.GenerateBibliography.
    void AddCitation(const std::string& object, const std::vector<uint8_t>& reference,
                     const std::string& options, bool groupedWithPrevious);
    void SpecifyReferenceListFormat(const std::string& object, const std::vector<uint8_t>& layout,
                                    int16_t fileKind);
    void GenerateCitationsAndList(const std::string& object);
    std::vector<uint8_t> GetFormattedCitation(const std::string& object, int16_t index);
    // AddCitation and GetFormattedCitation, many calls on their way at once as above; the first
    // failed call's error is raised once every call sent has been answered.
    struct CitationToAdd {
        std::vector<uint8_t> reference;
        std::string options;
        bool groupedWithPrevious = false;
    };
    void AddCitations(const std::string& object, const std::vector<CitationToAdd>& citations,
                      std::size_t window = 64);
    std::vector<std::vector<uint8_t>> GetFormattedCitations(const std::string& object,
                                                            const std::vector<int16_t>& indexes,
                                                            std::size_t window = 64);
    std::string GetReferenceListFilename(const std::string& object);
    // The reference-list settings and the in-text citation settings of the style.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>>
    GetDefaultLayouts(const std::string& object, const std::string& stylePath);
    // TransferTaggedFile: a method without argument (Initialize, BeginImport, ProcessFile) or
    // with one path (SetTargetDatabase, SetImportFormat, SetImportFile); its answer.
    bool CallTransfer(const std::string& object, const char* method, const std::string& path = {});
    void EndTransfer(const std::string& object);
    // GetProgressMax (max) or GetProgressValue.
    int32_t GetTransferProgress(const std::string& object, bool max);
    struct TransferReport {
        std::string text;
        int32_t read = 0;
        int32_t imported = 0;
        int32_t discarded = 0;
        int32_t skipped = 0;
    };
    TransferReport GetTransferReport(const std::string& object);

    // Any method by name, for scripts: the reply's tuple (owned by the caller).
    GVariant* CallMethod(const std::string& object, const std::string& interface,
                         const std::string& method, GVariant* arguments);
    // The object's introspection data (XML).
    std::string Introspect(const std::string& object);

    // Leaves the bus now, without releasing anything.
    void Disconnect();

private:
    // The unique bus name of the program this client talks to, found (and the program
    // started) at the first call.
    const std::string& Program();
    // A method of the bus itself.
    GVariant* CallBus(const char* method, GVariant* arguments, const char* replyType);
    // The reply's tuple (owned by the caller); raises AutomationCallError.
    GVariant* Call(const std::string& object, const char* interface, const char* method,
                   GVariant* arguments, const char* replyType);

    static GVariant* AddRecordArguments(const std::vector<uint8_t>& record);
    // One call per argument tuple (floating references, taken), up to `window` on their way at
    // once; each call's reply (owned by the caller) or its error.
    struct Answer {
        GVariant* reply = nullptr;
        std::optional<AutomationCallError> error;
    };
    std::vector<Answer> CallMany(const std::string& object, const char* interface,
                                 const char* method, const std::vector<GVariant*>& arguments,
                                 const char* replyType, std::size_t window);

    GDBusConnection* m_connection = nullptr;
    std::string m_program;
};

} // namespace qx
