// The automation objects on the D-Bus session bus: names, paths and interfaces shared by the
// program's server and the clients.
//
// - Well-known name Quillex5.Server, owned by the running program; the bus starts the program
//   hidden (quillex --automation) when nobody owns it.
// - Factory: /Quillex5/Factory, interface Quillex5.Factory, Create(s progId) -> o.
// - Created objects: /Quillex5/obj/<n>, one path per object, an interface named after the
//   object plus Release().
// - Errors: Quillex5.Error.Failed (the message is the system's own text: why the call failed,
//   as the program would have told its user), org.freedesktop.DBus.Error.InvalidArgs (the
//   client's argument: range, order, variant type), UnknownObject (released or never made),
//   AccessDenied (another client's object).
//
// Types: VT_I2 n, VT_I4 i, VT_BOOL b, BSTR s (UTF-8), object o, byte-array variant ay (the
// archive bytes exactly), by-reference results are further out arguments.
//
// An object belongs to the bus connection that created it: only that connection may call or
// release it, and it is freed by Release() or when that connection closes. A client keeps one
// connection for as long as it uses its objects. A call never shows a window: every message it
// would show a user comes back in its error, and every question is answered with the choice
// that changes nothing. A program started hidden ends once its last object is gone.
#pragma once

namespace qx::automation {

inline constexpr const char* kBusName = "Quillex5.Server";
inline constexpr const char* kFactoryPath = "/Quillex5/Factory";
inline constexpr const char* kFactoryInterface = "Quillex5.Factory";
inline constexpr const char* kObjectPathPrefix = "/Quillex5/obj/";
// The null object: no method answers it any more (a failure is an error), kept for clients.
inline constexpr const char* kNullObjectPath = "/";

inline constexpr const char* kApplicationProgId = "Quillex5.IApplication";
inline constexpr const char* kApplicationInterface = "Quillex5.IApplication";
inline constexpr const char* kImportInterface = "Quillex5.ImportInterface";
inline constexpr const char* kWorkformServerInterface = "Quillex5.IWorkformServerDispatch";
// The word-processor link: created by the factory; the interface is named after the program id.
inline constexpr const char* kMatchCitationProgId = "Quillex5.MatchCitation";
inline constexpr const char* kGenerateBibliographyProgId = "Quillex5.GenerateBibliography";
// TransferTaggedFile: a method that fails for a reason (not the end of the file) answers
// Quillex5.Error.Failed with the engine's sentence instead of false. GetReport answers the
// import's report as text, with its counts of records read, imported, discarded and skipped.
inline constexpr const char* kTransferTaggedFileProgId = "Quillex5.TransferTaggedFile";
inline constexpr const char* kTransferTaggedFileInterface = "Quillex5.TransferTaggedFile";

inline constexpr const char* kFailedError = "Quillex5.Error.Failed";
inline constexpr const char* kInvalidArgsError = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr const char* kUnknownObjectError = "org.freedesktop.DBus.Error.UnknownObject";
inline constexpr const char* kAccessDeniedError = "org.freedesktop.DBus.Error.AccessDenied";

// The introspection data of the factory and the object interfaces.
inline constexpr const char* kIntrospectionXml = R"(<node>
  <interface name="Quillex5.Factory">
    <method name="Create">
      <arg name="progId" type="s" direction="in"/>
      <arg name="object" type="o" direction="out"/>
    </method>
  </interface>
  <interface name="Quillex5.IApplication">
    <method name="GetWorkformServer">
      <arg name="server" type="o" direction="out"/>
    </method>
    <method name="GetImportInterface">
      <arg name="databasePath" type="s" direction="in"/>
      <arg name="importInterface" type="o" direction="out"/>
    </method>
    <method name="Release"/>
  </interface>
  <interface name="Quillex5.ImportInterface">
    <method name="BeginImport">
      <arg name="discardDuplicates" type="b" direction="in"/>
      <arg name="markImported" type="b" direction="in"/>
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="AddRecord">
      <arg name="record" type="ay" direction="in"/>
      <arg name="result" type="b" direction="out"/>
      <arg name="recordNumber" type="i" direction="out"/>
    </method>
    <method name="EndImport"/>
    <method name="Release"/>
  </interface>
  <interface name="Quillex5.IWorkformServerDispatch">
    <method name="WorkformExists">
      <arg name="id" type="n" direction="in"/>
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="GetWorkformTitle">
      <arg name="id" type="n" direction="in"/>
      <arg name="title" type="s" direction="out"/>
    </method>
    <method name="GetWorkformFieldName">
      <arg name="id" type="n" direction="in"/>
      <arg name="field" type="n" direction="in"/>
      <arg name="name" type="s" direction="out"/>
    </method>
    <method name="GetWorkformCount">
      <arg name="count" type="n" direction="out"/>
    </method>
    <method name="GetNthWorkformID">
      <arg name="n" type="n" direction="in"/>
      <arg name="id" type="n" direction="out"/>
    </method>
    <method name="GetNthWorkformTitle">
      <arg name="n" type="n" direction="in"/>
      <arg name="title" type="s" direction="out"/>
    </method>
    <method name="GetNthWorkformFieldName">
      <arg name="n" type="n" direction="in"/>
      <arg name="field" type="n" direction="in"/>
      <arg name="name" type="s" direction="out"/>
    </method>
    <method name="FieldInWorkform">
      <arg name="id" type="n" direction="in"/>
      <arg name="field" type="n" direction="in"/>
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="GetDefaultWorkform">
      <arg name="workform" type="ay" direction="out"/>
    </method>
    <method name="GetWorkform">
      <arg name="id" type="n" direction="in"/>
      <arg name="workform" type="ay" direction="out"/>
    </method>
    <method name="GetNthWorkform">
      <arg name="n" type="n" direction="in"/>
      <arg name="workform" type="ay" direction="out"/>
    </method>
    <method name="Release"/>
  </interface>
  <interface name="Quillex5.MatchCitation">
    <method name="Initialize">
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="FindMatchingRecords">
      <arg name="citationText" type="s" direction="in"/>
      <arg name="databasePath" type="s" direction="in"/>
      <arg name="matchedRecords" type="ay" direction="out"/>
    </method>
    <method name="GetUnformattedCitation">
      <arg name="numberForm" type="n" direction="in"/>
      <arg name="reference" type="ay" direction="in"/>
      <arg name="options" type="s" direction="in"/>
      <arg name="citation" type="ay" direction="out"/>
    </method>
    <method name="GetMarkedRecords">
      <arg name="references" type="ay" direction="out"/>
    </method>
    <method name="GetRecordPreview">
      <arg name="reference" type="ay" direction="in"/>
      <arg name="result" type="b" direction="out"/>
      <arg name="rtf" type="ay" direction="out"/>
    </method>
    <method name="Release"/>
  </interface>
  <interface name="Quillex5.GenerateBibliography">
    <method name="Initialize">
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="AddCitation">
      <arg name="reference" type="ay" direction="in"/>
      <arg name="options" type="s" direction="in"/>
      <arg name="groupedWithPrevious" type="b" direction="in"/>
    </method>
    <method name="SpecifyReferenceListFormat">
      <arg name="layout" type="ay" direction="in"/>
      <arg name="fileKind" type="n" direction="in"/>
    </method>
    <method name="GenerateCitationsAndList"/>
    <method name="GetFormattedCitation">
      <arg name="index" type="n" direction="in"/>
      <arg name="citation" type="ay" direction="out"/>
    </method>
    <method name="GetReferenceListFilename">
      <arg name="path" type="s" direction="out"/>
    </method>
    <method name="GetDefaultLayouts">
      <arg name="outputStylePath" type="s" direction="in"/>
      <arg name="referenceListSettings" type="ay" direction="out"/>
      <arg name="inTextSettings" type="ay" direction="out"/>
    </method>
    <method name="GetPreviewData">
      <arg name="unused" type="s" direction="in"/>
      <arg name="result" type="b" direction="out"/>
      <arg name="data" type="ay" direction="out"/>
    </method>
    <method name="Release"/>
  </interface>
  <interface name="Quillex5.TransferTaggedFile">
    <method name="Initialize">
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="SetTargetDatabase">
      <arg name="database" type="s" direction="in"/>
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="SetImportFormat">
      <arg name="configuration" type="s" direction="in"/>
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="SetImportFile">
      <arg name="file" type="s" direction="in"/>
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="BeginImport">
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="ProcessFile">
      <arg name="result" type="b" direction="out"/>
    </method>
    <method name="EndImport"/>
    <method name="GetProgressMax">
      <arg name="max" type="i" direction="out"/>
    </method>
    <method name="GetProgressValue">
      <arg name="value" type="i" direction="out"/>
    </method>
    <method name="GetReport">
      <arg name="report" type="s" direction="out"/>
      <arg name="read" type="i" direction="out"/>
      <arg name="imported" type="i" direction="out"/>
      <arg name="discarded" type="i" direction="out"/>
      <arg name="skipped" type="i" direction="out"/>
    </method>
    <method name="Release"/>
  </interface>
</node>)";

} // namespace qx::automation
