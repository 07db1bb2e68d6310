<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
<context>
    <name>DbfExpression</name>
    <message>
        <source>строка</source>
        <translation>рядок</translation>
    </message>
    <message>
        <source>число</source>
        <translation>число</translation>
    </message>
    <message>
        <source>дата</source>
        <translation>дата</translation>
    </message>
    <message>
        <source>логическое значение</source>
        <translation>логічне значення</translation>
    </message>
    <message>
        <source>Выражение слишком длинное (%1 символов, допускается не больше %2)</source>
        <translation>Вираз задовгий (символів: %1, дозволено не більше ніж %2)</translation>
    </message>
    <message>
        <source>Пустое выражение</source>
        <translation>Порожній вираз</translation>
    </message>
    <message>
        <source>Лишняя ",": в числах дробная часть отделяется точкой "."</source>
        <translation>Зайва ",": у числах дробова частина відокремлюється крапкою "."</translation>
    </message>
    <message>
        <source>")" без парной "("</source>
        <translation>")" без парної "("</translation>
    </message>
    <message>
        <source>Лишнее %1 после законченного выражения</source>
        <translation>Зайве %1 після завершеного виразу</translation>
    </message>
    <message>
        <source>%1 в позиции %2 выражения "%3"</source>
        <translation>%1 у позиції %2 виразу "%3"</translation>
    </message>
    <message>
        <source>конец выражения</source>
        <translation>кінець виразу</translation>
    </message>
    <message>
        <source>Строка без закрывающей кавычки</source>
        <translation>Рядок без закривних лапок</translation>
    </message>
    <message>
        <source>Неверно записано число "%1"</source>
        <translation>Неправильно записане число "%1"</translation>
    </message>
    <message>
        <source>Число вне допустимого диапазона</source>
        <translation>Число поза допустимим діапазоном</translation>
    </message>
    <message>
        <source>Лишняя точка "." (логические операции пишутся .AND., .OR., .NOT.)</source>
        <translation>Зайва крапка "." (логічні операції пишуться .AND., .OR., .NOT.)</translation>
    </message>
    <message>
        <source>Неизвестная операция ".%1."</source>
        <translation>Невідома операція ".%1."</translation>
    </message>
    <message>
        <source>Недопустимый символ (код %1)</source>
        <translation>Неприпустимий символ (код %1)</translation>
    </message>
    <message>
        <source>Недопустимый символ "%1"</source>
        <translation>Неприпустимий символ "%1"</translation>
    </message>
    <message>
        <source>Слишком глубокая вложенность выражения (больше %1 уровней)</source>
        <translation>Надто глибока вкладеність виразу (понад %1 рівнів)</translation>
    </message>
    <message>
        <source>%1: слева требуется логическое значение, а не %2</source>
        <translation>%1: ліворуч потрібне логічне значення, а не %2</translation>
    </message>
    <message>
        <source>%1: справа требуется логическое значение, а не %2</source>
        <translation>%1: праворуч потрібне логічне значення, а не %2</translation>
    </message>
    <message>
        <source>%1: после него требуется логическое значение, а не %2</source>
        <translation>%1: після нього потрібне логічне значення, а не %2</translation>
    </message>
    <message>
        <source>%1: справа нет значения</source>
        <translation>%1: праворуч немає значення</translation>
    </message>
    <message>
        <source>Сравнение невозможно: слева %1, справа %2 (%3)</source>
        <translation>Порівняння неможливе: ліворуч %1, праворуч %2 (%3)</translation>
    </message>
    <message>
        <source>Для "$" с обеих сторон нужны строки</source>
        <translation>Для "$" з обох боків потрібні рядки</translation>
    </message>
    <message>
        <source>Логические значения можно только проверять на равенство (%1)</source>
        <translation>Логічні значення можна лише перевіряти на рівність (%1)</translation>
    </message>
    <message>
        <source>Сложение невозможно: слева %1, справа %2</source>
        <translation>Додавання неможливе: ліворуч %1, праворуч %2</translation>
    </message>
    <message>
        <source>Вычитание невозможно: слева %1, справа %2</source>
        <translation>Віднімання неможливе: ліворуч %1, праворуч %2</translation>
    </message>
    <message>
        <source>%1 (число превращается в текст функцией STR())</source>
        <translation>%1 (число перетворюється на текст функцією STR())</translation>
    </message>
    <message>
        <source>%1: с обеих сторон нужны числа</source>
        <translation>%1: з обох боків потрібні числа</translation>
    </message>
    <message>
        <source>После знака требуется число, а не %1</source>
        <translation>Після знака потрібне число, а не %1</translation>
    </message>
    <message>
        <source>Пустые скобки</source>
        <translation>Порожні дужки</translation>
    </message>
    <message>
        <source>"(" без парной ")"</source>
        <translation>"(" без парної ")"</translation>
    </message>
    <message>
        <source>Ожидалась ")", а найдено %1</source>
        <translation>Очікувалася ")", а знайдено %1</translation>
    </message>
    <message>
        <source>Выражение обрывается там, где ожидается значение</source>
        <translation>Вираз обривається там, де очікується значення</translation>
    </message>
    <message>
        <source>Ожидалось значение, а найдено %1</source>
        <translation>Очікувалося значення, а знайдено %1</translation>
    </message>
    <message>
        <source>У поля "%1" нет допустимого места в записи</source>
        <translation>Поле "%1" не має допустимого місця в записі</translation>
    </message>
    <message>
        <source>Неизвестное поле "%1"</source>
        <translation>Невідоме поле "%1"</translation>
    </message>
    <message>
        <source>Неизвестная функция "%1"</source>
        <translation>Невідома функція "%1"</translation>
    </message>
    <message>
        <source>%1: пропущен аргумент</source>
        <translation>%1: пропущено аргумент</translation>
    </message>
    <message>
        <source>%1: ожидалась "," или ")", а найдено %2</source>
        <translation>%1: очікувалася "," або ")", а знайдено %2</translation>
    </message>
    <message>
        <source>%1: нужно аргументов: %2, а передано %3</source>
        <translation>%1: потрібно аргументів: %2, а передано %3</translation>
    </message>
    <message>
        <source>%1: нужно аргументов: от %2 до %3, а передано %4</source>
        <translation>%1: потрібно аргументів: від %2 до %3, а передано %4</translation>
    </message>
    <message>
        <source>%1: аргумент %2 — %3, а требуется %4</source>
        <translation>%1: аргумент %2 — %3, а потрібно %4</translation>
    </message>
    <message>
        <source>STR: ширина должна быть от 1 до %1</source>
        <translation>STR: ширина має бути від 1 до %1</translation>
    </message>
    <message>
        <source>STR: знаков после точки должно быть от 0 до %1</source>
        <translation>STR: знаків після крапки має бути від 0 до %1</translation>
    </message>
    <message>
        <source>IIF: оба результата должны быть одного типа, а здесь %1 и %2</source>
        <translation>IIF: обидва результати мають бути одного типу, а тут %1 і %2</translation>
    </message>
    <message>
        <source>Выражение не задано</source>
        <translation>Вираз не задано</translation>
    </message>
    <message>
        <source>"%1" — %2, а не условие</source>
        <translation>"%1" — %2, а не умова</translation>
    </message>
    <message>
        <source>У выражения "%1" ключи разной длины</source>
        <translation>Вираз "%1" дає ключі різної довжини</translation>
    </message>
</context>
<context>
    <name>DbfTable</name>
    <message>
        <source>на диске нет места</source>
        <translation>на диску немає місця</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>перевищено дискову квоту</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>файл завеликий</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>немає доступу</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>диск лише для читання</translation>
    </message>
    <message>
        <source>файл или папка не найдены</source>
        <translation>файл або теку не знайдено</translation>
    </message>
    <message>
        <source>часть пути не является папкой</source>
        <translation>частина шляху не є текою</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>це тека, а не файл</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>помилка введення-виведення</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>відкрито забагато файлів</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>недостатньо пам'яті</translation>
    </message>
    <message>
        <source>системная ошибка %1 (%2)</source>
        <translation>системна помилка %1 (%2)</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Не вдалося записати файл %1: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation>Не вдалося прочитати файл %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Не вдалося відкрити файл %1: %2</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>це не звичайний файл</translation>
    </message>
    <message>
        <source>Файл занят другой программой: %1</source>
        <translation>Файл зайнятий іншою програмою: %1</translation>
    </message>
    <message>
        <source>Не удалось заблокировать файл %1: %2</source>
        <translation>Не вдалося заблокувати файл %1: %2</translation>
    </message>
    <message>
        <source>Не удалось создать файл в папке %1: %2</source>
        <translation>Не вдалося створити файл у теці %1: %2</translation>
    </message>
    <message>
        <source>Таблица DBF повреждена: %1 (%2)</source>
        <translation>Таблицю DBF пошкоджено: %1 (%2)</translation>
    </message>
    <message>
        <source>Файл не является таблицей DBF: %1</source>
        <translation>Файл не є таблицею DBF: %1</translation>
    </message>
    <message>
        <source>длина заголовка слишком мала даже для одного поля</source>
        <translation>довжина заголовка замала навіть для одного поля</translation>
    </message>
    <message>
        <source>заголовок длиннее файла</source>
        <translation>заголовок довший за файл</translation>
    </message>
    <message>
        <source>в заголовке нет конца описаний полей</source>
        <translation>у заголовку немає кінця описів полів</translation>
    </message>
    <message>
        <source>описание поля выходит за длину заголовка</source>
        <translation>опис поля виходить за довжину заголовка</translation>
    </message>
    <message>
        <source>поле %1 без имени</source>
        <translation>поле %1 без імені</translation>
    </message>
    <message>
        <source>поле %1 нулевой ширины</source>
        <translation>поле %1 нульової ширини</translation>
    </message>
    <message>
        <source>поле %1: недопустимая ширина числа</source>
        <translation>поле %1: неприпустима ширина числа</translation>
    </message>
    <message>
        <source>поле %1: знаков после точки больше, чем позволяет ширина</source>
        <translation>поле %1: знаків після крапки більше, ніж дозволяє ширина</translation>
    </message>
    <message>
        <source>поле %1: дата шириной не 8</source>
        <translation>поле %1: дата завширшки не 8</translation>
    </message>
    <message>
        <source>поле %1: логическое поле шириной не 1</source>
        <translation>поле %1: логічне поле завширшки не 1</translation>
    </message>
    <message>
        <source>поле %1: поля типа memo не поддерживаются</source>
        <translation>поле %1: поля типу memo не підтримуються</translation>
    </message>
    <message>
        <source>поле %1: неизвестный тип</source>
        <translation>поле %1: невідомий тип</translation>
    </message>
    <message>
        <source>нет ни одного поля</source>
        <translation>немає жодного поля</translation>
    </message>
    <message>
        <source>длина записи не совпадает с шириной полей</source>
        <translation>довжина запису не збігається з шириною полів</translation>
    </message>
    <message>
        <source>число записей %1 больше, чем помещается в файле</source>
        <translation>кількість записів %1 більша, ніж уміщується у файлі</translation>
    </message>
    <message>
        <source>Таблица DBF слишком велика: %1 (%2 записей; таблица DBF не бывает больше 2 ГБ)</source>
        <translation>Таблиця DBF завелика: %1 (записів: %2; таблиця DBF не буває більшою за 2 ГБ)</translation>
    </message>
    <message>
        <source>Таблица DBF повреждена: %1 (файл стал короче)</source>
        <translation>Таблицю DBF пошкоджено: %1 (файл став коротшим)</translation>
    </message>
    <message>
        <source>Значение %1 не помещается в поле %2 (ширина %3)</source>
        <translation>Значення %1 не вміщується в поле %2 (ширина %3)</translation>
    </message>
    <message>
        <source>Значение не помещается в поле %1</source>
        <translation>Значення не вміщується в поле %1</translation>
    </message>
    <message>
        <source>Таблица не открыта</source>
        <translation>Таблицю не відкрито</translation>
    </message>
    <message>
        <source>Нет поля %1 в таблице %2</source>
        <translation>Немає поля %1 у таблиці %2</translation>
    </message>
    <message>
        <source>Нет поля с номером %1</source>
        <translation>Немає поля з номером %1</translation>
    </message>
    <message>
        <source>Нет текущей записи</source>
        <translation>Немає поточного запису</translation>
    </message>
    <message>
        <source>Не удалось записать индексный файл %1: %2</source>
        <translation>Не вдалося записати індексний файл %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть индексный файл %1: %2</source>
        <translation>Не вдалося відкрити індексний файл %1: %2</translation>
    </message>
    <message>
        <source>Индексный файл повреждён: %1 (%2)</source>
        <translation>Індексний файл пошкоджено: %1 (%2)</translation>
    </message>
    <message>
        <source>слишком велик</source>
        <translation>завеликий</translation>
    </message>
    <message>
        <source>это не индекс этой программы</source>
        <translation>це не індекс цієї програми</translation>
    </message>
    <message>
        <source>последняя строка оборвана</source>
        <translation>останній рядок обірвано</translation>
    </message>
    <message>
        <source>строка без имени тега</source>
        <translation>рядок без імені тегу</translation>
    </message>
    <message>
        <source>недопустимое имя тега</source>
        <translation>неприпустиме ім'я тегу</translation>
    </message>
    <message>
        <source>недопустимое ключевое выражение</source>
        <translation>неприпустимий ключовий вираз</translation>
    </message>
    <message>
        <source>тег %1 указан дважды</source>
        <translation>тег %1 зазначено двічі</translation>
    </message>
    <message>
        <source>тег %1: %2</source>
        <translation>тег %1: %2</translation>
    </message>
    <message>
        <source>В таблице должно быть хотя бы одно поле</source>
        <translation>У таблиці має бути хоча б одне поле</translation>
    </message>
    <message>
        <source>Слишком много полей (не больше 255)</source>
        <translation>Забагато полів (не більше ніж 255)</translation>
    </message>
    <message>
        <source>Поле (без имени)</source>
        <translation>Поле (без імені)</translation>
    </message>
    <message>
        <source>Поле %1</source>
        <translation>Поле %1</translation>
    </message>
    <message>
        <source>%1: недопустимое имя</source>
        <translation>%1: неприпустиме ім'я</translation>
    </message>
    <message>
        <source>%1: имя повторяется</source>
        <translation>%1: ім'я повторюється</translation>
    </message>
    <message>
        <source>%1: ширина должна быть от 1 до 254</source>
        <translation>%1: ширина має бути від 1 до 254</translation>
    </message>
    <message>
        <source>%1: ширина должна быть от 1 до 20</source>
        <translation>%1: ширина має бути від 1 до 20</translation>
    </message>
    <message>
        <source>%1: знаков после точки должно быть меньше ширины</source>
        <translation>%1: знаків після крапки має бути менше, ніж ширина</translation>
    </message>
    <message>
        <source>%1: у даты ширина 8</source>
        <translation>%1: у дати ширина 8</translation>
    </message>
    <message>
        <source>%1: у логического поля ширина 1</source>
        <translation>%1: у логічного поля ширина 1</translation>
    </message>
    <message>
        <source>%1: тип должен быть C, N, D или L</source>
        <translation>%1: тип має бути C, N, D або L</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1: %2</source>
        <translation>Не вдалося створити файл %1: %2</translation>
    </message>
    <message>
        <source>Запись из %1 байт, а длина записи таблицы %2</source>
        <translation>Запис завдовжки %1 байт, а довжина запису таблиці %2</translation>
    </message>
    <message>
        <source>Поле %1 содержит дату, а не число</source>
        <translation>Поле %1 містить дату, а не число</translation>
    </message>
    <message>
        <source>Поле %1 не является датой</source>
        <translation>Поле %1 не є датою</translation>
    </message>
    <message>
        <source>Не число для поля %1: %2</source>
        <translation>Не число для поля %1: %2</translation>
    </message>
    <message>
        <source>Не дата ГГГГММДД для поля %1</source>
        <translation>Не дата РРРРММДД для поля %1</translation>
    </message>
    <message>
        <source>Не логическое значение для поля %1</source>
        <translation>Не логічне значення для поля %1</translation>
    </message>
    <message>
        <source>Поле %1 не числовое</source>
        <translation>Поле %1 не числове</translation>
    </message>
    <message>
        <source>Не конечное число для поля %1</source>
        <translation>Не скінченне число для поля %1</translation>
    </message>
    <message>
        <source>Такой даты не бывает (поле %1)</source>
        <translation>Такої дати не буває (поле %1)</translation>
    </message>
    <message>
        <source>Недопустимое имя тега: %1</source>
        <translation>Неприпустиме ім'я тегу: %1</translation>
    </message>
    <message>
        <source>Ключевое выражение не может содержать табуляцию или перевод строки</source>
        <translation>Ключовий вираз не може містити табуляцію або розрив рядка</translation>
    </message>
    <message>
        <source>Нет индексного порядка %1</source>
        <translation>Немає індексного порядку %1</translation>
    </message>
    <message>
        <source>Для поиска по ключу нужен индексный порядок</source>
        <translation>Для пошуку за ключем потрібен індексний порядок</translation>
    </message>
    <message>
        <source>Фильтр не является условием: %1</source>
        <translation>Фільтр не є умовою: %1</translation>
    </message>
    <message>
        <source>Для очистки таблицу нужно открыть монопольно: %1</source>
        <translation>Для очищення таблицю треба відкрити монопольно: %1</translation>
    </message>
    <message>
        <source>Для упаковки таблицу нужно открыть монопольно: %1</source>
        <translation>Для пакування таблицю треба відкрити монопольно: %1</translation>
    </message>
</context>
</TS>
