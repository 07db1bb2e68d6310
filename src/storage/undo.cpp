#include "storage/undo.h"

#include "core/errors.h"
#include "storage/documents.h"
#include "storage/filereplacement.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace talver {

namespace {

// The context of the texts of this unit.
class Undo {
    Q_DECLARE_TR_FUNCTIONS(Undo)
};

} // namespace

bool UndoModifiedMark = false;

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const QString& file) {
    return fs::path(file.toStdString());
}

QString indexOf(const QString& workingCopy) {
    return QString::fromStdString(indexFileName(workingCopy.toStdString()));
}

void removeFile(const QString& file) {
    std::error_code ec;
    fs::remove(pathOf(file), ec);
}

bool bothExist(const QString& a, const QString& b) {
    return QFileInfo::exists(a) && QFileInfo::exists(b);
}

// Working copies and snapshots are temporary: complete before they take their names, but not
// flushed to disk.
void copyReplacing(const QString& from, const QString& to) {
    CopyReplacing(from, to, false);
}

// A complete copy put in place of `to` (raises EFile, `to` as it was); a missing `from` leaves
// no `to`.
void copyOver(const QString& from, const QString& to) {
    if (QFileInfo::exists(from))
        copyReplacing(from, to);
    else
        removeFile(to);
}

// Closes the working table around the file work and opens it again exclusively, also when the
// file work fails.
class Reopen {
public:
    explicit Reopen(dbf::Table& table) : table_(table) {
        if (!table.isOpen()) throw ProgramError(Undo::tr("Рабочая копия не открыта"));
        path_ = table.path();
        order_ = table.order();
        table.close();
    }
    ~Reopen() {
        if (table_.isOpen()) return;
        try {
            open();
        } catch (const std::exception&) {
            // the error of the file work is the one to report
        }
    }
    QString file() const { return QString::fromStdString(path_); }
    void open() {
        OpenWorkingCopy(table_, path_);
        table_.setCentury(true);
        if (order_ > 0 && order_ <= table_.tagCount()) table_.setOrder(order_);
        table_.goTop();
    }

private:
    dbf::Table& table_;
    std::string path_;
    int order_ = 0;
};

// Puts the snapshot (table, index) in place of the working copy W. The table is copied beside W
// and renamed over it, so W is never missing; when that fails the snapshot files made for the
// opposite direction (`made`) go again, and the window is as it was. The index file holds only
// the tag definitions, the same in every snapshot: when it cannot be copied the one in place
// still fits.
void replaceWorkingCopy(const QString& w, const QString& table, const QString& index,
                        const QStringList& made) {
    try {
        copyReplacing(table, w);
    } catch (const EFile&) {
        for (const QString& f : made) removeFile(f);
        throw;
    }
    try {
        copyOver(index, indexOf(w));
    } catch (const EFile&) {
    }
}

// `from` renamed over `to` (raises EFile, `to` as it was).
void renameOver(const QString& from, const QString& to) {
    std::error_code ec;
    fs::rename(pathOf(from), pathOf(to), ec);
    if (ec)
        throw EFile(Undo::tr("Не удается записать файл %1: %2")
                        .arg(to, QString::fromLocal8Bit(ec.message().c_str())));
}

// The state about to be replaced, kept as the other snapshot; on failure none of it is kept.
void keepSnapshot(const QString& w, const QString& table, const QString& index) {
    try {
        copyReplacing(w, table);
        copyOver(indexOf(w), index);
    } catch (const EFile&) {
        removeFile(table);
        removeFile(index);
        throw;
    }
}

} // namespace

void DropUnchangedMark() {
    UndoModifiedMark = true;
}

QString UndoTableFile(const QString& w) {
    return WithExtension(w, QStringLiteral("unt"));
}
QString UndoIndexFile(const QString& w) {
    return WithExtension(w, QStringLiteral("uni"));
}
QString RedoTableFile(const QString& w) {
    return WithExtension(w, QStringLiteral("ret"));
}
QString RedoIndexFile(const QString& w) {
    return WithExtension(w, QStringLiteral("rei"));
}

bool undoAvailable(const QString& w) {
    return !w.isEmpty() && bothExist(UndoTableFile(w), UndoIndexFile(w));
}
bool redoAvailable(const QString& w) {
    return !w.isEmpty() && bothExist(RedoTableFile(w), RedoIndexFile(w));
}

void TakeUndoSnapshot(dbf::Table& working, bool saved) {
    Reopen reopen(working);
    const QString w = reopen.file();
    UndoModifiedMark = !saved;
    for (const QString& f :
         {UndoTableFile(w), UndoIndexFile(w), RedoTableFile(w), RedoIndexFile(w)})
        removeFile(f);
    // Without the snapshot a change that fails half-way could not be taken back: the failure
    // goes to the caller, who then changes nothing.
    keepSnapshot(w, UndoTableFile(w), UndoIndexFile(w));
    reopen.open();
}

bool RestoreUndoSnapshot(dbf::Table& working, bool& saved, bool keepRedo) {
    Reopen reopen(working);
    const QString w = reopen.file();
    // Without a snapshot table there is nothing to put back: the working copy must stay.
    if (!QFileInfo::exists(UndoTableFile(w))) {
        reopen.open();
        return false;
    }
    if (keepRedo) {
        keepSnapshot(w, RedoTableFile(w), RedoIndexFile(w));
        replaceWorkingCopy(w, UndoTableFile(w), UndoIndexFile(w),
                           {RedoTableFile(w), RedoIndexFile(w)});
    } else {
        // The snapshot is used up: renamed into place it needs no room on the disk, so that a
        // change cut short by a full disk can still be taken back.
        (void)PutBackInterruptedChange(w);
    }
    reopen.open();
    removeFile(UndoTableFile(w));
    removeFile(UndoIndexFile(w));
    saved = !UndoModifiedMark;
    return true;
}

bool PutBackInterruptedChange(const QString& w) {
    if (!QFileInfo(UndoTableFile(w)).isFile()) return false;
    renameOver(UndoTableFile(w), w);
    if (QFileInfo::exists(UndoIndexFile(w))) renameOver(UndoIndexFile(w), indexOf(w));
    return true;
}

bool RestoreRedoSnapshot(dbf::Table& working, bool& saved, bool keepUndo) {
    Reopen reopen(working);
    const QString w = reopen.file();
    if (!QFileInfo::exists(RedoTableFile(w))) {
        reopen.open();
        return false;
    }
    QStringList made;
    if (keepUndo) {
        keepSnapshot(w, UndoTableFile(w), UndoIndexFile(w));
        made = {UndoTableFile(w), UndoIndexFile(w)};
    }
    replaceWorkingCopy(w, RedoTableFile(w), RedoIndexFile(w), made);
    // This copy is an undo snapshot like any other: Undo must know whether the table it brings
    // back was saved (the correction of an unsaved window, typing before a Redo).
    if (keepUndo) UndoModifiedMark = !saved;
    reopen.open();
    removeFile(RedoTableFile(w));
    removeFile(RedoIndexFile(w));
    saved = false;
    return true;
}

} // namespace talver
