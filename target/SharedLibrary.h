#pragma once

#include <memory>
#include <string>
#include <vector>

// A shared library loaded at run time, owned by whoever loaded it. Releasing the owner drops
// its reference but never unmaps the file: a client library registers thread and exit handlers
// with the process, and unloading it under them can crash at exit.
class SharedLibrary {
public:
    // The file names the client library goes by on this platform, in the order they are tried:
    // the plain name first, then the names of the versioned files from the newest release down.
    static std::vector<std::string> ClientLibraryNames();
    // Folder separator for joining $ORACLE_HOME with a folder and a file name.
    static char PathSeparator();

    struct Failure {
        // True when there was no file of that name to load; false when one was there but the
        // loader refused it (a missing dependency, a wrong architecture, no permission).
        bool notFound = false;
        // The loader's own explanation.
        std::string reason;
    };

    // A bare name goes through the loader's own search; a name with a folder is loaded from
    // there. Null on failure, with what went wrong in `failure`. Loading a file the process
    // already has gives another reference to it.
    static std::unique_ptr<SharedLibrary> Load(const std::string& nameOrPath, Failure& failure);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    void* Symbol(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : m_handle(handle) {}

    void* m_handle;
};
