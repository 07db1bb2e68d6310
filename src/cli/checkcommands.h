// talver-cli check and fix: the program's check, correction and saving, without a window.
#pragma once

#include <QStringList>
#include <cstdio>

namespace talver::cli {

int check(const QStringList& files, FILE* out, FILE* err);
int fix(const QString& file, const QString& output, bool force, FILE* out, FILE* err);

} // namespace talver::cli
