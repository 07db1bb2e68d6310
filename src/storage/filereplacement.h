// Replacing a file safely: the new bytes go to a temporary file beside the target, are flushed
// to disk and renamed over the target only when complete, so that the target always holds
// either its old bytes or the complete new ones. Every file the program writes for the user
// and every restored working copy goes this way.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace talver {

class FileReplacement {
    Q_DECLARE_TR_FUNCTIONS(FileReplacement)

public:
    // Reserves a new temporary file beside the target (hidden, named after it; for a symbolic
    // link, beside the file it names, which is the one replaced), created anew: never through a
    // link or over a file that stands at its name. Raises EFile when the target's folder takes
    // no new file (missing, not a folder, read-only, full). `followLink` false: a link at the
    // target's name is itself replaced, never what it names (for names the program makes).
    explicit FileReplacement(const QString& target, bool followLink = true);
    ~FileReplacement(); // removes the temporary file unless it was put in place
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const QString& target() const { return target_; }
    const QString& temporary() const { return temporary_; }
    // The temporary file, open for writing as it was created; the caller closes it.
    int takeFile();

    // For a target that exists: refuses (EFile) one that may not be written or is held open by
    // another opener, and keeps it locked until the replacement is done or dropped.
    void lockTarget();
    // Flushes the temporary file to disk (unless `toDisk` is false: a file that need not survive
    // a power cut) and renames it over the target. Raises EFile; the target is then unchanged
    // and the temporary file gone.
    void commit(bool toDisk = true);

private:
    void drop();

    QString target_;
    QString temporary_;
    int fd_ = -1; // the temporary file as created, until taken or committed
    int lock_ = -1;
    bool done_ = false;
};

// A complete copy of `from` put in place of `to` as above, with the permissions of `from`; a link
// at `to` is replaced, never written through. Raises EFile; `to` is then as it was.
void CopyReplacing(const QString& from, const QString& to, bool toDisk = true);
// `bytes` put in place of `to` (a link at `to` stays a link: the file it names is replaced).
// Raises EFile; `to` is then as it was.
void WriteReplacing(const QString& to, const QByteArray& bytes);

} // namespace talver
