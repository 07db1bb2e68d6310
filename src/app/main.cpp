// Program entry: the administrator's company-code command, or the program itself.
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/qtinteraction.h"
#include "app/singleinstance.h"
#include "core/apptitle.h"
#include "core/folders.h"
#include "core/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QProxyStyle>

#include <cstdio>

namespace {

void print(FILE* stream, const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

int setCompanyCode(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        print(stderr, QStringLiteral("Использование: talver --set-company-code КОД"));
        return 2;
    }
    const QString code = args[2];
    if (const QString reason = talver::validateCompanyCode(code); !reason.isEmpty()) {
        print(stderr, reason);
        return 2;
    }
    const QString file = talver::SettingsFileName();
    talver::writeCompanyCode(file, code);
    if (talver::readCompanyCode(file) != code) {
        print(stderr, QStringLiteral("Не удалось записать код предприятия в %1.").arg(file));
        return 2;
    }
    print(stdout, QStringLiteral("Код предприятия %1 записан в %2.").arg(code, file));
    return 0;
}

// The hint appears after the mouse has rested 250 ms on a control.
class HintPauseStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 250;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && qstrcmp(argv[1], "--set-company-code") == 0) return setCompanyCode(argc, argv);

    Application app(argc, argv);
    // Names relative to this start's folder: the running copy may stand in another.
    QStringList files;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        files << QFileInfo(argument).absoluteFilePath();
    SingleInstance instance;
    if (!instance.IsFirstInstance(files)) return 0;

    QApplication::setApplicationName(QStringLiteral("talver"));
    // No display name: Qt would append it to the caption of every box and dialog.
    talver::SetApplicationTitle(QStringLiteral("Тальвер"));
    InstallQtTranslations(app);
    QApplication::setStyle(new HintPauseStyle);
    // The desktop entry's name lets the desktop group the window with its launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral("talver"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("talver"), QIcon(QStringLiteral(":/icons/talver.png"))));

    QtInteraction interaction;
    app.setInteraction(&interaction);
    struct Unset {
        Application& app;
        ~Unset() { app.setInteraction(nullptr); }
    } unset{app};
    MainWindow frame(&interaction);
    if (frame.startFailed()) return 1; // the reason has been shown
    instance.setWindow(&frame);
    QObject::connect(&instance, &SingleInstance::filesRequested, &frame,
                     &MainWindow::OpenHandedFiles);
    frame.show();
    app.guarded([&] { frame.OpenCommandLineFiles(QCoreApplication::arguments().mid(1)); });
    if (const QString notice = talver::companyCodeNotice(frame.requisites().Kod); !notice.isEmpty())
        interaction.message(QStringLiteral("Тальвер"), notice, talver::MsgIcon::Information);
    return app.exec();
}
