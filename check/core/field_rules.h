#pragma once

#include "finding.h"
#include "scenario_rules.h"

#include <QList>
#include <QStringList>

namespace kolabrix::check {

// The rules over the level or ball line a window makes of its fields, told field by field: for
// each field, the findings about its own text, with columns (and fixes) within that text. A
// finding over two fields (the smallest drop size above the largest) is on both. A comma typed
// into a field splits the line: each field with one gets the finding about the line's number of
// fields, and the other fields are judged as if those held their default texts. A field the
// line does not carry as typed (a ball-drop field with ball drop off) gets none. Every ball line
// counts as having a level line above it.
QList<QList<Finding>> checkLevelFields(const QStringList &fields, bool useBallDrop,
                                       const ScenarioContext &context);
QList<QList<Finding>> checkBallFields(const QStringList &fields, const ScenarioContext &context);

} // namespace kolabrix::check
