#include "ClearTextGuard.h"

#include <mysql.h>
#include <mysql/plugin_auth.h>

#include <cstring>
#include <memory>

namespace {

// A client authentication plugin as the library takes it: the common plugin header, then the
// one function. (The library's client_plugin.h, which spells this out, cannot be included from
// Debian's package: it needs a header the package does not ship.)
struct AuthenticationPlugin {
    MYSQL_CLIENT_PLUGIN_HEADER
    int (*authenticateUser)(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql);
};
constexpr int kAuthenticationPluginType = 2;
constexpr unsigned kAuthenticationPluginInterface = 0x0100;

// True when the password cannot be read on its way: TLS is up, or the server is on this
// machine's socket or pipe.
bool IsPrivateChannel(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql) {
    if (mysql_get_ssl_cipher(mysql) != nullptr) {
        return true;
    }
    MYSQL_PLUGIN_VIO_INFO info{};
    vio->info(vio, &info);
    return info.protocol == MYSQL_PLUGIN_VIO_INFO::MYSQL_VIO_SOCKET ||
           info.protocol == MYSQL_PLUGIN_VIO_INFO::MYSQL_VIO_PIPE ||
           info.protocol == MYSQL_PLUGIN_VIO_INFO::MYSQL_VIO_MEMORY;
}

int SendPassword(MYSQL_PLUGIN_VIO* vio, const MYSQL* mysql) {
    const char* password = mysql->passwd != nullptr ? mysql->passwd : "";
    // Sent with its terminating zero byte, as the server expects.
    return vio->write_packet(vio, reinterpret_cast<const unsigned char*>(password),
                             static_cast<int>(std::strlen(password) + 1));
}

// The server asks for the password as typed. TLS starts with the client's first packet, so a
// server that names this method in its greeting, before the client has said anything, is
// refused even when it offers TLS; servers ask for it by switching methods after the greeting.
int AuthenticateWithClearPassword(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql) {
    if (!IsPrivateChannel(vio, mysql)) {
        return CR_ERROR;
    }
    return SendPassword(vio, mysql) == 0 ? CR_OK : CR_ERROR;
}

// PAM's questions: the first byte of each says what is asked (2 a question, 4 a password, one
// more for the last question), the rest is the prompt. The window has nobody to ask, so the
// first password question gets the password the operator typed and any other question ends
// the logon.
int AuthenticateWithDialog(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql) {
    if (!IsPrivateChannel(vio, mysql)) {
        return CR_ERROR;
    }
    constexpr unsigned char kPasswordQuestion = 4;
    constexpr unsigned char kLastQuestion = 1;
    bool answered = false;
    for (;;) {
        unsigned char* packet = nullptr;
        const int length = vio->read_packet(vio, &packet);
        if (length <= 0) {
            return CR_ERROR;
        }
        if (packet[0] == 0) {
            // The server's verdict came instead of a question.
            return CR_OK_HANDSHAKE_COMPLETE;
        }
        const unsigned char kind = packet[0];
        if ((kind & ~kLastQuestion) != kPasswordQuestion || answered) {
            return CR_ERROR;
        }
        if (SendPassword(vio, mysql) != 0) {
            return CR_ERROR;
        }
        answered = true;
        if ((kind & kLastQuestion) != 0) {
            return CR_OK;
        }
    }
}

// One of our guards, registered under the name of the library's own plugin for its method.
constexpr AuthenticationPlugin MakeGuard(const char* method, const char* description,
                                         int (*authenticate)(MYSQL_PLUGIN_VIO*, MYSQL*)) {
    return {
        kAuthenticationPluginType,
        kAuthenticationPluginInterface,
        method,
        "Tabwright",
        description,
        {1, 0, 0},
        "Tabwright",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        authenticate,
    };
}

constexpr AuthenticationPlugin kClearPasswordGuard =
    MakeGuard("mysql_clear_password", "Clear-text password over TLS or the local socket only",
              AuthenticateWithClearPassword);
constexpr AuthenticationPlugin kDialogGuard = MakeGuard(
    "dialog", "PAM password question over TLS or the local socket only", AuthenticateWithDialog);

// Every method the client library knows that never sends the password as typed.
constexpr const char* kMethodsWithoutClearText =
    "mysql_native_password,mysql_old_password,client_ed25519,caching_sha2_password,"
    "sha256_password,auth_gssapi_client,parsec";

// The registry takes plugins by non-const pointer, as C does, but only ever reads them.
st_mysql_client_plugin* AsPlugin(const AuthenticationPlugin& plugin) {
    return reinterpret_cast<st_mysql_client_plugin*>(const_cast<AuthenticationPlugin*>(&plugin));
}

bool IsInForce(MYSQL* mysql, const AuthenticationPlugin& guard) {
    return mysql_client_find_plugin(mysql, guard.name, kAuthenticationPluginType) ==
           AsPlugin(guard);
}

// Puts the guards in the library's registry, each unless its name is taken already, by the
// guard itself or by another plugin. The registry is not asked first: looking up a free name
// makes the library load its own plugin of that name, which would then keep the name for good.
// Registering checks the name under the registry's own lock and refuses a taken one, leaving
// an error on the handle it was given; that is a handle of its own, so the connection's handle
// never shows the refusal.
void RegisterGuards() {
    struct Closer {
        void operator()(MYSQL* mysql) const { mysql_close(mysql); }
    };
    const std::unique_ptr<MYSQL, Closer> scratch(mysql_init(nullptr));
    if (scratch) {
        mysql_client_register_plugin(scratch.get(), AsPlugin(kClearPasswordGuard));
        mysql_client_register_plugin(scratch.get(), AsPlugin(kDialogGuard));
    }
}

} // namespace

void GuardClearTextPasswords(MYSQL* mysql) {
    // The library keeps one plugin per name for the whole process; ours take the names before
    // the library would load its own, which send the password over any connection.
    RegisterGuards();
    // Something in this process loaded the library's own first (or the guards could not be
    // registered): then the clear-text methods are not allowed at all.
    if (!IsInForce(mysql, kClearPasswordGuard) || !IsInForce(mysql, kDialogGuard)) {
        mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, kMethodsWithoutClearText);
    }
}
