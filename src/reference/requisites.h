// The company's requisites and the program's options: the live copy of the settings file.
#pragma once

#include "core/folders.h"
#include "core/language.h"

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
    Language InterfaceLanguage = Language::System; // takes effect at the next start
    int Orientation = 0;                           // 0 portrait, anything else landscape
    int Index = -1;                                // printer number; -1: the current printer
    bool landscape() const { return Orientation != 0; }
};

// Reads every member that lives in the settings file (Kod and Typ are kept as they are:
// they are established at start-up). `currentPrinter` is Index's default.
void LoadRequisites(Requisites& r, const QString& settingsFile, int currentPrinter = -1);
// Reads back, with their defaults, the members the options dialog edits (its Cancel).
void ReadEditedRequisites(Requisites& r, const QString& settingsFile);
// Writes the members the options dialog edits (its OK), and nothing else.
void SaveRequisites(const Requisites& r, const QString& settingsFile);

// The printer members put into force at start: an Index that names no printer of the system
// leaves the current one selected. Orientation stays as read (landscape when not 0).
void ApplyPrinterMembers(Requisites& r, int printerCount, int currentPrinter);
// The printer setup's choice: [Printer] Orientation (1 landscape, 0 portrait) and Index.
void SavePrinterSetup(Requisites& r, const QString& settingsFile, int index, bool landscape);

// The application title: the name (or "<без названия>"), " - " and "Тальвер".
QString ProgramTitle(const QString& name);

// Kod padded as Zeroes says and Typ derived from it, from the administrator's key: the one of
// the system-wide settings when it has one, else the user's.
void EstablishCompany(Requisites& r, const QString& settingsFile,
                      const QString& systemFile = SystemSettingsFileName());

} // namespace talver
