/*
 * Confirms and carries out the deletion of a list of records: each is flagged in batch mode, and
 * the table is packed only if the user did not stop.
 */
#include "editing/deletion.h"

#include "core/interaction.h"
#include "core/progress.h"

#include <QCoreApplication>

namespace talver {

namespace {

class Deletion {
    Q_DECLARE_TR_FUNCTIONS(Deletion)
};

} // namespace

QString DeleteMarkedQuestion(int n) {
    return Deletion::tr("Удалить %n отмеченных записей?", nullptr, n);
}

bool AskDeleteMarked(Interaction& ui, int n) {
    return ui.message(Deletion::tr("Удаление"), DeleteMarkedQuestion(n), MsgIcon::Question,
                      MsgButtons::YesNo) == MsgResult::Yes;
}

DeletionOutcome DeleteRecords(dbf::Table& table, const QList<std::uint32_t>& records,
                              Progress& progress) {
    DeletionOutcome out;
    if (records.isEmpty()) return out;
    out.firstRecord = records.first();
    // The test is by count alone, so the list must not name a record twice: five entries empty a
    // table of five.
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
                // The step follows the deletion, so a stop at the third record leaves three
                // flagged.
                if (progress.ProgressStep(i++)) {
                    out.stopped = true;
                    break;
                }
            }
        } catch (...) {
            // Batch mode must end here too; a second failure is swallowed so that the first one
            // reaches the caller.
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
