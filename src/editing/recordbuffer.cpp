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
    buffer.zap();
    buffer.reserve(std::uint32_t(records.size()));
    const std::uint32_t saved = source.recNo();
    bool complete = true;
    {
        ProgressScope scope(progress, records.size() - 1);
        FastScope fast(buffer);
        long long i = 0;
        for (std::uint32_t r : records) {
            source.go(r);
            if (progress.ProgressStep(i++)) {
                complete = false;
                break;
            }
            buffer.append();
            buffer.setRawRecord(source.rawRecordView());
            buffer.post();
        }
        try {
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
        for (std::uint32_t r = 1; r <= buffer.recordCount(); ++r) {
            buffer.go(r);
            target.append();
            target.setRawRecord(buffer.rawRecordView());
            target.post();
            out.pasted.append(target.recordCount());
            if (progress.ProgressStep(r + 1)) {
                out.stopped = true;
                break;
            }
        }
        fast.finish();
    }
    buffer.setOrder(order);
    return out;
}

} // namespace talver
