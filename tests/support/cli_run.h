// Runs a talver-cli command in this process and collects what it prints.
#pragma once

#include "cli/commands.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace talver::test {

struct CliOutput {
    int status = 0;
    QString out, err;
};

// Everything written to f, byte for byte; closes f.
inline QByteArray drainBytes(FILE* f) {
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, qsizetype(n));
    std::fclose(f);
    return bytes;
}

inline QString drainFile(FILE* f) {
    return QString::fromUtf8(drainBytes(f));
}

inline CliOutput runCli(const QStringList& args) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    CliOutput o;
    o.status = cli::run(args, out, err);
    o.out = drainFile(out);
    o.err = drainFile(err);
    return o;
}

} // namespace talver::test
