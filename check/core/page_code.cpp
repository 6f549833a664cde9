#include "page_code.h"

#include "guarded_read.h"
#include "list_rules.h"
#include "paths.h"
#include "text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace kolabrix::check {

namespace {

// An address rather than a name in the folder: a scheme ("http:", "file:", "jar:") or a name
// that starts with "//", which takes the page's scheme to another host.
bool isAddress(const QString &name)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return name.startsWith(QLatin1String("//")) || name.startsWith(QLatin1String("\\\\"))
           || scheme.match(name).hasMatch();
}

// The path a name leads to, its links followed as far as the path exists.
QString placeOnDisk(const QString &gameFolder, const QString &name)
{
    const QString path = resolveName(gameFolder, name);
    QString existing = path;
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : u'/' + rest);
        existing = QFileInfo(existing).absolutePath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? canonical : joinPath(canonical, rest);
}

// Where a name leads when it leaves the game folder; nothing when it stays inside. `name` is
// relative to the game folder; the class loader takes it as an address, so escapes such as
// "%2e%2e" count as what they stand for.
std::optional<QString> outsideAt(const QString &gameFolder, const QString &name)
{
    if (isAddress(name))
        return name;
    const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
    if (QDir::isAbsolutePath(decoded) || leavesGameFolder(gameFolder, decoded))
        return placeOnDisk(gameFolder, decoded);
    return std::nullopt;
}

} // namespace

QList<OutsideCode> codeFromOutside(const QString &gameFolder, const config::AppletPage &page)
{
    QList<OutsideCode> outside;
    if (!page.hasApplet)
        return outside;
    const QString attribute = QString(config::pageSyntax::codebaseAttribute);
    QString codebase;
    if (page.codebase && !page.codebase->text.trimmed().isEmpty()) {
        codebase = page.codebase->text.trimmed();
        if (const std::optional<QString> where = outsideAt(gameFolder, codebase))
            outside.append({attribute, codebase, *where, *page.codebase});
    }
    if (!page.archive)
        return outside;
    for (const QString &jar : page.archive->text.split(u',')) {
        const QString entry = jar.trimmed();
        if (entry.isEmpty())
            continue;
        // A jar's name is relative to the codebase, which is relative to the page's folder.
        const QString name = isAddress(entry) || QDir::isAbsolutePath(entry) || codebase.isEmpty()
                                 ? entry
                             : isAddress(codebase)
                                 ? (codebase.endsWith(u'/') ? codebase : codebase + u'/') + entry
                                 : joinPath(codebase, entry);
        if (const std::optional<QString> where = outsideAt(gameFolder, name))
            outside.append({QString(config::pageSyntax::archiveAttribute), entry, *where,
                            *page.archive});
    }
    return outside;
}

QList<OutsideCode> pageCodeFromOutside(const QString &pagePath)
{
    const FileRead read = readTextFile(pagePath, readLimit::pageFile);
    if (!read)
        return {};
    return codeFromOutside(QFileInfo(pagePath).path(),
                           config::readAppletPage(fromFileBytes(*read.bytes)));
}

QList<Finding> checkPageCode(const QString &gameFolder, const config::AppletPage &page)
{
    QList<Finding> findings;
    for (const OutsideCode &code : codeFromOutside(gameFolder, page))
        findings.append({QString(), code.value.line, code.value.column, code.value.length,
                         Severity::Error, QString(codeOutsideRule),
                         QStringLiteral("the applet's ") + code.attribute + u' '
                             + quoted(code.entry)
                             + QStringLiteral(" loads code from outside the game folder (")
                             + code.where
                             + QStringLiteral("): running the game would run that code"),
                         {}});
    return findings;
}

} // namespace kolabrix::check
