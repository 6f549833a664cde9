// The recovery snapshot reader over arbitrary bytes: whatever it reads comes back unchanged when
// written and read again, and the reader with Load's limits reads exactly the snapshots the plain
// reader reads whose texts keep to those limits.
#include "fuzz_check.h"
#include "work_snapshot.h"

#include <cstdint>

using namespace kolabrix;

namespace {

// Small, so that short inputs reach every limit.
constexpr TextLimits limits{256, 8, 32};

bool withinLimits(const WorkFields &fields)
{
    for (const QString &text : fields) {
        const QByteArray bytes = text.toUtf8();
        if (bytes.size() > limits.bytes || countLines(bytes, limits.lines + 1) > limits.lines
            || firstLineLongerThan(bytes, limits.lineLength))
            return false;
    }
    return true;
}

bool same(const WorkSnapshot &a, const WorkSnapshot &b)
{
    return a.kind == b.kind && a.taken == b.taken && a.fields == b.fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Status = WorkSnapshotRead::Status;
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const WorkSnapshotRead read = readWorkSnapshot(input);
    const WorkSnapshotRead limited = readWorkSnapshot(input, limits);
    check(read.status != Status::OverLimit);
    check((limited.status == Status::OverLimit) == !limited.reason.isEmpty());
    if (read.status == Status::Read) {
        const WorkSnapshotRead again = readWorkSnapshot(workSnapshotBytes(read.snapshot));
        check(again.status == Status::Read);
        check(same(again.snapshot, read.snapshot));
        check(limited.status == (withinLimits(read.snapshot.fields) ? Status::Read : Status::OverLimit));
    } else {
        check(limited.status == read.status || limited.status == Status::OverLimit);
    }
    if (limited.status == Status::Read) {
        check(read.status == Status::Read);
        check(same(limited.snapshot, read.snapshot));
    }
    return 0;
}
