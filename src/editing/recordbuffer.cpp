#include "editing/recordbuffer.h"

#include "core/errors.h"
#include "reference/reftables.h"
#include "storage/layouts.h"

#include <QFile>
#include <QFileInfo>

namespace talver {

void CreateRecordBuffer(dbf::Table& buffer, const QString& programFolder) {
    const QString path = programFile(programFolder, QStringLiteral("buf.dbf"));
    if (QFileInfo::exists(path)) {
        makeWritable(path);
        QFile::remove(path);
    }
    const QString target = programFolder + QStringLiteral("buf.dbf");
    if (!CreateTableFromLayout(target, WorkingLayout()))
        throw ETmpTable(QStringLiteral("Ошибка создания буфера"));
    buffer.open(target.toStdString());
}

bool DeleteRecordBuffer(dbf::Table& buffer, const QString& programFolder) {
    buffer.close();
    const QString path = programFile(programFolder, QStringLiteral("buf.dbf"));
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace talver
