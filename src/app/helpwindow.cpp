#include "app/helpwindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

// Outside any namespace, as the resource's initialiser is; a static library keeps it only when
// something calls it.
static void initHelpResources() {
    Q_INIT_RESOURCE(help);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    initHelpResources();
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Справка - Тальвер"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("guide"));
    // Links out of the guide go to the desktop's browser; its own sections stay here.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(guideUrl(), QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

QUrl HelpWindow::guideUrl() {
    return QUrl(QStringLiteral("qrc:/help/guide.md"));
}

void HelpWindow::showGuide() {
    browser_->moveCursor(QTextCursor::Start);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}
