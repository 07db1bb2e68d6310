// The company's requisites and the program's options: the live copy of the settings file.
#pragma once

#include <QString>

namespace talver {

struct Requisites {
    QString Name, Kod, NameNal, KodNal, rr, cc, NameDir, TinDir, TelDir, NameBux, TinBux, TelBux,
        Stat, Sovm;
    int Typ = 0;
    QString Zeroes = QStringLiteral("8");
    bool Backup = true;
    bool Sit = false;
    bool AutoUnselect = false;
    bool TwoDigits = true;
    int Orientation = 0; // 0 portrait, anything else landscape
    int Index = -1;      // printer number; -1: the current printer
    bool landscape() const { return Orientation != 0; }
};

// Reads every member that lives in the settings file (Kod and Typ are kept as they are:
// they are established at start-up). `currentPrinter` is Index's default.
void LoadRequisites(Requisites& r, const QString& settingsFile, int currentPrinter = -1);
// Writes the members the options dialog edits.
void SaveRequisites(const Requisites& r, const QString& settingsFile);

// The application title: the name (or "<без названия>"), " - " and "Тальвер".
QString ProgramTitle(const QString& name);

// Kod padded as Zeroes says and Typ derived from it, from the administrator's key.
void EstablishCompany(Requisites& r, const QString& settingsFile);

} // namespace talver
