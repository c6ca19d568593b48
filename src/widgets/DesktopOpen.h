#pragma once
// Handing a document or an address to the desktop (the user's browser, PDF
// viewer or mail program). Every window opens through OpenWithDesktop, so
// that one rule decides what may be opened and tests can see what would be.

#include <QUrl>
#include <functional>

// Replaces the desktop call (QDesktopServices::openUrl); an empty hook
// restores it. The hook gets the URL and gives whether it was opened.
using DesktopOpenHook = std::function<bool(const QUrl&)>;
void SetDesktopOpenHook(DesktopOpenHook hook);

// Opens the URL through the hook or the desktop; false when it was not opened.
bool OpenWithDesktop(const QUrl& url);

// A link target that is safe to hand to the desktop: an http, https or mailto
// address, or an existing document file (a local path or a file: URL) that is
// not executable and whose suffix names a document type. Programs, scripts,
// launchers and folders are never opened. Gives the URL to open, or an
// invalid URL when the target is refused.
QUrl SafeLinkTarget(const QString& target);

// Document suffixes a link may open (lower case, no dot).
bool IsDocumentSuffix(const QString& suffix);
