/*
 * Decides whether a folder's content could have been changed by someone else, and words the
 * refusal. folderDistrust looks at the folder itself first, then at each direct entry, and stops
 * at the first fault, which it returns as a sentence fragment. distrustedFolderMessage sets such a
 * fragment into the full warning.
 */
#include "private_folder.h"

#include "newline.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolabrix {

namespace {

// What is wrong with an entry of the given status, or nothing.
QString ownershipFault(const struct stat &status)
{
    if (status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    // Mode 0775 fails on the group's write bit; 0755 passes, since being readable by others is no
    // fault here.
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("can be changed by other users");
    return {};
}

} // namespace

QString folderDistrust(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat status{};
    // lstat describes a link itself, not its target; with stat the S_ISLNK tests here and in the
    // loop would never hold.
    if (::lstat(name.constData(), &status) != 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("it cannot be examined (%1)")
                                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (const QString fault = ownershipFault(status); !fault.isEmpty())
        return QStringLiteral("it ") + fault;
    // System adds what entryList otherwise leaves out, such as pipes, sockets and broken links.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(entry));
        if (::lstat(path.constData(), &status) != 0)
            continue; // gone meanwhile
        if (S_ISLNK(status.st_mode))
            return QStringLiteral("%1 in it is a symbolic link").arg(entry);
        if (const QString fault = ownershipFault(status); !fault.isEmpty())
            return entry + QStringLiteral(" in it ") + fault;
    }
    return {};
}

QString distrustedFolderMessage(const QString &folder, const QString &reason)
{
    // Both texts go in through one arg call, so a "%2" within the folder's name is not taken for a
    // placeholder.
    return QStringLiteral("The folder %1 is not used: %2.").arg(folder, reason) + newline()
           + QStringLiteral("Only a folder that you alone can change is trusted with what the "
                            "programs read back from it.");
}

} // namespace kolabrix
