// The report grid and its in-cell editors: marks painted from the window's list, keys and mouse
// reported to the window, one editor kind per field.
#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <optional>

class DocumentWindow;

// The report grid: marks painted from the window's list, keys and mouse reported to the window.
class ReportGrid : public QTableView {
    Q_OBJECT
public:
    explicit ReportGrid(DocumentWindow* owner);
    int rowHeight() const;
    // The value in an open in-cell editor goes to the model and the editor closes. False when
    // the field refused it: the editor comes back over its cell with the typed text selected.
    bool commitEditor();
    // The value in an open in-cell editor goes to the model; the editor stays open.
    bool storeEditorValue();
    // The delegate's part of a commit: a nested one (while a refusal's message is up) writes
    // nothing, a refused one brings the editor back.
    bool committing() const { return committing_; }
    bool keepsEditorText() const { return keepEditorText_; }
    void setCommitting(bool on) { committing_ = on; }
    void noteRefusal(const QModelIndex& cell, const QString& typed);

protected:
    bool event(QEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override; // keeps btnTop over the corner

private:
    struct Refusal {
        std::uint32_t record = 0; // 0: the new row
        QString field;
        QString typed;
    };
    void reopenRefused();
    DocumentWindow* owner_;
    bool committing_ = false;
    bool keepEditorText_ = false;
    std::optional<Refusal> refusal_;
    bool reopenQueued_ = false;
};

// The text editor: "." and "," typed become the decimal comma.
class CellEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A list whose items are rebuilt each time it drops down.
class DropList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> beforeDropDown;
    void showPopup() override;

protected:
    // Up and Down leave the cell, as in the text cells; Alt+Down drops the list down.
    void keyPressEvent(QKeyEvent* e) override;
};

// The date picker: empty dates allowed, two-digit years in the hundred years from 1990.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
    static QDate emptyDate() { return QDate(1000, 1, 1); }
    void setValue(const QDate& date); // invalid: empty
    QDate value() const;              // invalid when empty
    // The date, or the typed text when it makes no date (the grid refuses it with a message).
    QVariant typedValue() const;
    // Shows a refused text as typed, all of it selected, so that the next key replaces it.
    void showRefused(const QString& text);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    // Dates are typed as text ("15.03.2004", "1.3.04"), the first key replacing the cell's
    // date, not section by section.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showTyped();
    bool fresh_ = false; // nothing typed since the value was set
    QString typed_;      // the text typed over the date, while it is typed
};

// Shared by the grids' cell delegates: an editor shows a cell's value and gives back its own
// (a date, a list's trimmed text, a line's text).
void setEditorValue(QWidget* editor, const QVariant& value);
QVariant editorValue(QWidget* editor);
// Writes the editor's value into the cell; an untouched cell writes nothing (and starts no edit).
enum class EditorWrite { Unchanged, Written, Refused };
EditorWrite writeEditorValue(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index);
// An editable drop-down list of a grid: typed length and rows shown.
DropList* makeDropList(QWidget* parent, const QString& name, int maxLength, int rows);
// A coded list keeps only the code: the first characters of the chosen item, trimmed.
void keepOnlyCode(DropList* list);

// Places the field's in-cell editor over the current cell.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(DocumentWindow* owner);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // Enter and Tab confirm the cell and move on (the window decides where).
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    DocumentWindow* owner_;
};
