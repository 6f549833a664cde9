#pragma once

#include <QByteArray>
#include <QString>

namespace kolabrix::testing {

// A golden file from tests/fixtures.
QByteArray fixture(const QString &name);

// The bytes at `path`, or an empty array when it cannot be read.
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

} // namespace kolabrix::testing
