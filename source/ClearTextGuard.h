#pragma once

struct st_mysql;

// Authentication methods that send the typed password as it is ("mysql_clear_password", and
// "dialog", which PAM uses to ask for it) go ahead only over a connection nobody else can
// read: an encrypted one, or the local socket. Anywhere else they fail like a wrong password,
// before anything is sent. Call on every handle before each connect attempt: the client
// library forgets a handle's options after a failed connect.
void GuardClearTextPasswords(st_mysql* mysql);
