/*
 * Turns message boxes, window fields and folder contents into strings, so that a test can compare
 * the state before and after a fault, and reads or changes file permissions. Expected and shown
 * boxes both pass through describe(), so equal boxes give equal lines. The functions keep no state
 * between calls.
 */
#include "fault_checks.h"

#include "field_text.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace kolabrix::faults {

namespace {

QString iconName(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::None: return QStringLiteral("no icon");
    case Prompter::Icon::Information: return QStringLiteral("information");
    case Prompter::Icon::Question: return QStringLiteral("question");
    case Prompter::Icon::Warning: return QStringLiteral("warning");
    case Prompter::Icon::Critical: return QStringLiteral("critical");
    }
    return QString();
}

QString describeBox(const Box &box)
{
    // One arg() call fills all four places in a single pass, so a "%1" inside a title or text
    // stays as it is. A box with only the text "error" gives "[] [no icon] [OK] error".
    return QStringLiteral("[%1] [%2] [%3] %4")
        .arg(box.title, iconName(box.icon),
             box.buttons == Prompter::Buttons::Ok ? QStringLiteral("OK") : QStringLiteral("Yes/No"),
             box.text);
}

QString placeOf(const QWidget *root, const QObject *object)
{
    QStringList names;
    // Climbs from the widget to the root, which is left out; unnamed parents add nothing to the
    // path.
    for (const QObject *o = object; o && o != root; o = o->parent()) {
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
    }
    return names.join(QLatin1Char('/'));
}

int fileMode(const QString &path)
{
    struct stat status{};
    // lstat() looks at a link itself, so a link to a pipe does not count as a pipe. On failure the
    // mode 0 matches no file type, and both callers return false.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return int(status.st_mode);
}

} // namespace

QStringList describe(const QList<Box> &boxes)
{
    QStringList lines;
    for (const Box &box : boxes)
        lines.append(describeBox(box));
    return lines;
}

QStringList shownBoxes(const ScriptedPrompter &script)
{
    QList<Box> boxes;
    for (const ScriptedPrompter::Shown &shown : script.messages())
        boxes.append({shown.text, shown.title, shown.icon, shown.buttons});
    return describe(boxes);
}

QMap<QString, QString> windowTexts(const QWidget *root)
{
    QMap<QString, QString> texts;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        // Names starting with "qt_" belong to widgets Qt makes inside its own. Two widgets with
        // the same path share one key, and the later one wins.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString place = placeOf(root, widget);
        if (const auto *line = qobject_cast<const QLineEdit *>(widget))
            texts.insert(place, line->text());
        else if (const auto *multiLine = qobject_cast<const QPlainTextEdit *>(widget))
            texts.insert(place, fieldText(multiLine));
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
                 button && button->isCheckable())
            texts.insert(place, button->isChecked() ? QStringLiteral("checked")
                                                    : QStringLiteral("not checked"));
    }
    return texts;
}

QStringList folderEntries(const QString &path)
{
    QStringList entries;
    // System also lists pipes and broken links.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    // The iterator promises no order, so lists are comparable only once sorted.
    entries.sort();
    return entries;
}

bool isPipe(const QString &path)
{
    return S_ISFIFO(fileMode(path));
}

bool isCharacterDevice(const QString &path)
{
    return S_ISCHR(fileMode(path));
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

bool revokeAllPermissions(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0) == 0;
}

bool makeReadOnly(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0400) == 0;
}

bool restoreOwnerPermissions(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

QString outsideLatin1Text()
{
    // Seven UTF-16 units but six characters, hence six bytes in the file.
    return QStringLiteral("<\u00e9\u20ac\U0001F600\u0416>");
}

QByteArray outsideLatin1Bytes()
{
    // Built in pieces: three question marks and ">" in one literal would read as a trigraph.
    return QByteArrayLiteral("<\xe9") + QByteArray(3, '?') + '>';
}

} // namespace kolabrix::faults
