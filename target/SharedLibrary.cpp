#include "SharedLibrary.h"

// ---- Platform: Windows (LoadLibrary) ----
#if defined(_WIN32)
#include <windows.h>

namespace {

bool HasFolder(const std::string& nameOrPath) {
    return nameOrPath.find_first_of("\\/") != std::string::npos;
}

void* OpenLibrary(const std::string& nameOrPath, SharedLibrary::Failure& failure) {
    // A library loaded from a folder finds the libraries it needs beside it, as in an Oracle
    // home's bin folder.
    const DWORD flags = HasFolder(nameOrPath) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
    HMODULE module = LoadLibraryExA(nameOrPath.c_str(), nullptr, flags);
    if (module == nullptr) {
        const DWORD error = GetLastError();
        failure.reason = "Windows error " + std::to_string(error);
        failure.notFound = error == ERROR_MOD_NOT_FOUND &&
                           (!HasFolder(nameOrPath) ||
                            GetFileAttributesA(nameOrPath.c_str()) == INVALID_FILE_ATTRIBUTES);
    }
    return reinterpret_cast<void*>(module);
}

void* FindSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

// Never FreeLibrary: the module stays for the rest of the process.
void CloseLibrary(void*) {}

} // namespace

std::vector<std::string> SharedLibrary::ClientLibraryNames() {
    return {"oci.dll"};
}
char SharedLibrary::PathSeparator() {
    return '\\';
}

// ---- Platform: POSIX (dlopen) ----
#else
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

void* OpenLibrary(const std::string& nameOrPath, SharedLibrary::Failure& failure) {
    // Lazy binding, as Oracle's own client wrappers load it: a client whose optional functions
    // need libraries that are not installed still loads, and only the functions called here
    // have to resolve. A missing library that it needs at load (libaio) still refuses it here.
    // RTLD_NODELETE keeps the file mapped after the last dlclose: the client's thread and exit
    // handlers point into it.
    void* handle = dlopen(nameOrPath.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* text = dlerror();
        failure.reason = text != nullptr ? text : "unknown loader failure";
        // The loader names the file it could not open first. When that is the name it was
        // given, and no file of that name exists, there was nothing to load; a missing
        // dependency is named instead, and a file found by the search is named by its path.
        struct stat file {};
        const bool namesItself = failure.reason.rfind(nameOrPath + ": ", 0) == 0;
        const bool isPath = nameOrPath.find('/') != std::string::npos;
        failure.notFound = namesItself && (!isPath || stat(nameOrPath.c_str(), &file) != 0);
    }
    return handle;
}

void* FindSymbol(void* handle, const char* name) {
    return dlsym(handle, name);
}

// Drops the reference only; RTLD_NODELETE keeps the file in the process.
void CloseLibrary(void* handle) {
    dlclose(handle);
}

} // namespace

std::vector<std::string> SharedLibrary::ClientLibraryNames() {
#if defined(__APPLE__)
    const std::string name = "libclntsh.dylib";
#else
    const std::string name = "libclntsh.so";
#endif
    // Oracle's packages of several releases and hand-copied client folders hold only the
    // versioned file, and ldconfig registers only that name.
    std::vector<std::string> names = {name};
    for (const char* release : {"23.1", "21.1", "20.1", "19.1", "18.1", "12.1", "11.1"}) {
        names.push_back(name + "." + release);
    }
    return names;
}
char SharedLibrary::PathSeparator() {
    return '/';
}

#endif

std::unique_ptr<SharedLibrary> SharedLibrary::Load(const std::string& nameOrPath,
                                                   Failure& failure) {
    void* handle = OpenLibrary(nameOrPath, failure);
    if (handle == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    CloseLibrary(m_handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    return FindSymbol(m_handle, name);
}
