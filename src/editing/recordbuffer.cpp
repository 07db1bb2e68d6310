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

// Records go to a table about a megabyte at a time.
constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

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
    if (source.state() != dbf::EditState::Browse) source.post();
    bool complete = true;
    {
        ProgressScope scope(progress, records.size() - 1);
        FastScope fast(buffer);
        long long i = 0;
        std::string block; // the records' bytes go to the buffer a block at a time
        for (std::uint32_t r : records) {
            const std::string_view record = source.recordView(r);
            if (progress.ProgressStep(i++)) {
                complete = false;
                break;
            }
            block += record;
            if (block.size() >= kBlockBytes) {
                buffer.appendRecords(block);
                block.clear();
            }
        }
        try {
            buffer.appendRecords(block);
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
        std::string block; // the records' bytes go to the report a block at a time
        for (std::uint32_t r = 1; r <= buffer.recordCount(); ++r) {
            block += buffer.recordView(r);
            out.pasted.append(first + r - 1);
            if (block.size() >= kBlockBytes) {
                target.appendRecords(block);
                block.clear();
            }
            if (progress.ProgressStep(r + 1)) {
                out.stopped = true;
                break;
            }
        }
        target.appendRecords(block);
        fast.finish();
    }
    buffer.setOrder(order);
    return out;
}

} // namespace talver
