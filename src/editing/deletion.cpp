#include "editing/deletion.h"

#include "core/interaction.h"

namespace talver {

QString DeleteMarkedQuestion(int n) {
    const int tens = n % 100, units = n % 10;
    QString noun;
    if (tens >= 5 && tens <= 20)
        noun = QStringLiteral(" отмеченных записей");
    else if (units == 1)
        noun = QStringLiteral(" отмеченную запись");
    else if (units >= 2 && units <= 4)
        noun = QStringLiteral(" отмеченные записи");
    else
        noun = QStringLiteral(" отмеченных записей");
    return QStringLiteral("Удалить ") + QString::number(n) + noun + QLatin1Char('?');
}

bool AskDeleteMarked(Interaction& ui, int n) {
    return ui.message(QStringLiteral("Удаление"), DeleteMarkedQuestion(n), MsgIcon::Question,
                      MsgButtons::YesNo) == MsgResult::Yes;
}

} // namespace talver
