#pragma once

#include "finding.h"

#include <QList>
#include <QString>

namespace kolabrix::check {

// What the checker knows about each of its rules, for the README, SARIF's rule list and help:
// the rule's id, the severity its findings always have, what it finds and why that matters to
// the game.
struct RuleInfo
{
    QString id;
    Severity severity;
    QString finds; // one line: what the rule flags
    QString why;   // one line: what the game does with it
};

// Every rule, in the order of the files they look at: page, scenario, ball type file, lists.
const QList<RuleInfo> &ruleCatalog();

// The rule with that id; nullptr for none.
const RuleInfo *ruleInfo(const QString &id);

} // namespace kolabrix::check
