/*
 * Writes the commands' text as UTF-8 and words the messages they share. outputRefused is the check
 * to make before writing: it picks the fitting message, prints it and tells the caller to stop.
 */
#include "cli/output.h"

#include "core/folders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

namespace talver::cli {
namespace {

class CliMessages {
    Q_DECLARE_TR_FUNCTIONS(CliMessages)
};

} // namespace

void print(FILE* f, const QString& text) {
    // The named array keeps the bytes alive for fwrite; no line break is added, so callers supply
    // their own.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

QString shownText(const QString& text) {
    QString shown = text;
    // Replaced first, trimmed after: "A\n\rB\n\r" becomes "A\nB", without a closing line break.
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return shown.trimmed();
}

QString inputNeverOverwritten(const QString& output) {
    return CliMessages::tr("%1: входной файл никогда не перезаписывается\n").arg(output);
}

QString outputExists(const QString& output) {
    return CliMessages::tr("%1: файл уже есть; --force заменяет его\n").arg(output);
}

bool outputRefused(const QString& input, const QString& output, bool force, FILE* err) {
    // Comes before the look at force, which therefore cannot permit overwriting the input.
    if (SameFile(input, output)) {
        print(err, inputNeverOverwritten(output));
        return true;
    }
    if (QFileInfo::exists(output) && !force) {
        print(err, outputExists(output));
        return true;
    }
    return false;
}

QString tableOpenFailure(const QString& reason) {
    return CliMessages::tr("Ошибка открытия таблицы:\n\r%1").arg(reason);
}

QString tableCreateFailure() {
    return CliMessages::tr("Ошибка создания таблицы.");
}

} // namespace talver::cli
