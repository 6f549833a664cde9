/*
 * Puts folder paths into one text form and decides which folders and mounted volumes can be
 * offered for browsing. The volume filter applies the same test as a folder change,
 * canOpenDirectory, so a root that cannot be listed never appears as a drive. Apart from one
 * constant table of type names nothing is kept between calls.
 */
#include "working_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace kolabrix::config {

QString directoryText(const QString &path)
{
    // cleanPath works on the text alone: "/games/a/../b/" becomes "/games/b", even where "a" is a
    // symbolic link.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString startFolder()
{
    const QString current = QDir::currentPath();
    return current.isEmpty() ? directoryText(QDir::homePath()) : current;
}

bool canOpenDirectory(const QString &path)
{
    const QFileInfo info(path);
    // Read permission lists the names in a folder, execute permission is needed to enter it, so
    // both are required.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool isListedVolume(const QString &fileSystemType, const QString &rootPath)
{
    static const QSet<QString> pseudo{
        QStringLiteral("proc"),       QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),     QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),    QStringLiteral("configfs"),   QStringLiteral("fusectl"),
        QStringLiteral("mqueue"),     QStringLiteral("hugetlbfs"),  QStringLiteral("bpf"),
        QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("rpc_pipefs"), QStringLiteral("nsfs"),       QStringLiteral("selinuxfs"),
    };
    return !pseudo.contains(fileSystemType) && canOpenDirectory(rootPath);
}

QStringList listedVolumes()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        const QString root = volume.rootPath();
        // Several mounts can share one root; only the first is kept.
        if (volume.isValid() && volume.isReady()
            && isListedVolume(QString::fromLatin1(volume.fileSystemType()), root)
            && !roots.contains(root))
            roots.append(root);
    }
    return roots;
}

QString volumeRootOf(const QString &path)
{
    return QStorageInfo(path).rootPath();
}

} // namespace kolabrix::config
