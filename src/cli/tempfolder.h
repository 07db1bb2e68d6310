// The private temporary folder of one talver-cli command, and the removal of those that killed
// commands left behind.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace talver::cli {

// A "talver-cli-*" folder in the temporary folder, with a lock file inside that is held locked
// for the folder's life: a kill releases the lock, which is how a stale folder is told apart.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return dir_.isValid() && lock_ >= 0; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    int lock_ = -1;
};

// Removes the user's own "talver-cli-*" folders whose lock no living command holds.
void RemoveStaleTempFolders();

} // namespace talver::cli
