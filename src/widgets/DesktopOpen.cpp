/*
 * Routes every desktop open through one replaceable hook and decides which link texts may be
 * opened at all. OpenWithDesktop refuses invalid URLs, then calls the hook if one is set, else
 * QDesktopServices. SafeLinkTarget admits http and https with a host, mailto with a path, and
 * otherwise only an existing, absolute, non-executable file with a document suffix.
 */
#include "DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

// A function-local static, so the hook exists on first use; an empty function means no hook.
DesktopOpenHook& openHook() {
    static DesktopOpenHook hook;
    return hook;
}

} // namespace

void SetDesktopOpenHook(DesktopOpenHook hook) {
    openHook() = std::move(hook);
}

bool OpenWithDesktop(const QUrl& url) {
    if (!url.isValid())
        return false;
    if (openHook())
        return openHook()(url);
    return QDesktopServices::openUrl(url);
}

bool IsDocumentSuffix(const QString& suffix) {
    static const QStringList documents = {
        QStringLiteral("pdf"),       QStringLiteral("htm"),        QStringLiteral("html"),
        QStringLiteral("txt"),       QStringLiteral("rtf"),        QStringLiteral("csv"),
        QStringLiteral("xlsx"),      QStringLiteral("png"),        QStringLiteral("jpg"),
        QStringLiteral("gif"),       QStringLiteral("bmp"),        QStringLiteral("tif"),
        QStringLiteral("tiff"),      QStringLiteral("kx-zen60"),   QStringLiteral("kx-zen60o"),
        QStringLiteral("kx-zen60m"), QStringLiteral("kx-zen60log")};
    return documents.contains(suffix.toLower());
}

QUrl SafeLinkTarget(const QString& target) {
    const QString text = target.trimmed();
    if (text.isEmpty())
        return QUrl();

    // Addresses first: only the web and mail schemes leave the program.
    const QUrl asUrl(text, QUrl::StrictMode);
    const QString scheme = asUrl.scheme().toLower();
    if (asUrl.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return asUrl.host().isEmpty() ? QUrl() : asUrl;
    if (asUrl.isValid() && scheme == QLatin1String("mailto"))
        return asUrl.path().isEmpty() ? QUrl() : asUrl;

    // Anything else must be a document file on this machine. A one-letter
    // "scheme" is a drive letter, not a scheme.
    QString path = text;
    // Example: "C:/docs/a.pdf" parses with the one-letter scheme "c", so it is taken as a path
    // rather than refused as a foreign scheme.
    if (scheme == QLatin1String("file"))
        path = asUrl.toLocalFile();
    else if (asUrl.isValid() && scheme.size() > 1)
        return QUrl();
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile() || info.isExecutable() ||
        !IsDocumentSuffix(info.suffix()))
        return QUrl();
    return QUrl::fromLocalFile(info.absoluteFilePath());
}
