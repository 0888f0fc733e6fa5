// AutomationScript: the calls of a script of the command-line client. A script is lines of
// words, run in order on one bus connection, so the objects it makes live from line to line
// until it releases them or ends (objects belong to the connection that made them). Its own
// forms are:
//
//   NAME = create PROGID                makes an object; NAME stands for its path from then on
//   [NAME =] call OBJECT METHOD [ARG...] [> FILE]
//                                       calls a method and prints the reply as GVariant text,
//                                       or writes the byte array it answers to FILE; NAME takes
//                                       the object path it answers
//   release OBJECT
//
// OBJECT is a name or an object path. METHOD is a method of the object's own interface (asked
// of the object), or "Interface.Method". Each ARG is GVariant text of the argument's type
// ("5", "true", "'/tmp/refs.qdt'"); a string argument may be written bare, and "@FILE" gives a
// byte-array argument the bytes of FILE. Paths go to the program as written: give them whole.
#pragma once

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

typedef struct _GVariant GVariant;

namespace qx {

class AutomationClient;

// A script line that cannot be run: wrong words, an unknown name or method, an argument that
// does not read as its type, a file that cannot be read or written.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of a line as the shell splits them (quotes and backslashes); none for an empty
// line or a comment ("#" first). Raises ScriptError for an unclosed quote.
std::vector<std::string> ScriptWords(const std::string& line);

// One argument of the D-Bus type `type` read from its script text, as a floating reference:
// GVariant text, a bare string for "s", "@FILE" for "ay". Raises ScriptError.
GVariant* ScriptArgument(const std::string& type, const std::string& text);

class AutomationScript {
public:
    AutomationScript(AutomationClient& client, std::ostream& out);

    // Runs one line's words. False when they are none of the forms above (the caller may run
    // them as one of its commands). Raises AutomationCallError for a failed call and
    // ScriptError for a line that cannot be run.
    bool Run(const std::vector<std::string>& words);

private:
    struct Method {
        std::string interface;
        std::vector<std::string> argumentTypes;
    };

    std::string ObjectPath(const std::string& word) const;
    Method FindMethod(const std::string& path, const std::string& name);
    std::string InterfaceOf(const std::string& path);
    void Call(const std::string& result, const std::vector<std::string>& words);

    AutomationClient& m_client;
    std::ostream& m_out;
    std::map<std::string, std::string> m_names;        // name -> object path
    std::map<std::string, std::string> m_introspected; // object path -> introspection XML
};

} // namespace qx
