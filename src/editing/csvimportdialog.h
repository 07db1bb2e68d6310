// The preview of a CSV file before its import: the first rows, the column each field comes from
// (changeable), the year and quarter for a sheet without them, and every row that will be left
// out with its line and reason.
#pragma once

#include "editing/csvimport.h"

#include <QDialog>
#include <QVector>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

class CsvImportDialog : public QDialog {
    Q_OBJECT
public:
    // The rows tested with a match, a year and a quarter: what the import would take and refuse.
    using Tester =
        std::function<talver::CsvImportResult(const QStringList& fields, int year, int quarter)>;
    explicit CsvImportDialog(QWidget* parent = nullptr);

    // Accepted: `fields`, `year` and `quarter` hold the user's choice.
    int ShowPreview(const QString& fileName, const talver::CsvPreview& preview, int year,
                    int quarter, const Tester& tester);
    QStringList fields() const;
    int year() const;
    int quarter() const;
    const talver::CsvImportResult& tested() const { return tested_; }

    // How the dialog is shown: modally, unless a test answers through the controls.
    std::function<int(CsvImportDialog&)> runner;

    QLabel* lblFile = nullptr;
    QTableWidget* grdPreview = nullptr;
    QVector<QComboBox*> cbFields; // one per column of the file
    QSpinBox* edtYear = nullptr;
    QSpinBox* edtQuarter = nullptr;
    QLabel* lblSummary = nullptr;
    QListWidget* lstRefused = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void retest(); // after a change of the match, the year or the quarter

private:
    Tester tester_;
    talver::CsvImportResult tested_;
};
