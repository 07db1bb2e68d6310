// Reading and writing the INI settings file. Each operation opens, uses and closes the file.
#pragma once

#include <QRect>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace talver {

// The settings file as a plain INI: a value is the raw rest of its line (one pair of enclosing
// double quotes is dropped), no lists, no escapes; written as UTF-8, read as UTF-8 or, when the
// file is not valid UTF-8, as Windows-1251. Every QSettings on the settings file uses it.
QSettings::Format SettingsFormat();
// The path to hand QSettings for the settings file: the file itself when it is a regular file or
// absent; otherwise (a FIFO, a device, a folder) a path that fails at once, so that the file is
// read as empty and never written, and opening it never blocks.
QString SettingsPath(const QString& file);
// No value read from the settings file is longer than this (a path, a caption).
constexpr qsizetype kMaxSettingsValue = 4096;

// Booleans are stored as 1 and 0; "true"/"false" written by hand are understood too.
bool readBool(const QString& file, const QString& section, const QString& key, bool fallback);
QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& fallback = {});
int readInt(const QString& file, const QString& section, const QString& key, int fallback);
// The same from a settings file already open, for reading many keys at once.
QString readString(const QSettings& ini, const QString& section, const QString& key,
                   const QString& fallback = QString());
int readInt(const QSettings& ini, const QString& section, const QString& key, int fallback);
bool readBool(const QSettings& ini, const QString& section, const QString& key, bool fallback);
void writeValue(const QString& file, const QString& section, const QString& key,
                const QVariant& value);
void writeBool(const QString& file, const QString& section, const QString& key, bool value);

// "Zeroes" of "Properties": the number of digits of a company code; 8 when not a number.
int readZeroes(const QString& file);
int zeroesFromText(const QString& text);

// The frame's placement keys of "MainWindow".
struct FramePlacement {
    static constexpr int kCentred = -3000; // "Top" value that means: centre on the screen
    int top = kCentred;
    int left = 0;
    int height = 458;
    int width = 652;
    bool maximized = false;
};
FramePlacement readFramePlacement(const QString& file, int designedHeight = 458,
                                  int designedWidth = 652);
void writeFramePlacement(const QString& file, const QRect& normalGeometry, bool maximized);

QString readWorkDir(const QString& file, const QString& fallback);
void writeWorkDir(const QString& file, const QString& folder);

// The company code is set by an administrator, never by the options dialog.
QString readCompanyCode(const QString& file);
// The code in force: the administrator's system-wide file's when it has one (the user's file
// cannot override it), else the user's.
QString companyCode(const QString& userFile, const QString& systemFile);
void writeCompanyCode(const QString& file, const QString& code);
// Empty when the code is acceptable (8 to 10 digits), else the reason.
QString validateCompanyCode(const QString& code);
// A code shorter than `zeroes` digits gets leading zeros; a 10-digit code is never padded, and
// no code stays no code.
QString padCompanyCode(const QString& code, int zeroes);
// What the start says when no company code is set (empty when one is).
QString companyCodeNotice(const QString& kod);
int companyType(const QString& kod); // 1 for a natural person (10 characters), else 0

} // namespace talver
