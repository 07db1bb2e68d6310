#include "editing/deletion.h"

#include "core/interaction.h"
#include "core/progress.h"

namespace talver {

QString DeleteMarkedQuestion(int n) {
    const int tens = n % 100, units = n % 10;
    QString noun;
    if (tens >= 5 && tens <= 20)
        noun = QStringLiteral(" отмеченных записей");
    else if (units == 1)
        noun = QStringLiteral(" отмеченную запись");
    else if (units >= 2 && units <= 4)
        noun = QStringLiteral(" отмеченные записи");
    else
        noun = QStringLiteral(" отмеченных записей");
    return QStringLiteral("Удалить ") + QString::number(n) + noun + QLatin1Char('?');
}

bool AskDeleteMarked(Interaction& ui, int n) {
    return ui.message(QStringLiteral("Удаление"), DeleteMarkedQuestion(n), MsgIcon::Question,
                      MsgButtons::YesNo) == MsgResult::Yes;
}

DeletionOutcome DeleteRecords(dbf::Table& table, const QList<std::uint32_t>& records,
                              Progress& progress) {
    DeletionOutcome out;
    if (records.isEmpty()) return out;
    out.firstRecord = records.first();
    if (std::uint32_t(records.size()) >= table.recordCount()) {
        table.zap();
        out.emptied = true;
        return out;
    }
    {
        ProgressScope scope(progress, records.size() - 1);
        long long i = 0;
        // The deletion flags written in one block before the pack, not one write per record.
        table.setBatchMode(true);
        try {
            for (std::uint32_t r : records) {
                table.go(r);
                table.deleteRecord();
                if (progress.ProgressStep(i++)) {
                    out.stopped = true;
                    break;
                }
            }
        } catch (...) {
            try {
                table.setBatchMode(false);
            } catch (...) {
            }
            throw;
        }
        table.setBatchMode(false);
    }
    if (!out.stopped) table.pack();
    return out;
}

} // namespace talver
