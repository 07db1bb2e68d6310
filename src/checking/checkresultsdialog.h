// The findings dialog of the check: one line per rule hit, the rule's hint as the line's tip, and
// "Автоисправление" when the correction can repair something.
#pragma once

#include "checking/checkrules.h"

#include <QDialog>
#include <QIcon>
#include <array>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace talver {
class Interaction;
}

class CheckResultsDialog : public QDialog {
    Q_OBJECT
public:
    // Item data: the rule's number and the image shown.
    static constexpr int RuleRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    enum Image { ImageRepaired = 0, ImageManual = 1 };

    explicit CheckResultsDialog(talver::Interaction& ui,
                                talver::RuleTable& rules = talver::CheckRules,
                                QWidget* parent = nullptr);

    // The correction of the window under check; set by the check command while the dialog is
    // shown and cleared when it closes. It runs ApplyCorrection inside the window's frame and
    // reports its own failures by raising.
    std::function<void()> correction;

    // Fills the list from the rule table; without findings shows the message and closes the
    // dialog when it is shown. True when something is listed.
    bool ShowFindings();
    QString lstErrorsInfoTip(const QTreeWidgetItem* item) const;
    void btFixClick();
    void btCloseClick();

    QTreeWidget* lstErrors = nullptr;
    QPushButton* btFix = nullptr;
    QPushButton* btClose = nullptr;
    std::array<QIcon, 2> ImageList1;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    talver::Interaction& ui_;
    talver::RuleTable& rules_;
};
