#include "page_code.h"

#include "guarded_read.h"
#include "page_parameters.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kolabrix::play {

namespace {

// What Java's URL class takes for an address rather than a path against the page: a scheme
// ("http:", "file:", a drive letter too) or a reference to another host ("//host/...").
bool isAddress(const QString &text)
{
    if (text.startsWith(QLatin1String("//")))
        return true;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 1 || !text.at(0).isLetter() || text.at(0).unicode() > 0x7F)
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() > 0x7F || !(c.isLetter() || c.isDigit() || c == u'+' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

// The path as the class loader opens it: escapes such as "%2e%2e" decoded, "." and ".." gone,
// links followed as far as the path exists.
QString resolvedPath(const QString &base, const QString &reference)
{
    const QString decoded = QUrl::fromPercentEncoding(reference.toUtf8());
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(decoded) ? decoded : joinPath(base, decoded));
    QString existing = path;
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        existing = QFileInfo(existing).absolutePath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? canonical : joinPath(canonical, rest);
}

bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

QStringList codeFromOutside(const QString &folder, const QString &pageName)
{
    const QString pagePath = joinPath(folder, pageName);
    const FileRead read = readTextFile(pagePath, readLimit::pageFile);
    if (!read)
        return {};
    const config::AppletPage page = config::readAppletPage(QString::fromLatin1(*read.bytes));
    if (!page.hasApplet)
        return {};
    const QString gameFolder = resolvedPath(folder, QStringLiteral("."));
    QStringList outside;
    const auto judge = [&](const QString &base, const QString &reference) {
        const QString place = isAddress(reference) ? reference : resolvedPath(base, reference);
        if ((isAddress(reference) || !isInside(place, gameFolder)) && !outside.contains(place))
            outside.append(place);
    };
    QString codeBase = QFileInfo(pagePath).absolutePath();
    const QString codebase = page.codebase ? page.codebase->text.trimmed() : QString();
    if (!codebase.isEmpty()) {
        judge(codeBase, codebase);
        if (isAddress(codebase))
            return outside; // every archive comes from there too
        codeBase = resolvedPath(codeBase, codebase);
    }
    if (page.archive) {
        for (const QString &entry : page.archive->text.split(QLatin1Char(','))) {
            if (!entry.trimmed().isEmpty())
                judge(codeBase, entry.trimmed());
        }
    }
    return outside;
}

} // namespace kolabrix::play
