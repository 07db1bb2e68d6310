#include "app/helpwindow.h"

#include "core/language.h"

#include <QImage>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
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
    setWindowTitle(tr("Справка - Тальвер"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("guide"));
    // Links out of the guide go to the desktop's browser; its own sections stay here.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(guideUrl(), QTextDocument::MarkdownResource);
    fitPictures(kPictureWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

void HelpWindow::fitPictures(int width) {
    // The screenshots are a whole screen wide: shown smaller, in the proportions they have.
    QTextDocument* document = browser_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid()) continue;
            const QImage picture =
                document->resource(QTextDocument::ImageResource, QUrl(image.name()))
                    .value<QImage>();
            if (picture.isNull() || picture.width() <= width) continue;
            image.setWidth(width);
            image.setHeight(double(picture.height()) * width / picture.width());
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

QUrl HelpWindow::guideUrl() {
    // The guide in the interface's language; the Russian one otherwise, as the texts are.
    if (talver::LanguageShown() == talver::Language::Ukrainian)
        return QUrl(QStringLiteral("qrc:/help/guide_uk.md"));
    return QUrl(QStringLiteral("qrc:/help/guide.md"));
}

void HelpWindow::showGuide() {
    browser_->moveCursor(QTextCursor::Start);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}
