// Open File/URL of the record lists and the record window: a record's text (its "Storage
// Location/URL" field, or the text selected in a field) opened with the desktop's opener
// (xdg-open). The text comes from records that may have been
// imported or downloaded, so it is never given to a shell: the opener gets it as one argument,
// and a local program or desktop launcher (which opening would run) and an address of an
// unusual scheme are opened only after the user agrees; so is a mail address that would have the
// mail program attach a file of this computer to the new message.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qx {

inline constexpr int kUrlFieldCode = 38;

// What a field's text names, and what opening it takes.
struct AddressPlan {
    enum Kind {
        none,           // nothing to open (empty, or control characters in the text)
        web,            // http, https, ftp or mailto: opened as it is
        localFile,      // a file or folder: opened by its type
        runnable,       // a local program, a desktop launcher, or another scheme: ask first
        mailAttachment, // a mailto: address that attaches a file: ask first
    };
    Kind kind = none;
    // The address or absolute path given to the opener (UTF-8).
    std::string target;
};

// The PubMed address of a record id of exactly 8 or 10 decimal digits; any other text comes
// back unchanged.
std::string MakePubMedUidUrl(const std::string& text);
// The server the PubMed addresses point at.
inline constexpr const char* kPubMedHost = "https://www.ncbi.nlm.nih.gov";

// Reads the field text (UTF-8): the first line, blanks trimmed, made a PubMed address when it
// is a PubMed id (8 or 10 digits); "www." gets "http://". A relative path is taken from
// `baseFolder` (the database's folder); "file:" addresses become paths. A path is `runnable`
// when it is a regular file with an execute bit, or when its name or the name of the file it
// leads to (links followed) ends in ".desktop" or another extension the desktop would run or
// install (".sh", ".py", ".jar", ".jnlp", ".msi", ".deb", ... any case).
AddressPlan PlanAddress(const std::string& text, const std::filesystem::path& baseFolder);

// Starts the opener with this argument vector; false when it could not be started.
using AddressLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// The argument vector that opens `plan.target`: {"xdg-open", target}. The target never begins
// with "-" (addresses begin with their scheme, paths with "/"), so it cannot pass for an option.
std::vector<std::string> OpenerArguments(const AddressPlan& plan);

// Opens the plan's target for the user: the desktop's opener first; when it cannot be
// started, a browser serving the DDE functions (foundation/browser/netscape_open_url.h), web
// addresses only. True when one of them took it.
bool OpenFileOrURL(const AddressPlan& plan, const AddressLauncher& launch);

// Runs Open File/URL on a field's text: message IDS_NO_VALID_URL when there is nothing to open;
// question IDS_OPEN_PROGRAM_QUESTION (Yes, No) before a runnable target,
// IDS_MAIL_ATTACHMENT_QUESTION (Yes, No; No the default) before a mail address that attaches a
// file; message IDS_CANNOT_OPEN_ADDRESS when nothing could open it. True when the opener was
// started.
bool OpenRecordAddress(const std::string& text, const std::filesystem::path& baseFolder,
                       const AddressLauncher& launch);

// What to tell the user when the opener ended with `exitStatus` for `target` (xdg-open's
// statuses: 2 the file is missing, 3 no program on the computer opens it, such as no web
// browser, 255 no opener at all; any other failure: IDS_CANNOT_OPEN_ADDRESS); empty for 0.
std::string OpenerFailureMessage(int exitStatus, const std::string& target);

// The program's launcher: starts the argument vector without a shell and without waiting
// (record_address_ui.cpp). When the opener later ends with a failure (no browser installed,
// a missing file), OpenerFailureMessage is shown then.
bool LaunchOpener(const std::vector<std::string>& argv);

} // namespace qx
