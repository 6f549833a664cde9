#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QMap>
#include <QString>

#include "guarded_read.h"

namespace kolabrix {

// A window's unsaved work: each field's text by name, exactly as typed (any Unicode, multi-line
// texts in the form their editor keeps).
using WorkFields = QMap<QString, QString>;

// What a recovery snapshot file holds: which program kept it, when, and the work.
struct WorkSnapshot
{
    QString kind; // the program: "level-maker", "ball-types", "config-editor"
    QDateTime taken;
    WorkFields fields;
};

// The newest snapshot format this version reads and the one it writes.
inline constexpr int workSnapshotFormat = 1;

// The bytes of a snapshot file: a version line and the fields as UTF-8, each text preceded by
// its byte count, so any text (line breaks included) comes back unchanged.
QByteArray workSnapshotBytes(const WorkSnapshot &snapshot);

struct WorkSnapshotRead
{
    enum class Status { Read, Unreadable, NewerFormat, OverLimit };
    Status status = Status::Unreadable;
    WorkSnapshot snapshot;
    QString reason; // for OverLimit: which text passes which limit
};

// Reads what workSnapshotBytes wrote. A file of a later format is recognised as such and not
// read further; anything else that does not follow the format is unreadable.
WorkSnapshotRead readWorkSnapshot(QByteArrayView bytes);

// The same, and every text must also keep to `limits`, as a file that Load reads into the same
// window must: a text over a limit makes the whole snapshot OverLimit, with the reason. The
// limits are checked on the bytes before a text is decoded, and lines are counted no further
// than one past the limit.
WorkSnapshotRead readWorkSnapshot(QByteArrayView bytes, const TextLimits &limits);

} // namespace kolabrix
