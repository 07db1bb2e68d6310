// The commands of talver-cli, callable from tests without a process.
#pragma once

#include <QStringList>
#include <cstdio>

namespace talver::cli {

// `talver-cli print FILE -o OUT [--landscape] [--force]` once its arguments are read.
// `type`: the document type's word (empty: the default one).
using PrintCommand = int (*)(const QString& file, const QString& output, bool landscape,
                             const QString& type, bool force, FILE* err);

// Exit status: 0 success, 1 findings (check), 2 failure with a message on `err`. Without
// `printCommand`, print is an unknown command (it needs QtGui, which talver-print brings).
// A file named "-" is standard input (`in`, stdin when null), an output "-o -" standard output:
// the command then prints its other text on `err`.
int run(const QStringList& args, FILE* out, FILE* err, PrintCommand printCommand = nullptr,
        FILE* in = nullptr);

} // namespace talver::cli
