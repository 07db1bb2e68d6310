// The options dialog on a real frame: OK and Cancel through the real settings file, the title
// following the company name, the input rules, the telephone check, the Zeroes warning, the
// printer setup, the printer members at start, and the three reference grids.
#include "core/settings.h"
#include "document/referencegrid.h"
#include "document/referencemodel.h"
#include "document/reportgrid.h"
#include "forms/frame_support.h"
#include "forms/report_frame_fixture.h"
#include "options/optionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace talver;
using namespace talver::test;

namespace {

// The message box test compares this text exactly, so the \r\n pairs and the closing full stop are
// part of the expected value.
const QString kNoPrinter = QStringLiteral("Не удается обнаружить принтер по-умолчанию.\r\n"
                                          "Возможно, он подключен, но не настроен в системе.\r\n"
                                          "До решения этой проблемы распечатка формы недоступна.");

// Sends one key press per character, with key code 0, so the field's input rule can judge the
// typed character alone and refuse it without stopping the rest. sendEvent delivers at once and
// needs no focus, and it does not take ownership, so the event may live on the stack. The text is
// added to what the field already holds; clear the field first when that matters.
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Runs the field's check on leaving by delivering a FocusOut directly. The real focus does not
// move, so this also works on a dialog that was never shown.
void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Drives the frame's own options dialog from inside its runner callback, so the tests need no
// modal loop. Expectations in the callbacks are EXPECT, not ASSERT, because gtest's ASSERT macros
// return void and cannot stand in a function that returns int.
class OptionsTest : public ReportFrameTest {
protected:
    // Opens the dialog on `page` and works it with `work`, which returns how it closes.
    int showOptions(int page, const std::function<int(OptionsDialog&)>& work) {
        // The dialog is obtained from the frame, so frame.reset() invalidates pointers to it. The
        // runner stays assigned after the call, and the callbacks capture locals by reference, so
        // each opening must set its own.
        OptionsDialog* p = frame->optionsDialog();
        p->runner = work;
        return p->ShowOptions(page);
    }
    // OK can be refused, as a nine-digit tax number is, so the dialog's real result is returned
    // instead of a fixed Accepted. Being static with the runner's signature, it can also be passed
    // as the whole callback when a test only presses OK.
    static int ok(OptionsDialog& p) {
        p.btnOkClick();
        return p.result();
    }
};

} // namespace

TEST_F(OptionsTest, OkStoresTheRequisitesAndTheCaptionFollowsTheName) {
    makeFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("<без названия> - Тальвер[*]"));
    QStringList captionsWhileTyping;
    const int result = showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
        // With no report open in this test, the code and type fields must be locked while the
        // company name stays editable.
        EXPECT_FALSE(p.edtKod->isEnabled());
        EXPECT_FALSE(p.cbTyp->isEnabled());
        p.edtName->setText(QStringLiteral("ТОВ \"Тест, Лан\""));
        // Taken before OK, this shows that the caption follows the edit itself and not the storing
        // of it.
        captionsWhileTyping << frame->windowTitle();
        p.edtNameDir->setText(QStringLiteral("Бондар О. О."));
        p.edtRR->setText(QStringLiteral("26"));
        p.cbSit->setChecked(true);
        p.rbFourDigits->setChecked(true);
        return ok(p);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(captionsWhileTyping, QStringList{QStringLiteral("ТОВ \"Тест, Лан\" - Тальвер[*]")});
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ТОВ \"Тест, Лан\" - Тальвер[*]"));
    EXPECT_EQ(frame->requisites().NameDir, QStringLiteral("Бондар О. О."));
    EXPECT_TRUE(frame->requisites().Sit);
    EXPECT_FALSE(frame->requisites().TwoDigits);
    EXPECT_EQ(readString(ini(), "Properties", "NameDir"), QStringLiteral("Бондар О. О."));
    EXPECT_EQ(readString(ini(), "Properties", "rr"), QStringLiteral("26"));
    // The last argument is the value returned for an absent key. It is the opposite of the
    // expected one here and for TwoDigits below, so a key that was never written fails the test.
    EXPECT_TRUE(readBool(ini(), "Turning", "Sit", false));
    EXPECT_FALSE(readBool(ini(), "Printer", "TwoDigits", true));
    EXPECT_TRUE(user.messages.isEmpty());

    // A new start reads them back.
    frame.reset();
    // The settings file outlives the frame, so building a second frame amounts to a program
    // restart.
    makeFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ТОВ \"Тест, Лан\" - Тальвер[*]"));
    EXPECT_EQ(frame->requisites().NameDir, QStringLiteral("Бондар О. О."));
}

// Every control of the options pages with a value of its own: OK writes each to its key, and a
// new start shows each again. Two rounds give every switch both values and a pattern of its own.
TEST_F(OptionsTest, EveryControlRoundTripsThroughItsKey) {
    // The controls are found by object name, so the names here must match those in the dialog. The
    // values must also pass the dialog's own checks: a tax number that is not ten digits, for
    // instance, would make OK refuse and nothing below would match.
    const struct {
        const char* control;
        const char* text;
        const char* key; // of "Properties"
    } texts[] = {
        {"edtNameNal", "ДПІ у Вигаданому районі", "NameNal"},
        {"edtKodNal", "87654321", "KodNal"},
        {"edtRR", "26", "rr"},
        {"edtCC", "14", "cc"},
        {"edtName", "ТОВ \"Вигадка\"", "Name"},
        {"edtNameDir", "Бондар О. О.", "NameDir"},
        {"edtTinDir", "1111111118", "TinDir"},
        {"edtTelDir", "2345671", "TelDir"},
        {"edtNameBux", "Коваль П. П.", "NameBux"},
        {"edtTinBux", "2222222227", "TinBux"},
        {"edtTelBux", "3456712", "TelBux"},
        {"edtStat", "12", "Stat"},
        {"edtSovm", "3", "Sovm"},
    };
    // The four rows hold the patterns off-off, off-on, on-off and on-on. Since no two are alike,
    // two switches wired to each other's keys would differ from the table in at least one round. A
    // new switch has to keep its pattern distinct, which takes a third round.
    const struct {
        const char* control; // for TwoDigits false its opposite is checked
        const char* section;
        const char* key;
        bool round[2];
    } switches[] = {
        {"cbBak", "Turning", "Backup", {false, false}},
        {"cbSit", "Turning", "Sit", {false, true}},
        {"rbTwoDigits", "Printer", "TwoDigits", {true, false}},
        {"cbAutoUnselect", "Turning", "AutoUnselect", {true, true}},
    };
    // QAbstractButton is the common base of check boxes and radio buttons, so one look-up serves
    // both kinds.
    auto button = [](OptionsDialog& p, const char* name) {
        return p.findChild<QAbstractButton*>(QLatin1String(name));
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Only the frame is renewed between rounds. The settings file keeps the first round's
        // values, so the second round also proves that stored values are overwritten.
        frame.reset();
        makeFrame();
        showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
            for (const auto& t : texts) {
                auto* edit = p.findChild<QLineEdit*>(QLatin1String(t.control));
                EXPECT_TRUE(edit) << t.control;
                if (edit) edit->setText(QString::fromUtf8(t.text));
            }
            // Round 0 picks index 1, stored as "9"; round 1 picks index 0, stored as "8".
            p.cbZeroes->setCurrentIndex(1 - round);
            for (const auto& b : switches) {
                const bool on = b.round[round];
                QAbstractButton* box = button(p, b.control);
                EXPECT_TRUE(box) << b.control;
                // Qt ignores setChecked(false) on the checked button of an exclusive radio group,
                // so TwoDigits is switched off by checking its opposite.
                if (box == p.rbTwoDigits && !on)
                    p.rbFourDigits->setChecked(true);
                else if (box)
                    box->setChecked(on);
            }
            return ok(p);
        });
        for (const auto& t : texts)
            EXPECT_EQ(readString(ini(), "Properties", t.key), QString::fromUtf8(t.text)) << t.key;
        EXPECT_EQ(readString(ini(), "Properties", "Zeroes"), round == 0 ? "9" : "8");
        // The fallback is the negation of the expected value, so a missing key cannot pass for a
        // stored one.
        for (const auto& b : switches)
            EXPECT_EQ(readBool(ini(), b.section, b.key, !b.round[round]), b.round[round]) << b.key;

        // A new start shows them all.
        frame.reset();
        makeFrame();
        showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
            for (const auto& t : texts) {
                auto* edit = p.findChild<QLineEdit*>(QLatin1String(t.control));
                // The pointer is tested first, so a control that is not found fails the
                // expectation instead of crashing the test.
                EXPECT_TRUE(edit && edit->text() == QString::fromUtf8(t.text)) << t.control;
            }
            EXPECT_EQ(p.cbZeroes->currentIndex(), 1 - round);
            for (const auto& b : switches) {
                QAbstractButton* box = button(p, b.control);
                EXPECT_TRUE(box && box->isChecked() == b.round[round]) << b.control;
            }
            // Exactly one of the two radio buttons may be checked after loading, whichever value
            // was stored.
            EXPECT_EQ(p.rbFourDigits->isChecked(), !p.rbTwoDigits->isChecked());
            p.reject();
            return p.result();
        });
    }
}

TEST_F(OptionsTest, CancelBringsBackTheStoredValues) {
    // Written before makeFrame, because the frame reads its requisites from the file when it is
    // built.
    writeValue(ini(), "Properties", "NameDir", QStringLiteral("Стара Назва"));
    writeValue(ini(), "Properties", "Name", QStringLiteral("Ромашка-Тест"));
    makeFrame();
    showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
        p.edtNameDir->setText(QStringLiteral("Нова"));
        p.edtName->setText(QStringLiteral("Інша"));
        // The caption already previews the unsaved name here; the checks after the dialog closes
        // show that Cancel has to undo this as well as the fields.
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Інша - Тальвер[*]"));
        p.reject();
        return p.result();
    });
    EXPECT_EQ(frame->requisites().NameDir, QStringLiteral("Стара Назва"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Ромашка-Тест - Тальвер[*]"));
    EXPECT_EQ(readString(ini(), "Properties", "NameDir"), QStringLiteral("Стара Назва"));
    QString shown;
    // The frame was not rebuilt, so this opens the dialog again after its field was left holding
    // the cancelled text. The field must have been refilled with the stored value.
    showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
        shown = p.edtNameDir->text();
        p.reject();
        return p.result();
    });
    EXPECT_EQ(shown, QStringLiteral("Стара Назва"));
}

TEST_F(OptionsTest, InputRulesAndTheTelephoneCheck) {
    makeFrame();
    showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
        // Letters are dropped one by one, Latin and Cyrillic alike, and the digits around them
        // stay: 1, 2 and 3 give "123".
        typeText(p.edtTinDir, QStringLiteral("12ab3Я"));
        EXPECT_EQ(p.edtTinDir->text(), QStringLiteral("123"));
        // setText does not emit textEdited, so the signal is raised by hand. The field is empty at
        // this point, which means the handler must work from the text carried by the signal: "4a5"
        // becomes "45".
        emit p.edtTinBux->textEdited(QStringLiteral("4a5")); // as a paste edits it
        EXPECT_EQ(p.edtTinBux->text(), QStringLiteral("45"));
        // Only the first comma is accepted. The second is refused but the 3 after it still goes
        // in, giving "12,53".
        typeText(p.edtStat, QStringLiteral("12,5,3"));
        EXPECT_EQ(p.edtStat->text(), QStringLiteral("12,53"));
        // A typed dot is turned into the decimal comma and not refused.
        typeText(p.edtSovm, QStringLiteral("4.5"));
        EXPECT_EQ(p.edtSovm->text(), QStringLiteral("4,5"));
        // Both ends of the accepted range: 0 and 2147483648 are emptied on leaving, while
        // 2147483647, the largest signed 32-bit value, is kept. Typing alone does not trigger
        // this; the range is checked when the focus goes.
        const struct {
            const char* typed;
            const char* kept;
        } phones[] = {{"0", ""}, {"2147483648", ""}, {"2147483647", "2147483647"}};
        for (const auto& c : phones) {
            p.edtTelBux->clear();
            typeText(p.edtTelBux, QString::fromLatin1(c.typed));
            leave(p.edtTelBux);
            EXPECT_EQ(p.edtTelBux->text(), QString::fromLatin1(c.kept)) << c.typed;
        }
        // setText goes past the key filter, so this shows that the check on leaving judges the
        // field's content however it got there.
        p.edtTelDir->setText(QStringLiteral("0"));
        leave(p.edtTelDir);
        EXPECT_TRUE(p.edtTelDir->text().isEmpty());
        p.reject();
        return p.result();
    });
}

// The director's and the chief accountant's tax numbers are ten digits: another length is refused
// on leaving the field and at OK, with the focus back in the field.
TEST_F(OptionsTest, TaxNumbersOfPeopleAreTenDigits) {
    makeFrame();
    // Kept for the comparison at the end: neither the refused OK presses nor the final Cancel may
    // change the stored number.
    const QString stored =
        readString(ini(), QStringLiteral("Properties"), QStringLiteral("TinDir"));
    showOptions(0, [this](OptionsDialog& p) -> int {
        // The runner does not show the dialog by itself, and the visibility and focus expectations
        // below need it on screen.
        p.show();
        for (QLineEdit* tin : {p.edtTinDir, p.edtTinBux}) {
            SCOPED_TRACE(tin->objectName().toStdString());
            for (const char* text : {"123456789", "12"}) {
                user.clear();
                tin->setText(QString::fromLatin1(text));
                leave(tin);
                // Lets posted events run before the messages are counted and the focus is read, so
                // a second message arriving late would be noticed too.
                QApplication::processEvents();
                EXPECT_EQ(user.messages.size(), 1) << text;
                // EXPECT does not stop the test, so this keeps messages[0] from being read out of
                // an empty list.
                if (user.messages.size() != 1) continue;
                EXPECT_EQ(user.messages[0].text,
                          QStringLiteral("'%1' - недопустимое числовое значение")
                              .arg(QString::fromLatin1(text)));
                EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
                EXPECT_EQ(p.focusWidget(), tin) << text;
            }
            // OK refuses it too and leaves the dialog open.
            user.clear();
            // The field is not left this time, so the one message expected below comes from OK's
            // own check.
            tin->setText(QStringLiteral("12345"));
            p.btnOkClick();
            EXPECT_EQ(user.messages.size(), 1);
            EXPECT_TRUE(p.isVisible());
            // An empty field passes as well as ten digits: the number may be omitted, but not
            // given in part.
            for (const char* good : {"1234567890", ""}) {
                user.clear();
                tin->setText(QString::fromLatin1(good));
                leave(tin);
                QApplication::processEvents();
                EXPECT_TRUE(user.messages.isEmpty()) << good;
            }
        }
        p.reject();
        return p.result();
    });
    EXPECT_EQ(readString(ini(), QStringLiteral("Properties"), QStringLiteral("TinDir")), stored);
}

TEST_F(OptionsTest, ZeroesWarningAtEveryOkUntilRestart) {
    makeFrame();
    const QString warning = QStringLiteral("Изменение количества знаков в коде ЕГРПОУ вступит в "
                                           "силу\rтолько после перезапуска программы.");
    showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
        EXPECT_EQ(p.cbZeroes->currentIndex(), 0);
        p.cbZeroes->setCurrentIndex(1);
        return ok(p);
    });
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Предупреждение"));
    EXPECT_EQ(user.messages[0].text, warning);
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(readString(ini(), "Properties", "Zeroes"), QStringLiteral("9"));
    // Nothing is changed this time, yet the count goes from 1 to 2. The warning therefore depends
    // on the stored 9 differing from the number in force since start, not on an edit in this
    // opening.
    showOptions(OptionsDialog::PageGeneral, ok);
    EXPECT_EQ(user.messages.size(), 2);
    // After a restart 9 is in force: no warning.
    frame.reset();
    makeFrame();
    user.messages.clear();
    showOptions(OptionsDialog::PageGeneral, ok);
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(OptionsTest, LanguageChoiceIsStoredAndTakesEffectAtTheNextStart) {
    makeFrame(); // the tests run in Russian
    const QString notice =
        QStringLiteral("Язык интерфейса сменится при следующем запуске программы.");
    // One choice: the list entry, the key expected in the file, and whether the notice about the
    // next start must appear.
    struct Step {
        const char* item;
        const char* stored;
        bool notice;
    };
    // The order matters, as each step starts from the previous one's stored choice. The first pick
    // of Ukrainian gives the notice; picking it again after a restart does not. Going from "uk" to
    // "ru" changes the file but stays silent, because the interface already runs in Russian. The
    // system choice is stored as an empty string.
    for (const Step& s : {Step{"Українська", "uk", true}, Step{"Українська", "uk", false},
                          Step{"Русский", "ru", false}, Step{"Как в системе", "", false}}) {
        SCOPED_TRACE(s.item);
        user.messages.clear();
        showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
            // findText returns -1 for an entry that is not there, and setting that index would
            // clear the selection, so the index is checked first.
            const int item = p.cbLanguage->findText(QString::fromUtf8(s.item));
            EXPECT_GE(item, 0);
            p.cbLanguage->setCurrentIndex(item);
            return ok(p);
        });
        EXPECT_EQ(readString(ini(), "Turning", "Language"), QString::fromUtf8(s.stored));
        ASSERT_EQ(user.messages.size(), s.notice ? 1 : 0);
        if (s.notice) {
            EXPECT_EQ(user.messages[0].text, notice);
        }
        frame.reset();
        makeFrame();
        EXPECT_EQ(frame->requisites().InterfaceLanguage,
                  languageOfKey(QString::fromUtf8(s.stored)));
    }
    // Cancel keeps the stored choice.
    showOptions(OptionsDialog::PageGeneral, [&](OptionsDialog& p) {
        p.cbLanguage->setCurrentIndex(p.cbLanguage->findText(QStringLiteral("Українська")));
        // The callback returns Rejected without pressing OK or calling reject(), so the changed
        // selection must not be stored on its own.
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(readString(ini(), "Turning", "Language"), QString());
}

TEST_F(OptionsTest, PrinterSetupWithoutAPrinterShowsTheMessage) {
    makeFrame();
    showOptions(OptionsDialog::PageMore, [&](OptionsDialog& p) {
        p.btnAdjustPrinter->click();
        p.reject();
        return p.result();
    });
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Тальвер"));
    EXPECT_EQ(user.messages[0].text, kNoPrinter);
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Information);
    // Getting the fallback -7 back proves that no printer index was written.
    EXPECT_EQ(readInt(ini(), "Printer", "Index", -7), -7);
}

TEST_F(OptionsTest, PrinterSetupWritesTheChoiceAtOnceAndStartAppliesIt) {
    user.printers = {QStringLiteral("Офіс"), QStringLiteral("Бухгалтерія")};
    user.defaultPrinterIndex = 0;
    writeValue(ini(), "Printer", "Index", 7); // no such printer: the current one stays
    makeFrame();
    EXPECT_EQ(frame->requisites().Index, 0);
    EXPECT_FALSE(frame->requisites().landscape());

    // The answers are used in order, one for each click. The choice below is the same for both, so
    // only the answer decides whether it is written.
    user.printerAnswers = {PrinterSetupResult::Cancelled, PrinterSetupResult::Ok};
    user.printerChoice.index = 1;
    user.printerChoice.landscape = true;
    showOptions(OptionsDialog::PageMore, [&](OptionsDialog& p) {
        p.btnAdjustPrinter->click(); // cancelled: nothing written
        // Still 7: falling back to printer 0 at start did not correct the file, and the cancelled
        // setup left it alone.
        EXPECT_EQ(readInt(ini(), "Printer", "Index", -1), 7);
        p.btnAdjustPrinter->click();
        p.reject(); // the printer choice is stored already
        return p.result();
    });
    ASSERT_EQ(user.printerRequests.size(), 2);
    // The setup is offered the printer in force, 0, and not the unusable 7 from the file.
    EXPECT_EQ(user.printerRequests[0].index, 0);
    EXPECT_EQ(readInt(ini(), "Printer", "Index", -1), 1);
    // Landscape is stored as 1 under Orientation.
    EXPECT_EQ(readInt(ini(), "Printer", "Orientation", -1), 1);
    EXPECT_EQ(frame->requisites().Index, 1);
    EXPECT_TRUE(frame->requisites().landscape());
    EXPECT_TRUE(user.messages.isEmpty());

    frame.reset();
    makeFrame();
    EXPECT_EQ(frame->requisites().Index, 1);
    EXPECT_TRUE(frame->requisites().landscape());
}

// A refused cell value leaves the focus in the grid, and Enter in a grid never presses OK: the
// row typed next is not lost to a closed dialog.
TEST_F(OptionsTest, EnterInAGridAfterARefusedValueStaysInTheGrid) {
    makeFrame();
    // Copied out inside the callback because the reject() that ends it hides the dialog.
    bool visibleAtEnd = false;
    const int result = showOptions(OptionsDialog::PageIncome, [&](OptionsDialog& p) -> int {
        p.show();
        QApplication::processEvents();
        p.grdOzn->setFocus();
        p.miInsert->trigger();
        ReferenceModel* m = p.mdlOzn;
        // A cell of the freshly inserted row is made current and opened explicitly, so indexWidget
        // can return its live editor for the keys below.
        p.grdOzn->setCurrentIndex(m->index(m->newRow(), 0));
        p.grdOzn->edit(p.grdOzn->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(p.grdOzn->indexWidget(p.grdOzn->currentIndex()));
        EXPECT_NE(editor, nullptr);
        if (editor) {
            editor->setFocus();
            typeText(editor, QStringLiteral("ab"));
            keyClick(editor, Qt::Key_Return);
        }
        // Events posted by the Return key have to run first; only then are the refusal message and
        // the returned focus in place.
        QApplication::processEvents();
        EXPECT_EQ(user.messages.size(), 1); // the refusal
        EXPECT_EQ(p.focusWidget(), p.grdOzn);
        // Enter now, on the grid or on its cell, is the grid's.
        keyClick(p.grdOzn, Qt::Key_Return);
        // Return and the keypad's Enter are separate key codes, and QDialog lets either press the
        // default button, so both are tried.
        keyClick(p.grdOzn, Qt::Key_Enter);
        QApplication::processEvents();
        visibleAtEnd = p.isVisible();
        EXPECT_NE(p.result(), QDialog::Accepted);
        p.reject();
        return p.result();
    });
    EXPECT_TRUE(visibleAtEnd);
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(OptionsTest, GridEditsStayAfterCancelAndDeletedRowsArePackedOnClose) {
    makeFrame();
    showOptions(OptionsDialog::PageIncome, [&](OptionsDialog& p) {
        p.miInsert->trigger();
        ReferenceModel* m = p.mdlOzn;
        EXPECT_TRUE(m->setData(m->index(0, 0), QStringLiteral("1")));
        p.miInsert->trigger();
        EXPECT_TRUE(m->setData(m->index(1, 0), QStringLiteral("2")));
        EXPECT_TRUE(m->setData(m->index(1, 1), QStringLiteral("Премія")));
        // A refused value makes setData return false and shows one message. The row keeps its code
        // 2, which the table check at the end relies on.
        EXPECT_FALSE(m->setData(m->index(1, 0), QStringLiteral("1x")));
        EXPECT_EQ(user.messages.size(), 1); // the refusal
        // Deletes the first of two rows, so the second moves up to row 0 and its name is read
        // there.
        p.grdOzn->setCurrentIndex(m->index(0, 0));
        p.miDelete->trigger(); // no question on this page
        EXPECT_EQ(m->rowCount(), 1);
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Премія"));
        p.reject();
        return p.result();
    });
    EXPECT_EQ(user.messages.size(), 1);
    dbf::Table& ozn = frame->referenceTables().tblOzn;
    // Deleted records are not being hidden, so the count of 1 below shows that the deleted row was
    // really removed when the dialog closed, although it was closed with Cancel.
    EXPECT_FALSE(ozn.hideDeleted());
    ASSERT_EQ(ozn.recordCount(), 1u);
    // Records are numbered from 1, unlike model rows. The survivor is the row that held code 2.
    ozn.go(1);
    EXPECT_EQ(ozn.getInt("OZN_DOX"), 2);
}

TEST_F(OptionsTest, StaffGridDeletionAsksForMarkedRowsAndLookUpSeesChanges) {
    makeFrame();
    // Opened before the dialog, so the look-up at the end is tested on a window that existed when
    // the staff table changed.
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    showOptions(OptionsDialog::PageStaff, [&](OptionsDialog& p) {
        EXPECT_EQ(p.pcMain->currentIndex(), OptionsDialog::PageStaff);
        ReferenceModel* m = p.mdlSpr;
        EXPECT_EQ(m->rowCount(), 2);
        // Date cells use the report grid's date picker; the benefit code its list.
        QWidget* parent = p.grdSpr->viewport();
        QStyleOptionViewItem option;
        // The editors are created directly from the delegate, with no view to dispose of them, so
        // the unique_ptr owns each one.
        std::unique_ptr<QWidget> date(
            p.grdSpr->itemDelegate()->createEditor(parent, option, m->index(0, 3)));
        EXPECT_NE(qobject_cast<DatePicker*>(date.get()), nullptr);
        std::unique_ptr<QWidget> benefit(
            p.grdSpr->itemDelegate()->createEditor(parent, option, m->index(0, 5)));
        EXPECT_EQ(benefit->objectName(), QStringLiteral("cbLgt"));

        p.miInsert->trigger();
        EXPECT_TRUE(m->setData(m->index(2, 0), QStringLiteral("3030303030")));
        EXPECT_TRUE(m->setData(m->index(2, 2), QStringLiteral("Лисенко Ганна")));
        // Marks belong to records, not rows, hence the conversion through recordOfRow.
        for (int r = 0; r < 3; ++r) m->setMarked(m->recordOfRow(r), true);
        // With three rows marked, the question names all three, and the answer No must leave every
        // row in place.
        user.answers = {MsgResult::No};
        p.miDelete->trigger();
        EXPECT_EQ(user.messages.last().text, QStringLiteral("Удалить 3 отмеченные записи?"));
        EXPECT_EQ(m->rowCount(), 3);
        // With no marks left, the next deletion applies to the current row instead.
        m->clearMarks();
        p.grdSpr->setCurrentIndex(m->index(0, 0)); // 1010101010
        p.miDelete->trigger();
        return ok(p);
    });
    // Two at the start, one inserted and one deleted, which leaves two.
    EXPECT_EQ(frame->referenceTables().tblSpr.recordCount(), 2u);
    // The report window's look-up sees the new person and no longer the deleted one.
    w->appendRow();
    type(w, w->model()->newRow(), "TIN", QStringLiteral("3030303030"));
    w->appendRow();
    type(w, w->model()->newRow(), "TIN", QStringLiteral("1010101010"));
    // The name is filled in from the typed tax number. The deleted person's number is still
    // accepted in the cell but finds no name, so the second entry is empty.
    EXPECT_EQ(column(w, "FULLNAME"), (QStringList{QStringLiteral("Лисенко Ганна"), QString()}));
}

TEST_F(OptionsTest, AutoUnselectReachesEveryOpenWindow) {
    makeFrame();
    DocumentWindow* a = newReport();
    DocumentWindow* b = newReport();
    ASSERT_TRUE(a && b);
    showOptions(OptionsDialog::PageMore, [&](OptionsDialog& p) {
        p.cbAutoUnselect->setChecked(true);
        return ok(p);
    });
    // The setting is read through each window's frame(), the way a window reaches it, and both
    // windows were open before the change.
    EXPECT_TRUE(a->frame().requisites().AutoUnselect);
    EXPECT_TRUE(b->frame().requisites().AutoUnselect);
    EXPECT_TRUE(readBool(ini(), "Turning", "AutoUnselect", false));
}

TEST_F(OptionsTest, MenuItemAndToolbarButtonOpenTheGeneralPage) {
    makeFrame();
    // The page starts at -1, which no opening can report, so a command that never ran the dialog
    // fails the check.
    int page = -1, runs = 0;
    // The runner is set directly because showOptions would choose the page itself, and that choice
    // is what the two commands are tested for.
    frame->optionsDialog()->runner = [&](OptionsDialog& p) {
        ++runs;
        page = p.pcMain->currentIndex();
        p.reject();
        return p.result();
    };
    // Leaves the dialog on another page first. Otherwise the check could pass merely because the
    // general page was already current.
    frame->optionsDialog()->pcMain->setCurrentIndex(OptionsDialog::PageBenefit);
    EXPECT_TRUE(frame->runMenuCommand(QStringLiteral("mnViewOptions")));
    EXPECT_EQ(page, OptionsDialog::PageGeneral);
    mouseClick(frame->toolButton(QStringLiteral("btViewOptions")));
    EXPECT_EQ(runs, 2);
}
