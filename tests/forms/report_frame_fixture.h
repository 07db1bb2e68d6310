// A real frame over a fresh program folder with a small staff list, and report files written
// with the engine: the common ground of the file and save tests.
#pragma once

#include "app/mainwindow.h"
#include "core/folders.h"
#include "dbf/table.h"
#include "document/documentwindow.h"
#include "storage/codec.h"
#include "storage/convert.h"
#include "storage/layouts.h"
#include "support/scripted_interaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace talver::test {

struct StaffRow {
    const char* tin;
    const char* tabn;
    const char* surname;
};

// Made-up people.
inline const std::vector<StaffRow>& staffRows() {
    static const std::vector<StaffRow> rows = {
        {"1010101010", "17", "Коваленко Марія"},
        {"2020202020", "203", "Шевчук Андрій"},
    };
    return rows;
}

struct ReportRow {
    int np = 0;
    const char* tin = "";
    double paid = 0; // S_DOX
    double tax = 0;  // S_TAXP
    int period = 1;
    int oznaka = 0;
    bool deleted = false;
};

inline void writeStaff(const QString& path, const std::vector<StaffRow>& rows = staffRows()) {
    ASSERT_TRUE(CreateTableFromLayout(path, StaffLayout()));
    dbf::Table t;
    t.open(path.toStdString());
    for (const StaffRow& r : rows) {
        t.append();
        t.setString("TIN", r.tin);
        t.setString("TABN", r.tabn);
        t.setString("SURN", toDbf(QString::fromUtf8(r.surname)));
        t.post();
    }
}

// A report file; in the old layout the paid sums go to S_DOX and S_TAX.
inline void writeReport(const QString& path, const std::vector<ReportRow>& rows,
                        const TableLayout& layout = ReportLayout()) {
    ASSERT_TRUE(CreateTableFromLayout(path, layout)) << path.toStdString();
    const bool old = &layout == &OldReportLayout();
    dbf::Table t;
    t.open(path.toStdString());
    for (const ReportRow& r : rows) {
        t.append();
        t.setInt("NP", r.np);
        t.setInt("PERIOD", r.period);
        t.setInt("RIK", 2024);
        t.setString("KOD", "5555555555");
        t.setInt("TYP", 1);
        t.setString("TIN", r.tin);
        t.setDouble("S_DOX", r.paid);
        t.setDouble(old ? "S_TAX" : "S_TAXP", r.tax);
        t.setInt("OZN_DOX", 1);
        t.setDate("D_PRIYN", {2020, 3, 15});
        t.setInt("OZN_PILG", 2);
        t.setInt("OZNAKA", r.oznaka);
        t.post();
        if (r.deleted) t.deleteRecord();
    }
}

inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A user answering from a script; `onMessage` runs as each box comes up.
class ProbingUser : public ScriptedInteraction {
public:
    std::function<void(const QString& text)> onMessage;
    MsgResult message(const QString& caption, const QString& text, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok, bool stayOnTop = false) override {
        if (onMessage) onMessage(text);
        return ScriptedInteraction::message(caption, text, icon, buttons, stayOnTop);
    }
};

// Answers the conversion question without the dialog.
class ScriptedChoice : public ConvertChoice {
public:
    ScriptedChoice(bool accept, bool paid, bool accrued)
        : accept_(accept), paid_(paid), accrued_(accrued) {}
    bool ask(bool& paid, bool& accrued) override {
        ++asked;
        if (!accept_) return false;
        paid = paid_;
        accrued = accrued_;
        return true;
    }
    int asked = 0;

private:
    bool accept_, paid_, accrued_;
};

class ReportFrameTest : public ::testing::Test {
protected:
    void SetUp() override { newHome(); }
    void TearDown() override {
        frame.reset();
        home.reset();
    }

    // A fresh program folder with the staff list (so start-up asks nothing) and DATA; in
    // `parent` when given.
    void newHome(bool withStaff = true, const QString& parent = QString()) {
        frame.reset();
        home.reset(); // the old one gives TALVER_HOME back before the new one takes it
        home = std::make_unique<TempHome>(parent);
        ASSERT_TRUE(home->isValid());
        ASSERT_TRUE(QDir().mkpath(home->filePath(QStringLiteral("DATA"))));
        if (withStaff) writeStaff(home->filePath(QStringLiteral("spr.dbf")));
    }

    MainWindow& makeFrame() {
        frame = std::make_unique<MainWindow>(&user);
        frame->show();
        QApplication::processEvents();
        return *frame;
    }

    QString ini() const { return home->filePath(QStringLiteral("talver.ini")); }
    QString data(const QString& name = {}) const {
        return home->filePath(QStringLiteral("DATA/")) + name;
    }
    QString temp() const { return home->filePath(QStringLiteral("TEMP/")); }

    // Through the Open command, as the user picks the file.
    DocumentWindow* openReport(const QString& path) {
        const qsizetype before = frame->documents().size();
        user.files << path;
        frame->mnFileOpenClick();
        settle();
        return frame->documents().size() > before ? frame->activeDocument() : nullptr;
    }

    DocumentWindow* newReport() {
        const qsizetype before = frame->documents().size();
        frame->mnFileNewClick();
        settle();
        return frame->documents().size() > before ? frame->activeDocument() : nullptr;
    }

    // A value typed into the grid and the row left: the edit is posted.
    static void type(DocumentWindow* w, int row, const char* field, const QString& value) {
        ReportModel* m = w->model();
        const int column = m->columnOfField(QLatin1String(field));
        ASSERT_GE(column, 0) << field;
        ASSERT_TRUE(m->setData(m->index(row, column), value)) << field;
        ASSERT_TRUE(w->postPendingEdit());
    }

    // Records put straight into a window's working copy, then shown.
    static void appendRows(DocumentWindow* w, const std::vector<ReportRow>& rows) {
        for (const ReportRow& r : rows) {
            w->tblData.append();
            w->tblData.setInt("NP", r.np);
            w->tblData.setInt("PERIOD", r.period);
            w->tblData.setInt("RIK", 2024);
            w->tblData.setString("TIN", r.tin);
            w->tblData.setDouble("S_DOX", r.paid);
            w->tblData.setInt("OZNAKA", r.oznaka);
            w->tblData.post();
            if (r.deleted) w->tblData.deleteRecord();
        }
        w->model()->reload();
    }

    // Closed windows go at once, as they would when the event loop runs.
    static void settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The report's records as another reader sees them: a copy, so the window's lock is no
    // obstacle.
    struct FileRecords {
        QStringList fields;
        QList<QStringList> rows; // per record the trimmed values of `wanted`
        int deleted = 0;
    };
    FileRecords readRecords(const QString& path, const QStringList& wanted) {
        FileRecords out;
        const QString copy = home->filePath(QStringLiteral("peek.dbf"));
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) {
            ADD_FAILURE() << "cannot copy " << path.toStdString();
            return out;
        }
        dbf::Table t;
        t.open(copy.toStdString());
        for (int i = 0; i < t.fieldCount(); ++i)
            out.fields << QString::fromStdString(t.field(i).name);
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.isDeleted()) ++out.deleted;
            QStringList row;
            for (const QString& f : wanted) row << fromDbfTrimmed(t.getString(f.toStdString()));
            out.rows << row;
        }
        t.close();
        QFile::remove(copy);
        return out;
    }

    static QStringList column(DocumentWindow* w, const char* field) {
        QStringList values;
        const std::uint32_t keep = w->tblData.recNo();
        for (std::uint32_t r = 1; r <= w->tblData.recordCount(); ++r) {
            w->tblData.go(r);
            values << fromDbfTrimmed(w->tblData.getString(field));
        }
        if (keep) w->tblData.go(keep);
        return values;
    }

    std::unique_ptr<TempHome> home;
    ProbingUser user;
    std::unique_ptr<MainWindow> frame;
};

} // namespace talver::test
