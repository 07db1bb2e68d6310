// Deleting marked records: the confirmation, shared with the staff list of the options dialog.
#pragma once

#include <QString>

namespace talver {

class Interaction;

// "Удалить 21 отмеченную запись?" with the Russian plural form of n (n > 0).
QString DeleteMarkedQuestion(int n);
// Asks the question (caption "Удаление", Yes and No); true on Yes.
bool AskDeleteMarked(Interaction& ui, int n);

} // namespace talver
