/*
 * Lists the rules of a shared rule table that have hits and lets the user start the correction of
 * those that can be repaired. ShowFindings rebuilds the list from the table's counts, so the check
 * must have filled them first. Each row keeps its rule's index, from which its tip is looked up.
 * The fix button runs the `correction` callback, zeroes the repaired rules' counts in the table
 * itself and calls ShowFindings again, which closes a visible dialog once nothing is left.
 */
#include "checking/checkresultsdialog.h"

#include "core/errors.h"
#include "core/interaction.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace talver;

namespace {

// The shapes in drawImage use fixed coordinates for this size (the red disc spans 1 to 21 of 22),
// so a new value here does not scale them.
constexpr int kImageSize = 22;

// Image 0: a green tick, the correction repairs it. Image 1: a red exclamation mark, the user
// must repair it.
QIcon drawImage(int which) {
    QPixmap pixmap(kImageSize, kImageSize);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == CheckResultsDialog::ImageRepaired) {
        p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(4, 11);
        tick.lineTo(9, 16);
        tick.lineTo(18, 5);
        p.drawPath(tick);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(QRectF(1, 1, 20, 20));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(9.5, 4, 3, 9), 1.5, 1.5);
        p.drawEllipse(QRectF(9.5, 15, 3, 3));
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

CheckResultsDialog::CheckResultsDialog(Interaction& ui, RuleTable& rules, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui_(ui), rules_(rules) {
    setObjectName(QStringLiteral("checkResultsDialog"));
    setWindowTitle(tr("Проверка файла"));
    setModal(true);
    resize(420, 260);
    // The position in the array is the Image value: ShowFindings picks the icon with ImageRepaired
    // (0) or ImageManual (1).
    for (int i = 0; i < 2; ++i) ImageList1[std::size_t(i)] = drawImage(i);

    lstErrors = new QTreeWidget(this);
    lstErrors->setObjectName(QStringLiteral("lstErrors"));
    lstErrors->setColumnCount(1);
    lstErrors->setHeaderHidden(true);
    lstErrors->header()->setStretchLastSection(true);
    lstErrors->setRootIsDecorated(false);
    lstErrors->setItemsExpandable(false);
    lstErrors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstErrors->setSelectionMode(QAbstractItemView::SingleSelection);
    lstErrors->setIconSize(QSize(kImageSize, kImageSize));
    lstErrors->setMouseTracking(true); // hover highlight, never a selection
    lstErrors->viewport()->setAttribute(Qt::WA_Hover);
    lstErrors->viewport()->setCursor(Qt::PointingHandCursor);

    btFix = new QPushButton(tr("Автоисправление"), this);
    btFix->setObjectName(QStringLiteral("btFix"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then start the
    // correction.
    btFix->setAutoDefault(false);
    btClose = new QPushButton(tr("Закрыть"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setAutoDefault(false);
    connect(btFix, &QPushButton::clicked, this, &CheckResultsDialog::btFixClick);
    connect(btClose, &QPushButton::clicked, this, &CheckResultsDialog::btCloseClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btFix);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstErrors, 1);
    layout->addLayout(buttons);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Relies on the resize above: on an available area of 1920 x 1040 at the origin, 420 x 260
        // lands at (750, 390).
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool CheckResultsDialog::ShowFindings() {
    // Stays off unless a listed rule is of kind 3; kinds 0 to 2 are left to the user.
    btFix->setEnabled(false);
    lstErrors->clear();
    for (int n = 0; n < kRuleCount; ++n) {
        const Finding& rule = rules_[std::size_t(n)];
        if (rule.Count <= 0) continue;
        auto* item = new QTreeWidgetItem(lstErrors, QStringList{FindingCaption(rule)});
        const int image = rule.Kind == 3 ? ImageRepaired : ImageManual;
        item->setData(0, RuleRole, n);
        item->setData(0, ImageRole, image);
        item->setIcon(0, ImageList1[std::size_t(image)]);
        // Must follow the setData of RuleRole, since the tip is found through the rule number
        // stored in the item.
        item->setToolTip(0, lstErrorsInfoTip(item));
        if (rule.Kind == 3) btFix->setEnabled(true);
    }
    if (lstErrors->topLevelItemCount() > 0) return true;
    ui_.message(tr("Проверка"), tr("Проверка таблицы закончена. Ошибок нет."),
                MsgIcon::Information);
    if (isVisible()) btCloseClick();
    return false;
}

QString CheckResultsDialog::lstErrorsInfoTip(const QTreeWidgetItem* item) const {
    if (!item) return {};
    bool ok = false;
    const int n = item->data(0, RuleRole).toInt(&ok);
    // An item without a rule number leaves `ok` false and gets an empty tip; the range test guards
    // the table index.
    if (!ok || n < 0 || n >= kRuleCount) return {};
    return FindingHint(rules_[std::size_t(n)]);
}

void CheckResultsDialog::btFixClick() {
    if (correction) {
        try {
            correction();
        } catch (const ProgramError& e) {
            ui_.message(kDocumentCaption, e.text(), MsgIcon::Error);
            // Leaving here keeps the counts and the list, so the findings stay shown after a
            // failed correction.
            return;
        } catch (const std::exception& e) {
            ui_.message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
            return;
        }
    }
    // With one wrong total (kind 3) and four bad codes (kind 1), only the codes' row remains and
    // the fix button goes off.
    for (Finding& rule : rules_)
        if (rule.Kind == 3) rule.Count = 0;
    ShowFindings();
}

void CheckResultsDialog::btCloseClick() {
    reject();
}

void CheckResultsDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Escape takes the same path as a click on the button, ending in btCloseClick.
        btClose->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
