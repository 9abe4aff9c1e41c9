#pragma once

#include "target/OciApi.h"
#include "target/SharedLibrary.h"

#include <memory>
#include <string>

// The Oracle client library's entry points, valid while this object lives. Every name the library
// goes by (the plain one, then the versioned ones from the newest release down) is tried
// through the loader's own search (an Instant Client on the library path), then in
// $ORACLE_HOME/lib (a full client) and in $ORACLE_HOME itself (an Instant Client unpacked as
// the home); on Windows oci.dll through the DLL search, then in %ORACLE_HOME%\bin. The first
// that loads and has every entry point is kept.
struct OciLibrary {
    oci::EnvNlsCreateFn envNlsCreate = nullptr;
    oci::HandleAllocFn handleAlloc = nullptr;
    oci::HandleFreeFn handleFree = nullptr;
    oci::Logon2Fn logon2 = nullptr;
    oci::LogoffFn logoff = nullptr;
    oci::StmtPrepare2Fn stmtPrepare2 = nullptr;
    oci::StmtReleaseFn stmtRelease = nullptr;
    oci::StmtExecuteFn stmtExecute = nullptr;
    oci::AttrGetFn attrGet = nullptr;
    oci::ErrorGetFn errorGet = nullptr;

    // The name or path the library was loaded by.
    std::string location;
    // The library the entry points were resolved in.
    std::unique_ptr<SharedLibrary> library;

    // The library found first, or null with an operator-readable explanation of what was
    // searched and how to install the client in `failure`. Every call searches afresh; a file
    // the process already has is not loaded a second time.
    static std::unique_ptr<OciLibrary> Load(std::string& failure);
};
