#include "editing/recordbuffer.h"

#include "core/errors.h"
#include "core/progress.h"
#include "reference/reftables.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace talver {

namespace {

class RecordBuffer {
    Q_DECLARE_TR_FUNCTIONS(RecordBuffer)
};

} // namespace

void CreateRecordBuffer(dbf::Table& buffer, const QString& programFolder) {
    const QString path = programFile(programFolder, QStringLiteral("buf.dbf"));
    if (QFileInfo::exists(path)) {
        makeWritable(path);
        QFile::remove(path);
    }
    const QString target = programFolder + QStringLiteral("buf.dbf");
    if (!CreateTableFromLayout(target, WorkingLayout()))
        throw ETmpTable(RecordBuffer::tr("Ошибка создания буфера"));
    makePrivate(target);
    buffer.open(target.toStdString());
}

bool DeleteRecordBuffer(dbf::Table& buffer, const QString& programFolder) {
    buffer.close();
    const QString path = programFile(programFolder, QStringLiteral("buf.dbf"));
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace talver

namespace talver {

namespace {

// Fast mode on for a bulk copy and off again however the copy ends.
struct FastScope {
    explicit FastScope(dbf::Table& table) : table_(table) { table_.setFastMode(true); }
    ~FastScope() {
        try {
            table_.setFastMode(false);
        } catch (const dbf::Error&) {
            // Only on the way out of a failure already on its way to the caller.
        }
    }
    // The records written: a failure to write them is the command's failure.
    void finish() { table_.setFastMode(false); }
    dbf::Table& table_;
};

} // namespace

bool CopyRecordsToBuffer(dbf::Table& source, const QList<std::uint32_t>& records,
                         dbf::Table& buffer, Progress& progress) {
    // The new records go over the last copy's in the file instead of into a new one, which is
    // about twice as fast: the buffer is made anew at every start, so a crash loses nothing.
    buffer.zapInPlace();
    buffer.reserve(std::uint32_t(records.size()));
    const std::uint32_t saved = source.recNo();
    if (source.state() != dbf::EditState::Browse) source.post();
    bool complete = true;
    {
        ProgressScope scope(progress, records.size() - 1);
        FastScope fast(buffer);
        // Records one after the other in the source go to the buffer as one run of bytes.
        std::uint32_t first = 0, count = 0;
        long long i = 0;
        try {
            for (std::uint32_t r : records) {
                (void)source.recordView(r); // a record that is not there fails before its step
                if (progress.ProgressStep(i++)) {
                    complete = false;
                    break;
                }
                if (count != 0 && r == first + count) {
                    ++count;
                    continue;
                }
                if (count != 0) buffer.appendRecords(source.recordsView(first, count));
                first = r;
                count = 1;
            }
            if (count != 0) buffer.appendRecords(source.recordsView(first, count));
            fast.finish();
        } catch (const dbf::Error&) {
            source.go(saved);
            buffer.zap(); // never a part of the marked records for a paste
            throw;
        }
    }
    if (!complete) buffer.zap();
    source.go(saved);
    return complete;
}

PasteOutcome PasteRecordsFromBuffer(dbf::Table& buffer, dbf::Table& target, Progress& progress) {
    PasteOutcome out;
    const int order = buffer.setOrder(0);
    ProgressScope scope(progress, buffer.recordCount());
    target.reserve(target.recordCount() + buffer.recordCount());
    out.pasted.reserve(buffer.recordCount());
    {
        FastScope fast(target);
        const std::uint32_t first = target.recordCount() + 1; // the first new record's number
        std::uint32_t count = 0; // the buffer's records to go, from its first
        while (count < buffer.recordCount()) {
            ++count;
            out.pasted.append(first + count - 1);
            if (progress.ProgressStep(count + 1)) {
                out.stopped = true;
                break;
            }
        }
        if (count != 0) target.appendRecords(buffer.recordsView(1, count));
        fast.finish();
    }
    buffer.setOrder(order);
    return out;
}

} // namespace talver
