/*
 * Turns the text of a record field into a plan, a kind plus a target, and carries that plan out
 * for the user. PlanAddress cleans the text and sorts it by scheme; text without a scheme and
 * accepted file: addresses both go through PlanPath, which looks at the file system.
 * OpenRecordAddress asks the question the kind calls for and hands the same plan to OpenFileOrURL,
 * so the target the user agreed to is the one opened. No state is kept between calls.
 */
#include "database/record_address.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

#include "foundation/browser/netscape_open_url.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_database_window.h"

namespace qx {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string FirstLineTrimmed(const std::string& text)
{
    // Without a line break find_first_of gives npos and substr takes the whole text. A text that
    // starts with a line break gives an empty line, even when more lines follow.
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    const auto first = std::find_if_not(line.begin(), line.end(), IsBlank);
    const auto last = std::find_if_not(line.rbegin(), line.rend(), IsBlank).base();
    // In a line of blanks only, first stands at the end and last at the beginning, so this test
    // keeps a reversed range from the string constructor.
    return first < last ? std::string(first, last) : std::string();
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The scheme of "scheme:rest" (two letters at least, so "C:\..." is not one); empty when none.
std::string SchemeOf(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2)
        return {};
    if (!std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    // A character that no scheme may hold makes the text a path: "my file: a.pdf" fails on its
    // blank, while "DOI:10/x" gives "doi".
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return LowerAscii(text.substr(0, colon));
}

// Gives 0 to 15 for a digit of either case, or -1, which PercentDecoded rules out before it
// calculates with the value.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The text with its %XX escapes decoded.
std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits within the text; otherwise the % is copied as it stands,
        // as in "50%" or "%zz". "%41" gives 4 * 16 + 1 = 65, an "A". Decoded output is not read
        // again, so "%2541" ends as "%41".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Whether a mailto: address has the mail program attach a file ("attach=" or "attachment=",
// however the name is escaped or written).
bool AttachesFile(const std::string& address)
{
    const size_t query = address.find('?');
    if (query == std::string::npos)
        return false;
    std::string_view rest = std::string_view(address).substr(query + 1);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('&'), rest.size());
        const std::string_view field = rest.substr(0, end);
        // The name is decoded before it is searched, so "%61ttach=/x" counts as "attach". A field
        // without "=" is all name.
        const std::string name =
            LowerAscii(PercentDecoded(field.substr(0, std::min(field.find('='), field.size()))));
        if (name.find("attach") != std::string::npos)
            return true;
        // The last field has no "&" after it, so end equals rest.size() and the min keeps the
        // removal within the view.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

// The path of a "file:" address: "file:///p", "file://localhost/p" or "file:/p", with %XX
// escapes decoded; empty for another host.
std::string FileUrlPath(const std::string& url)
{
    // PlanAddress calls this only for the scheme "file", so the five characters dropped are
    // "file:" in some case.
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        const size_t slash = rest.find('/');
        const std::string host = rest.substr(0, slash);
        if (!host.empty() && LowerAscii(host) != "localhost")
            return {};
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    return PercentDecoded(rest);
}

bool HasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Bytes of multibyte UTF-8 characters are 0x80 and above; as a signed char they would be
        // negative and pass for control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// What the desktop would run or install when it opens a file of the name: programs, scripts,
// launchers and installer packages (any case).
bool HasRunnableExtension(const std::filesystem::path& path)
{
    static constexpr std::string_view kRunnable[] = {
        ".desktop",    ".sh",          ".bash",     ".zsh", ".csh", ".ksh", ".fish", ".run",
        ".bin",        ".jar",         ".jnlp",     ".py",  ".pyw", ".pl",  ".rb",   ".php",
        ".exe",        ".com",         ".scr",      ".bat", ".cmd", ".ps1", ".vbs",  ".lnk",
        ".msi",        ".msix",        ".appx",     ".deb", ".rpm", ".apk", ".snap", ".flatpak",
        ".flatpakref", ".flatpakrepo", ".appimage", ".pkg", ".dmg"};
    const std::string extension = LowerAscii(path.extension().string());
    return std::find(std::begin(kRunnable), std::end(kRunnable), extension) != std::end(kRunnable);
}

// Judged by the path as written and by the file it leads to: a link named like a document may
// lead to a launcher, and a link to a document may be named like a launcher.
bool IsRunnablePath(const std::filesystem::path& path)
{
    // With ec a missing file or a broken link does not throw; only the name as written is then
    // judged.
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (HasRunnableExtension(path) || (!ec && HasRunnableExtension(target)))
        return true;
    struct stat info {};
    // stat follows links, so the bits are those of the final file. S_ISREG leaves folders out,
    // whose execute bits only permit entering them.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

AddressPlan PlanPath(const std::string& text, const std::filesystem::path& baseFolder)
{
    std::filesystem::path path(text);
    if (path.is_relative())
        path = baseFolder / path;
    path = path.lexically_normal();
    // The path is still relative when baseFolder is empty or relative itself; it gives the plan of
    // kind none.
    if (!path.is_absolute())
        return {};
    return {IsRunnablePath(path) ? AddressPlan::runnable : AddressPlan::localFile, path.string()};
}

} // namespace

std::string MakePubMedUidUrl(const std::string& text)
{
    const bool digits =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!digits || (text.size() != 8 && text.size() != 10))
        return text;
    return std::string(kPubMedHost) + "/htbin-post/Entrez/query?db=m&form=6&uid=" + text +
           "&dopt=r";
}

AddressPlan PlanAddress(const std::string& text, const std::filesystem::path& baseFolder)
{
    // The PubMed step comes before any path handling, so "12345678" is never looked up as a file
    // name, while "2019" still is.
    std::string address = MakePubMedUidUrl(FirstLineTrimmed(text));
    if (address.empty() || HasControlCharacter(address))
        return {};
    if (LowerAscii(address.substr(0, 4)) == "www.")
        address = "http://" + address;
    const std::string scheme = SchemeOf(address);
    if (scheme.empty())
        return PlanPath(address, baseFolder);
    if (scheme == "file") {
        const std::string path = FileUrlPath(address);
        // Decoding can bring in control characters that the check above could not see, such as
        // "%0A", so the path is checked again. "file:notes.txt" has no leading slash and is
        // refused rather than taken from baseFolder.
        if (path.empty() || path[0] != '/' || HasControlCharacter(path))
            return {};
        return PlanPath(path, baseFolder);
    }
    if (scheme == "mailto" && AttachesFile(address))
        return {AddressPlan::mailAttachment, address};
    if (scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto")
        return {AddressPlan::web, address};
    return {AddressPlan::runnable, address};
}

std::vector<std::string> OpenerArguments(const AddressPlan& plan)
{
    return {"xdg-open", plan.target};
}

bool OpenFileOrURL(const AddressPlan& plan, const AddressLauncher& launch)
{
    if (plan.kind == AddressPlan::none)
        return false;
    // True from launch means only that the opener was started; its failure comes later, as an exit
    // status. An empty launch goes straight on to the fallback.
    if (launch && launch(OpenerArguments(plan)))
        return true;
    return plan.kind == AddressPlan::web && NetscapeOpenURL(plan.target);
}

std::string OpenerFailureMessage(int exitStatus, const std::string& target)
{
    switch (exitStatus) {
    case 0:
        return {};
    case 2:
        return LoadMessageText(IDS_ADDRESS_FILE_MISSING, {TextArg(target)});
    case 3:
    case 255: // the opener itself is missing
        return LoadMessageText(IDS_NO_PROGRAM_OPENS_ADDRESS, {TextArg(target)});
    default:
        return LoadMessageText(IDS_CANNOT_OPEN_ADDRESS, {TextArg(target)});
    }
}

bool OpenRecordAddress(const std::string& text, const std::filesystem::path& baseFolder,
                       const AddressLauncher& launch)
{
    const AddressPlan plan = PlanAddress(text, baseFolder);
    if (plan.kind == AddressPlan::none) {
        MessageBoxById(IDS_NO_VALID_URL, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // A plan has one kind, so at most one of the two questions is asked; an answer other than Yes
    // ends without a further message.
    if (plan.kind == AddressPlan::runnable &&
        MessageBoxById(IDS_OPEN_PROGRAM_QUESTION, {TextArg(plan.target)},
                       MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    if (plan.kind == AddressPlan::mailAttachment &&
        MessageBoxById(IDS_MAIL_ATTACHMENT_QUESTION, {TextArg(plan.target)},
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return false;
    if (!OpenFileOrURL(plan, launch)) {
        MessageBoxById(IDS_CANNOT_OPEN_ADDRESS, {TextArg(plan.target)}, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

} // namespace qx
