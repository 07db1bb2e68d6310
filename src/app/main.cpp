// Program entry: help, version and the administrator's company-code command without a display,
// or the program itself.
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/qtinteraction.h"
#include "app/singleinstance.h"
#include "core/apptitle.h"
#include "core/folders.h"
#include "core/language.h"
#include "core/settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QProxyStyle>

#include <cstdio>
#include <optional>

namespace {

// The texts of the program's start and command line.
class TalverStart {
    Q_DECLARE_TR_FUNCTIONS(TalverStart)
};

// Qt's own Ukrainian lacks the texts of two options its parser adds: the program's file has them.
[[maybe_unused]] const char* const kParserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
};

void print(FILE* stream, const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

// The command line of both kinds of start: the options, then the report files.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption companyCode{QStringLiteral("set-company-code"),
                                   TalverStart::tr("Записать код предприятия (8-10 цифр) в "
                                                   "настройки и выйти (для администратора)."),
                                   TalverStart::tr("КОД")};
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    CommandLine() {
        parser.setApplicationDescription(
            TalverStart::tr("Тальвер: подготовка, проверка и печать налогового отчёта по форме "
                            "1ДФ."));
        parser.addOption(companyCode);
        parser.addPositionalArgument(TalverStart::tr("файлы"),
                                     TalverStart::tr("Файлы отчётов, которые открыть."),
                                     TalverStart::tr("[ФАЙЛ...]"));
    }
};

// What needs no display: help, version and the company code.
bool isConsoleOption(const char* argument) {
    for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
        if (qstrcmp(argument, option) == 0) return true;
    return qstrncmp(argument, "--set-company-code", 18) == 0;
}

// The exit status when the command line asked for one of them; empty when the program starts.
std::optional<int> runWithoutDisplay(int argc, char** argv) {
    bool wanted = false;
    for (int i = 1; i < argc && !wanted && qstrcmp(argv[i], "--") != 0; ++i)
        wanted = isConsoleOption(argv[i]);
    if (!wanted) return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talver"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALVER_VERSION));
    talver::InstallLanguage(talver::readLanguage(talver::SettingsFileName()));
    CommandLine line;
    if (!line.parser.parse(QCoreApplication::arguments())) {
        print(stderr, QStringLiteral("talver: ") + line.parser.errorText());
        return 2;
    }
    if (line.parser.isSet(line.help) || line.parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(line.parser.helpText().toUtf8().constData(), stdout);
        return 0;
    }
    if (line.parser.isSet(line.version)) {
        print(stdout, QStringLiteral("talver ") + QStringLiteral(TALVER_VERSION));
        return 0;
    }
    if (!line.parser.positionalArguments().isEmpty()) {
        print(stderr, TalverStart::tr("Использование: talver --set-company-code КОД"));
        return 2;
    }
    const QString code = line.parser.value(line.companyCode);
    if (const QString reason = talver::validateCompanyCode(code); !reason.isEmpty()) {
        print(stderr, reason);
        return 2;
    }
    // The administrator's system-wide code is in force: a code of the user's own would not be.
    const QString system = talver::SystemSettingsFileName();
    if (!system.isEmpty() && !talver::readCompanyCode(system).isEmpty()) {
        print(stderr, TalverStart::tr("Код предприятия задан администратором в %1.").arg(system));
        return 2;
    }
    talver::TakeOverEarlierFolder(); // before the settings file is made at its new place
    const QString file = talver::SettingsFileName();
    talver::writeCompanyCode(file, code);
    if (talver::readCompanyCode(file) != code) {
        print(stderr, TalverStart::tr("Не удалось записать код предприятия в %1.").arg(file));
        return 2;
    }
    print(stdout, TalverStart::tr("Код предприятия %1 записан в %2.").arg(code, file));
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

// For the benchmark of the start (TALVER_QUIT_AFTER_PAINT set): the program ends once the first
// report's grid has been painted, or the main window when no report was given.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(bool waitForGrid) : waitForGrid_(waitForGrid) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || quitting_) return false;
        const auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (waitForGrid_ ? !(view && view->viewport() == watched) : !watched->isWidgetType())
            return false;
        quitting_ = true;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }

private:
    bool waitForGrid_;
    bool quitting_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = runWithoutDisplay(argc, argv)) return *status;

    Application app(argc, argv); // takes Qt's own options (-platform, -style, ...) out
    talver::InstallLanguage(talver::readLanguage(talver::SettingsFileName()));
    CommandLine line;
    if (!line.parser.parse(QCoreApplication::arguments())) {
        print(stderr, QStringLiteral("talver: ") + line.parser.errorText());
        return 2;
    }
    // Names relative to this start's folder: the running copy may stand in another.
    QStringList files;
    for (const QString& argument : line.parser.positionalArguments())
        files << QFileInfo(argument).absoluteFilePath();
    SingleInstance instance;
    if (!instance.IsFirstInstance(files)) return 0;
    talver::TakeOverEarlierFolder();

    QApplication::setApplicationName(QStringLiteral("talver"));
    // No display name: Qt would append it to the caption of every box and dialog.
    talver::SetApplicationTitle(TalverStart::tr("Тальвер"));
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
    app.onSessionEnd([&frame] { frame.EndSession(); });
    QObject::connect(&instance, &SingleInstance::filesRequested, &frame,
                     &MainWindow::OpenHandedFiles);
    std::optional<QuitAfterFirstPaint> quitAfterPaint;
    if (qEnvironmentVariableIsSet("TALVER_QUIT_AFTER_PAINT")) {
        quitAfterPaint.emplace(!files.isEmpty());
        app.installEventFilter(&*quitAfterPaint);
    }
    frame.show();
    app.guarded([&] { frame.OpenCommandLineFiles(line.parser.positionalArguments()); });
    if (const QString notice = talver::companyCodeNotice(frame.requisites().Kod); !notice.isEmpty())
        interaction.message(TalverStart::tr("Тальвер"), notice, talver::MsgIcon::Information);
    return app.exec();
}
