// talver-cli import: records of a CSV file into a new or an existing report file.
#pragma once

#include <QStringList>
#include <cstdio>

namespace talver::cli {

// The arguments after "import". Exit status: 0 every row taken, 1 rows refused (nothing written
// unless --skip-bad), 2 failure.
int importCsv(const QStringList& args, FILE* out, FILE* err);

} // namespace talver::cli
