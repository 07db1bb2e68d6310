// "Вызов справки" (F1): the user's guide, shipped in the program, in a window of its own.
#pragma once

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }
    // Shown (or brought forward) at the guide's beginning.
    void showGuide();

    // The guide in the program's resources, in the interface's language.
    static QUrl guideUrl();

    static constexpr int kPictureWidth = 640;

private:
    void fitPictures(int width);
    QTextBrowser* browser_ = nullptr;
};
