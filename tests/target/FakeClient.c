/* A client library that logs on to nothing and fails every prepare, for what the program does
 * around the calls: each failed OCIStmtPrepare2 leaves a pointer in its output that it never
 * handed out, and counts every attempt to release one. One optional function needs a symbol
 * that nothing defines, as a real client's optional features need libraries that may be
 * missing; the library loads only with lazy binding. */
#include <string.h>

static int environment;
static int errorHandle;
static int serviceContext;
static int neverHandedOut;
static int unknownReleases;

int OCIEnvNlsCreate(void** env, unsigned mode, void* context, void* m, void* r, void* f,
                    unsigned long extra, void** memory, unsigned short charset,
                    unsigned short ncharset) {
    (void)mode, (void)context, (void)m, (void)r, (void)f, (void)extra, (void)memory, (void)charset,
        (void)ncharset;
    *env = &environment;
    return 0;
}

int OCIHandleAlloc(const void* parent, void** handle, unsigned type, unsigned long extra,
                   void** memory) {
    (void)parent, (void)type, (void)extra, (void)memory;
    *handle = &errorHandle;
    return 0;
}

int OCIHandleFree(void* handle, unsigned type) {
    (void)handle, (void)type;
    return 0;
}

int OCILogon2(void* env, void* error, void** service, const unsigned char* user,
              unsigned userLength, const unsigned char* password, unsigned passwordLength,
              const unsigned char* database, unsigned databaseLength, unsigned mode) {
    (void)env, (void)error, (void)user, (void)userLength, (void)password, (void)passwordLength,
        (void)database, (void)databaseLength, (void)mode;
    *service = &serviceContext;
    return 0;
}

int OCILogoff(void* service, void* error) {
    (void)service, (void)error;
    return 0;
}

int OCIStmtPrepare2(void* service, void** statement, void* error, const unsigned char* text,
                    unsigned length, const unsigned char* key, unsigned keyLength,
                    unsigned language, unsigned mode) {
    (void)service, (void)error, (void)text, (void)length, (void)key, (void)keyLength,
        (void)language, (void)mode;
    *statement = &neverHandedOut;
    return -1;
}

int OCIStmtRelease(void* statement, void* error, const unsigned char* key, unsigned keyLength,
                   unsigned mode) {
    (void)error, (void)key, (void)keyLength, (void)mode;
    if (statement == &neverHandedOut) {
        ++unknownReleases;
    }
    return 0;
}

int OCIStmtExecute(void) {
    return 0;
}

int OCIAttrGet(void) {
    return 0;
}

int OCIErrorGet(void* handle, unsigned record, unsigned char* state, int* code,
                unsigned char* buffer, unsigned size, unsigned type) {
    static const char text[] = "ORA-00900: invalid SQL statement\n";
    (void)handle, (void)state, (void)type;
    if (record != 1 || size < sizeof text) {
        return 100;
    }
    *code = 900;
    memcpy(buffer, text, sizeof text);
    return 0;
}

/* Defined nowhere: binding it at load would fail. */
void tabwright_fake_client_feature_not_installed(void);

void OCIFakeOptionalFeature(void) {
    tabwright_fake_client_feature_not_installed();
}

int fake_client_unknown_releases(void) {
    return unknownReleases;
}
