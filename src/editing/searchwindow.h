// The search window "Поиск": not modal, above the other windows, keeps its text between uses.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace dbf {
class Table;
}

namespace talver {

// What the search needs of the active document window.
class SearchTarget {
public:
    virtual ~SearchTarget() = default;
    virtual dbf::Table* searchTable() = 0;              // nullptr once the window is gone
    virtual QStringList searchFields() const = 0;       // the shown columns in display order
    virtual int searchColumn() const = 0;               // the current column's place, -1 none
    virtual bool beginSearch() = 0;                     // pending edit posted, display suspended
    virtual void endSearch(bool found, int column) = 0; // the found cell current, display back
};

} // namespace talver

class SearchWindow : public QDialog {
    Q_OBJECT
public:
    explicit SearchWindow(QWidget* parent = nullptr);

    // The active document window, or nullptr.
    std::function<std::unique_ptr<talver::SearchTarget>()> activeTarget;

    // "Найти...": shown, raised and prepared as on activation.
    void showSearch();
    // "Найти далее": shown; searched at once when the text is not empty.
    void findNext();
    // "Найти предыдущее": the same toward the start of the table.
    void findPrevious();
    void SearchNext();
    void SearchPrevious();
    void FormActivate(); // result emptied, the text selected, the input face shown
    bool searching() const { return running_; }

    QStackedWidget* faces = nullptr;
    QWidget *pnlInput = nullptr, *pnlBusy = nullptr;
    QLineEdit* edtText = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr, *btnStop = nullptr;
    QProgressBar* aniFind = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showFace(bool busy);
    void search(bool backward);
    bool running_ = false;
};
