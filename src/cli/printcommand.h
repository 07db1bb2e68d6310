// talver-cli print: a report rendered through the print templates into a PDF file.
#pragma once

#include <QString>
#include <cstdio>

namespace talver::cli {

// Needs a QGuiApplication (fonts). Exit status 0 written, 2 failure with a message on `err`.
// `type`: "zvitnyi", "novyi" or "utochniuiuchyi" (empty: "zvitnyi").
int printPdf(const QString& file, const QString& output, bool landscape, const QString& type,
             bool force, FILE* err);

} // namespace talver::cli
