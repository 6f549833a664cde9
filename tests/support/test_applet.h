#pragma once

#include <QString>
#include <QStringList>

namespace kolabrix::testing {

// Compiles Java sources with the JDK's javac for the oldest runtime the applet host takes and
// packs the classes into `jar`; the empty text, or what went wrong. With `appletSources`, the
// java.applet sources there stand in for the runtime's own classes of that package.
QString buildJar(const QStringList &sources, const QString &classFolder, const QString &jar,
                 const QString &appletSources = QString());

// The test applet of tests/fixtures/play, which records what its host gave it into
// host-record.txt of the folder it runs in.
QString testAppletSource();

// The lines the test applet recorded in `folder`.
QStringList appletRecord(const QString &folder);

} // namespace kolabrix::testing
