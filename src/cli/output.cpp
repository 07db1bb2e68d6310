#include "cli/output.h"

#include <QByteArray>

namespace talver::cli {

void print(FILE* f, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

QString shownText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return shown.trimmed();
}

} // namespace talver::cli
