#include "OciLibrary.h"

#include "target/SharedLibrary.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// One place the client library is looked for, with every name it may go by there.
struct Place {
    std::string folder; // empty: the loader's own search
    std::string description;
};

std::vector<Place> Places() {
#if defined(_WIN32)
    std::vector<Place> result = {{"", "through the normal DLL search (the program's folder, the "
                                      "Windows folders and PATH)"}};
    // An Oracle home on Windows keeps oci.dll in bin; its lib folder never holds it.
    const std::vector<const char*> homeFolders = {"bin"};
#else
    std::vector<Place> result = {
        {"", "through the system library search (LD_LIBRARY_PATH and the folders registered "
             "with ldconfig)"}};
    // A full client keeps its libraries in lib; an Instant Client unpacked as the home keeps
    // them in the folder itself.
    const std::vector<const char*> homeFolders = {"lib", ""};
#endif
    const char* home = std::getenv("ORACLE_HOME");
    if (home == nullptr || *home == '\0') {
        return result;
    }
    const char separator = SharedLibrary::PathSeparator();
    for (const char* sub : homeFolders) {
        std::string folder = home;
        if (*sub != '\0') {
            if (folder.back() != separator) {
                folder += separator;
            }
            folder += sub;
        }
        result.push_back({folder, "in " + folder});
    }
    return result;
}

std::string PathIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == SharedLibrary::PathSeparator()
               ? folder + name
               : folder + SharedLibrary::PathSeparator() + name;
}

template <typename Function>
bool Resolve(const SharedLibrary& library, const char* name, Function& function,
             std::string& missing) {
    function = reinterpret_cast<Function>(library.Symbol(name));
    if (function == nullptr) {
        missing += missing.empty() ? name : std::string(", ") + name;
        return false;
    }
    return true;
}

// Filled from a loaded library; false with the names it lacks when it is not an Oracle client.
bool ResolveAll(const SharedLibrary& library, OciLibrary& oci, std::string& missing) {
    bool ok = true;
    ok &= Resolve(library, "OCIEnvNlsCreate", oci.envNlsCreate, missing);
    ok &= Resolve(library, "OCIHandleAlloc", oci.handleAlloc, missing);
    ok &= Resolve(library, "OCIHandleFree", oci.handleFree, missing);
    ok &= Resolve(library, "OCILogon2", oci.logon2, missing);
    ok &= Resolve(library, "OCILogoff", oci.logoff, missing);
    ok &= Resolve(library, "OCIStmtPrepare2", oci.stmtPrepare2, missing);
    ok &= Resolve(library, "OCIStmtRelease", oci.stmtRelease, missing);
    ok &= Resolve(library, "OCIStmtExecute", oci.stmtExecute, missing);
    ok &= Resolve(library, "OCIAttrGet", oci.attrGet, missing);
    ok &= Resolve(library, "OCIErrorGet", oci.errorGet, missing);
    return ok;
}

// The loader's own wording goes to the operator; this description is matched against the
// connect-error phrases, so it must never read like a wrong service name or a refused login.
std::string Neutralised(std::string text) {
    for (std::size_t at = text.find("could not"); at != std::string::npos;
         at = text.find("could not", at)) {
        text.replace(at, 9, "cannot");
    }
    return text;
}

std::string InstallAdvice() {
#if defined(_WIN32)
    return "Install Oracle Instant Client (the Basic or Basic Light package) and add its folder "
           "to PATH, or set ORACLE_HOME to an Oracle client installation.";
#else
    return "Install Oracle Instant Client (the Basic or Basic Light package) and the libaio "
           "package it needs (libaio1 on Debian 12), then add the Instant Client folder to "
           "LD_LIBRARY_PATH or register it with ldconfig, or set ORACLE_HOME to that folder or "
           "to a full Oracle client installation.";
#endif
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? name : ", " + name;
    }
    return text;
}

} // namespace

std::unique_ptr<OciLibrary> OciLibrary::Load(std::string& failure) {
    const std::vector<std::string> names = SharedLibrary::ClientLibraryNames();
    std::string report;
    for (const Place& place : Places()) {
        // Files that were there but could not serve, with the reason; names with no file
        // there are left out, so the report stays readable.
        std::string problems;
        for (const std::string& name : names) {
            const std::string nameOrPath = PathIn(place.folder, name);
            SharedLibrary::Failure loadFailure;
            std::unique_ptr<SharedLibrary> library = SharedLibrary::Load(nameOrPath, loadFailure);
            if (library == nullptr) {
                if (!loadFailure.notFound) {
                    std::string reason = loadFailure.reason;
                    // The loader tends to repeat the path it was given; it is already named.
                    if (reason.rfind(nameOrPath + ": ", 0) == 0) {
                        reason.erase(0, nameOrPath.size() + 2);
                    }
                    problems += "; " + name + " is there but cannot be loaded (" + reason + ")";
                }
                continue;
            }
            auto oci = std::make_unique<OciLibrary>();
            std::string missing;
            if (!ResolveAll(*library, *oci, missing)) {
                problems +=
                    "; " + name + " is not an Oracle client library (lacks " + missing + ")";
                continue;
            }
            oci->location = nameOrPath;
            oci->library = std::move(library);
            return oci;
        }
        report += "\n  " + place.description + ": " +
                  (problems.empty() ? std::string("not found") : problems.substr(2));
    }

    const char* home = std::getenv("ORACLE_HOME");
    if (home == nullptr || *home == '\0') {
#if defined(_WIN32)
        report += "\n  %ORACLE_HOME%\\bin: skipped, ORACLE_HOME is not set";
#else
        report += "\n  $ORACLE_HOME/lib and $ORACLE_HOME: skipped, ORACLE_HOME is not set";
#endif
    }
    failure = Neutralised("The Oracle client library is not installed or cannot be loaded. "
                          "Looked for " +
                          Joined(names) + ", in this order:" + report + "\n" + InstallAdvice());
    return nullptr;
}
