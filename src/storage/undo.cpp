#include "storage/undo.h"

#include "core/errors.h"
#include "storage/documents.h"
#include "storage/layouts.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace talver {

bool UndoModifiedMark = false;

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const QString& file) {
    return fs::path(file.toStdString());
}

QString indexOf(const QString& workingCopy) {
    return QString::fromStdString(indexFileName(workingCopy.toStdString()));
}

// A missing source or a failing copy leaves the target as it was.
void copyOver(const QString& from, const QString& to) {
    std::error_code ec;
    if (!fs::exists(pathOf(from), ec)) return;
    fs::copy_file(pathOf(from), pathOf(to), fs::copy_options::overwrite_existing, ec);
}

void removeFile(const QString& file) {
    std::error_code ec;
    fs::remove(pathOf(file), ec);
}

bool bothExist(const QString& a, const QString& b) {
    return QFileInfo::exists(a) && QFileInfo::exists(b);
}

// Closes the working table around the file work and opens it again exclusively.
class Reopen {
public:
    explicit Reopen(dbf::Table& table) : table_(table) {
        if (!table.isOpen()) throw ProgramError(QStringLiteral("Рабочая копия не открыта"));
        path_ = table.path();
        order_ = table.order();
        table.close();
    }
    QString file() const { return QString::fromStdString(path_); }
    void open() {
        table_.open(path_, dbf::OpenMode::Exclusive);
        table_.setCentury(true);
        if (order_ > 0 && order_ <= table_.tagCount()) table_.setOrder(order_);
        table_.goTop();
    }

private:
    dbf::Table& table_;
    std::string path_;
    int order_ = 0;
};

} // namespace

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
    return bothExist(UndoTableFile(w), UndoIndexFile(w));
}
bool redoAvailable(const QString& w) {
    return bothExist(RedoTableFile(w), RedoIndexFile(w));
}

void TakeUndoSnapshot(dbf::Table& working, bool saved) {
    Reopen reopen(working);
    const QString w = reopen.file();
    UndoModifiedMark = !saved;
    for (const QString& f :
         {UndoTableFile(w), UndoIndexFile(w), RedoTableFile(w), RedoIndexFile(w)})
        removeFile(f);
    copyOver(w, UndoTableFile(w));
    copyOver(indexOf(w), UndoIndexFile(w));
    reopen.open();
}

void RestoreUndoSnapshot(dbf::Table& working, bool& saved, bool keepRedo) {
    Reopen reopen(working);
    const QString w = reopen.file();
    // Without a snapshot table there is nothing to put back: the working copy must stay.
    if (!QFileInfo::exists(UndoTableFile(w))) return reopen.open();
    if (keepRedo) {
        copyOver(w, RedoTableFile(w));
        copyOver(indexOf(w), RedoIndexFile(w));
    }
    removeFile(w);
    removeFile(indexOf(w));
    copyOver(UndoTableFile(w), w);
    copyOver(UndoIndexFile(w), indexOf(w));
    reopen.open();
    removeFile(UndoTableFile(w));
    removeFile(UndoIndexFile(w));
    saved = !UndoModifiedMark;
}

void RestoreRedoSnapshot(dbf::Table& working, bool& saved, bool keepUndo) {
    Reopen reopen(working);
    const QString w = reopen.file();
    if (!QFileInfo::exists(RedoTableFile(w))) return reopen.open();
    if (keepUndo) {
        // This copy is an undo snapshot like any other: Undo must know whether the table it
        // brings back was saved (the correction of an unsaved window, typing before a Redo).
        UndoModifiedMark = !saved;
        copyOver(w, UndoTableFile(w));
        copyOver(indexOf(w), UndoIndexFile(w));
    }
    removeFile(w);
    removeFile(indexOf(w));
    copyOver(RedoTableFile(w), w);
    copyOver(RedoIndexFile(w), indexOf(w));
    reopen.open();
    removeFile(RedoTableFile(w));
    removeFile(RedoIndexFile(w));
    saved = false;
}

} // namespace talver
