// talver-cli check and fix: the program's check, correction and saving, without a window.
#pragma once

#include <QStringList>
#include <cstdio>

namespace talver::cli {

// With `json`, one JSON document on `out`: per file its findings, each with its rule, message
// and the records it concerns.
int check(const QStringList& files, FILE* out, FILE* err, bool json = false);
int fix(const QString& file, const QString& output, bool force, FILE* out, FILE* err);

} // namespace talver::cli
