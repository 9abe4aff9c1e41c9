#pragma once

#include <QString>

#include <functional>

class QObject;

// Asks the desktop to "open" a file or address (help file, web page, mailto: link). The
// result is never looked at: a desktop that cannot open it simply shows nothing.
void OpenWithDesktop(const QString& target, bool maximised = false);

// The same for a caller with something else to offer: when the desktop reports that it cannot
// open the target, `cannotOpen` runs on the window thread, at once or once the desktop's opener
// has given up, unless `context` is gone by then.
void OpenWithDesktop(const QString& target, bool maximised, QObject* context,
                     std::function<void()> cannotOpen);

// Tests replace the desktop with a recorder; an empty function restores the desktop. The
// first kind of recorder opens everything, the second answers whether it could.
void SetDesktopOpenerForTesting(std::function<void(const QString&, bool)> opener);
void SetAnsweringDesktopOpenerForTesting(std::function<bool(const QString&, bool)> opener);
