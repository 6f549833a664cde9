#pragma once

#include "finding.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kolabrix::check {

// The findings as one SARIF 2.1.0 log, as code scanning services take it: one run of the tool
// `kolabrix-check` at `version` with every rule of the catalog, and a result per finding with its
// rule, level, message, its place (the file's URI relative to `folder`, the folder checked, and
// the whole region) and, where it has one, its fix. UTF-8.
QByteArray sarifReport(const QList<Finding> &findings, const QString &folder,
                       const QString &version);

} // namespace kolabrix::check
