<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
<context>
    <name>CheckResultsDialog</name>
    <message>
        <source>Проверка файла</source>
        <translation>Перевірка файлу</translation>
    </message>
    <message>
        <source>Автоисправление</source>
        <translation>Автовиправлення</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Перевірка</translation>
    </message>
    <message>
        <source>Проверка таблицы закончена. Ошибок нет.</source>
        <translation>Перевірку таблиці завершено. Помилок немає.</translation>
    </message>
</context>
<context>
    <name>CheckRules</name>
    <message>
        <source>Ошибка итоговых записей</source>
        <translation>Помилка підсумкових записів</translation>
    </message>
    <message>
        <source>Эти ошибки относятся к незаполняемым полям<byte value="xd" />
итоговых записей. Некоторые поля должны быть<byte value="xd" />
пустыми. При автоисправлении они очищаются.</source>
        <translation>Ці помилки стосуються незаповнюваних полів<byte value="xd" />
підсумкових записів. Деякі поля мають бути<byte value="xd" />
порожніми. Під час автовиправлення вони очищаються.</translation>
    </message>
    <message>
        <source>Данные о руководителях неверны</source>
        <translation>Дані про керівників неправильні</translation>
    </message>
    <message>
        <source>Данные о главном бухгалтере и директоре отсутствуют<byte value="xd" />
в таблице или не соответствуют настройкам<byte value="xd" />
программы. При автоисправлении они будут приведены<byte value="xd" />
в соответствие с этими настройками.</source>
        <translation>Дані про головного бухгалтера і директора відсутні<byte value="xd" />
в таблиці або не відповідають налаштуванням<byte value="xd" />
програми. Під час автовиправлення їх буде приведено<byte value="xd" />
у відповідність до цих налаштувань.</translation>
    </message>
    <message>
        <source>Итоговые суммы неверны</source>
        <translation>Підсумкові суми неправильні</translation>
    </message>
    <message>
        <source>Итоговые суммы, указанные в итоговой записи<byte value="xd" />
таблицы, не совпадают с реальными.<byte value="xd" />
При автоисправлении они будут пересчитаны.</source>
        <translation>Підсумкові суми, зазначені в підсумковому записі<byte value="xd" />
таблиці, не збігаються з реальними.<byte value="xd" />
Під час автовиправлення їх буде перераховано.</translation>
    </message>
    <message>
        <source>Нарушена логика итоговой записи</source>
        <translation>Порушено логіку підсумкового запису</translation>
    </message>
    <message>
        <source>Итоговая запись отсутствует, либо встречается<byte value="xd" />
неоднократно. При автоисправлении она будет<byte value="xd" />
создана заново.</source>
        <translation>Підсумковий запис відсутній або трапляється<byte value="xd" />
кілька разів. Під час автовиправлення його буде<byte value="xd" />
створено заново.</translation>
    </message>
    <message>
        <source>Нарушена последовательность записей</source>
        <translation>Порушено послідовність записів</translation>
    </message>
    <message>
        <source>Порядковые номера записей не совпадают с их<byte value="xd" />
физическим расположением в таблице. При<byte value="xd" />
автоисправлении они будут пронумерованы заново.</source>
        <translation>Порядкові номери записів не збігаються з їхнім<byte value="xd" />
фізичним розташуванням у таблиці. Під час<byte value="xd" />
автовиправлення їх буде пронумеровано заново.</translation>
    </message>
    <message>
        <source>Нарушена последовательность итоговых записей</source>
        <translation>Порушено послідовність підсумкових записів</translation>
    </message>
    <message>
        <source>Итоговые записи расположены не в порядке,<byte value="xd" />
заданном в пункте Сервис-&gt;Параметры. При<byte value="xd" />
автоисправлении они будут переставлены.</source>
        <translation>Підсумкові записи розташовані не в порядку,<byte value="xd" />
заданому в пункті Сервіс-&gt;Параметри. Під час<byte value="xd" />
автовиправлення їх буде переставлено.</translation>
    </message>
    <message>
        <source>Пара "ИДЕН.КОД + ПРИЗНАК ДОХОДА" не уникальна</source>
        <translation>Пара "ІДЕНТ.КОД + ОЗНАКА ДОХОДУ" не унікальна</translation>
    </message>
    <message>
        <source>Обнаружены записи с одинаковыми полями ИДЕН КОД<byte value="xd" />
и ПРИЗНАК ДОХОДА. При автоисправлении они будут<byte value="xd" />
объединены, а суммы - сложены.</source>
        <translation>Виявлено записи з однаковими полями ІДЕНТ.КОД<byte value="xd" />
і ОЗНАКА ДОХОДУ. Під час автовиправлення їх буде<byte value="xd" />
об'єднано, а суми - додано.</translation>
    </message>
    <message>
        <source>Значение "ДАТА УВОЛЬНЕНИЯ" не допустимо</source>
        <translation>Значення "ДАТА ЗВІЛЬНЕННЯ" неприпустиме</translation>
    </message>
    <message>
        <source>Обнаружено некорректное заполнение даты.<byte value="xd" />
В частности, дата увольнения должна приходиться<byte value="xd" />
на текущий квартал, или же не заполняться вовсе.<byte value="xd" />
Исправляется автоматически.</source>
        <translation>Виявлено некоректне заповнення дати.<byte value="xd" />
Зокрема, дата звільнення має припадати<byte value="xd" />
на поточний квартал або не заповнюватися зовсім.<byte value="xd" />
Виправляється автоматично.</translation>
    </message>
    <message>
        <source>Значение "ДАТА ПРИЕМА" не допустимо</source>
        <translation>Значення "ДАТА ПРИЙНЯТТЯ" неприпустиме</translation>
    </message>
    <message>
        <source>Обнаружено некорректное заполнение даты.<byte value="xd" />
В частности, дата приема должна приходиться<byte value="xd" />
на текущий квартал, или же не заполняться вовсе.<byte value="xd" />
Исправляется автоматически.</source>
        <translation>Виявлено некоректне заповнення дати.<byte value="xd" />
Зокрема, дата прийняття має припадати<byte value="xd" />
на поточний квартал або не заповнюватися зовсім.<byte value="xd" />
Виправляється автоматично.</translation>
    </message>
    <message>
        <source>"ТИП ПРЕДПРИЯТИЯ" не соответствует настройке</source>
        <translation>"ТИП ПІДПРИЄМСТВА" не відповідає налаштуванню</translation>
    </message>
    <message>
        <source>Значение поля ТИП ПРЕДПРИЯТИЯ не соответствует<byte value="xd" />
типу предприятия, заданному в настройках<byte value="xd" />
программы. При автоисправлении оно будет приведено<byte value="xd" />
в соответствие с настройкой во всех записях.</source>
        <translation>Значення поля ТИП ПІДПРИЄМСТВА не відповідає<byte value="xd" />
типу підприємства, заданому в налаштуваннях<byte value="xd" />
програми. Під час автовиправлення його буде приведено<byte value="xd" />
у відповідність до налаштування в усіх записах.</translation>
    </message>
    <message>
        <source>"ЕГРПОУ" не соответствует настройке</source>
        <translation>"ЄДРПОУ" не відповідає налаштуванню</translation>
    </message>
    <message>
        <source>Значение поля ЕГРПОУ не соответствует коду<byte value="xd" />
предприятия, заданному в настройках программы.<byte value="xd" />
При автоисправлении оно будет приведено<byte value="xd" />
в соответствие с настройкой во всех записях.</source>
        <translation>Значення поля ЄДРПОУ не відповідає коду<byte value="xd" />
підприємства, заданому в налаштуваннях програми.<byte value="xd" />
Під час автовиправлення його буде приведено<byte value="xd" />
у відповідність до налаштування в усіх записах.</translation>
    </message>
    <message>
        <source>Значения "ГОД" не допустимы или разные</source>
        <translation>Значення "РІК" неприпустимі або різні</translation>
    </message>
    <message>
        <source>Значение поля ГОД введено неверно или различается<byte value="xd" />
от записи к записи. Автоматически эта ошибка<byte value="xd" />
не исправляется. Рекомендуется отметить все записи<byte value="xd" />
и заполнить их требуемым значением.</source>
        <translation>Значення поля РІК введено неправильно або воно різниться<byte value="xd" />
від запису до запису. Автоматично ця помилка<byte value="xd" />
не виправляється. Рекомендується позначити всі записи<byte value="xd" />
і заповнити їх потрібним значенням.</translation>
    </message>
    <message>
        <source>Значения "КВАРТАЛ" не допустимы или разные</source>
        <translation>Значення "КВАРТАЛ" неприпустимі або різні</translation>
    </message>
    <message>
        <source>Значение поля КВАРТАЛ введено неверно или<byte value="xd" />
различается от записи к записи. Автоматически эта<byte value="xd" />
ошибка не исправляется. Рекомендуется отметить все<byte value="xd" />
записи и заполнить их требуемым значением.</source>
        <translation>Значення поля КВАРТАЛ введено неправильно або<byte value="xd" />
воно різниться від запису до запису. Автоматично ця<byte value="xd" />
помилка не виправляється. Рекомендується позначити всі<byte value="xd" />
записи і заповнити їх потрібним значенням.</translation>
    </message>
    <message>
        <source>Значение "ПРИЗНАК УДАЛЕННОЙ ЗАПИСИ" не допустимо</source>
        <translation>Значення "ОЗНАКА ВИДАЛЕНОГО ЗАПИСУ" неприпустиме</translation>
    </message>
    <message>
        <source>Значение поля ПРИЗНАК УДАЛЕННОЙ ЗАПИСИ введено<byte value="xd" />
неверно. Эта ошибка исправима только вручную.<byte value="xd" />
Рекомендуется отметить все записи с ошибочным<byte value="xd" />
значением этого поля и заполнить их.</source>
        <translation>Значення поля ОЗНАКА ВИДАЛЕНОГО ЗАПИСУ введено<byte value="xd" />
неправильно. Цю помилку можна виправити лише вручну.<byte value="xd" />
Рекомендується позначити всі записи з помилковим<byte value="xd" />
значенням цього поля і заповнити їх.</translation>
    </message>
    <message>
        <source>Значение "ВИД ЛЬГОТ" не допустимо</source>
        <translation>Значення "ОЗНАКА ПІЛЬГИ" неприпустиме</translation>
    </message>
    <message>
        <source>Указанный код льготы не найден в справочнике<byte value="xd" />
или срок действия льготы не распространяется<byte value="xd" />
на отчетный квартал.</source>
        <translation>Зазначений код пільги не знайдено в довіднику<byte value="xd" />
або строк дії пільги не поширюється<byte value="xd" />
на звітний квартал.</translation>
    </message>
    <message>
        <source>Значение "ВИД ДОХОДА" не допустимо</source>
        <translation>Значення "ОЗНАКА ДОХОДУ" неприпустиме</translation>
    </message>
    <message>
        <source>Указанный вид дохода не найден в справочнике<byte value="xd" />
или срок действия вида дохода не распространяется<byte value="xd" />
на отчетный квартал.</source>
        <translation>Зазначену ознаку доходу не знайдено в довіднику<byte value="xd" />
або строк дії ознаки доходу не поширюється<byte value="xd" />
на звітний квартал.</translation>
    </message>
    <message>
        <source>Значение "ИДЕН.КОД" не допустимо</source>
        <translation>Значення "ІДЕНТ.КОД" неприпустиме</translation>
    </message>
    <message>
        <source>Идентификационный код введен неверно. Он должен<byte value="xd" />
состоять из десяти цифр.<byte value="xd" />
Эта ошибка исправляется только вручную.</source>
        <translation>Ідентифікаційний код введено неправильно. Він має<byte value="xd" />
складатися з десяти цифр.<byte value="xd" />
Ця помилка виправляється лише вручну.</translation>
    </message>
    <message>
        <source>Превышено допустимое количество записей</source>
        <translation>Перевищено допустиму кількість записів</translation>
    </message>
    <message>
        <source>Превышено предельно допустимое для формы 1ДФ число<byte value="xd" />
записей. Эта ошибка исправляется только вручную.<byte value="xd" />
Рекомендуется воспользоваться операциями копирования<byte value="xd" />
и вставки чтобы разбить эту таблицу на несколько.</source>
        <translation>Перевищено граничну для форми 1ДФ кількість<byte value="xd" />
записів. Ця помилка виправляється лише вручну.<byte value="xd" />
Рекомендується скористатися операціями копіювання<byte value="xd" />
і вставлення, щоб розбити цю таблицю на кілька.</translation>
    </message>
    <message>
        <source>Из года %1 и квартала %2 нельзя составить дату</source>
        <translation>З року %1 і кварталу %2 не можна скласти дату</translation>
    </message>
    <message>
        <source>поле %1 содержит невозможную дату «%2»</source>
        <translation>поле %1 містить неможливу дату «%2»</translation>
    </message>
    <message>
        <source>поле %1 содержит не число «%2»</source>
        <translation>поле %1 містить не число «%2»</translation>
    </message>
    <message>
        <source>Структура проверяемой таблицы не соответствует рабочей копии отчета</source>
        <translation>Структура перевірюваної таблиці не відповідає робочій копії звіту</translation>
    </message>
    <message>
        <source>Ошибка создания временной таблицы</source>
        <translation>Помилка створення тимчасової таблиці</translation>
    </message>
    <message>
        <source>Произошла ошибка: %1</source>
        <translation>Сталася помилка: %1</translation>
    </message>
    <message>
        <source>%1, поля RIK и PERIOD: %2</source>
        <translation>%1, поля RIK і PERIOD: %2</translation>
    </message>
    <message>
        <source>Запись № %1 (NP %2)</source>
        <translation>Запис № %1 (NP %2)</translation>
    </message>
    <message>
        <source>Телефон в настройках не является числом: %1</source>
        <translation>Телефон у налаштуваннях не є числом: %1</translation>
    </message>
    <message>
        <source>Запись № %1 (NP %2): </source>
        <translation>Запис № %1 (NP %2): </translation>
    </message>
    <message>
        <source>Исправленная копия таблицы не найдена. Проверьте таблицу еще раз.</source>
        <translation>Виправлену копію таблиці не знайдено. Перевірте таблицю ще раз.</translation>
    </message>
</context>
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
    <message>
        <source>%1 байт не делятся на длину записи %2</source>
        <translation>Розмір %1 байт не ділиться на довжину запису %2</translation>
    </message>
    <message>
        <source>Нет записи %1</source>
        <translation>Немає запису %1</translation>
    </message>
</context>
<context>
    <name>Documents</name>
    <message>
        <source> (преобразован из %1)</source>
        <translation> (перетворено з %1)</translation>
    </message>
    <message>
        <source> (фильтр)</source>
        <translation> (фільтр)</translation>
    </message>
    <message>
        <source>Ошибка создания временного файла %1</source>
        <translation>Помилка створення тимчасового файлу %1</translation>
    </message>
    <message>
        <source>Обнаружена несохраненная таблица 1ДФ.<byte value="xd" />
Приблизительное число записей - %1.<byte value="xd" />
Восстановить?</source>
        <translation>Виявлено незбережену таблицю 1ДФ.<byte value="xd" />
Приблизна кількість записів - %1.<byte value="xd" />
Відновити?</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы:
<byte value="xd" />%1</source>
        <translation>Помилка відкриття таблиці:
<byte value="xd" />%1</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы:
<byte value="xd" />Таблица DBF слишком велика для отчёта: %1 (%2 записей; в отчёте их не больше %3)</source>
        <translation>Помилка відкриття таблиці:
<byte value="xd" />Таблиця DBF завелика для звіту: %1 (записів: %2; у звіті їх не більше ніж %3)</translation>
    </message>
</context>
<context>
    <name>FileReplacement</name>
    <message>
        <source>на диске нет места</source>
        <translation>на диску немає місця</translation>
    </message>
    <message>
        <source>диск защищен от записи</source>
        <translation>диск захищено від запису</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>немає доступу</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>немає такої теки</translation>
    </message>
    <message>
        <source>Не удается записать файл %1: %2</source>
        <translation>Не вдається записати файл %1: %2</translation>
    </message>
    <message>
        <source>Не удается создать файл в папке %1: %2</source>
        <translation>Не вдається створити файл у теці %1: %2</translation>
    </message>
    <message>
        <source>Файл занят другой программой: %1</source>
        <translation>Файл зайнятий іншою програмою: %1</translation>
    </message>
    <message>
        <source>Не удается прочитать файл %1: %2</source>
        <translation>Не вдається прочитати файл %1: %2</translation>
    </message>
</context>
<context>
    <name>Layouts</name>
    <message>
        <source>  - количество полей</source>
        <translation>  - кількість полів</translation>
    </message>
    <message>
        <source>  - названия полей</source>
        <translation>  - назви полів</translation>
    </message>
    <message>
        <source>  - тип полей</source>
        <translation>  - тип полів</translation>
    </message>
    <message>
        <source>  - размер полей</source>
        <translation>  - розмір полів</translation>
    </message>
</context>
<context>
    <name>RefTables</name>
    <message>
        <source>Ошибка создания справочника.</source>
        <translation>Помилка створення довідника.</translation>
    </message>
    <message>
        <source>Ошибка открытия справочника:
<byte value="xd" /></source>
        <translation>Помилка відкриття довідника:
<byte value="xd" /></translation>
    </message>
    <message>
        <source>Ошибка создания признаков дохода</source>
        <translation>Помилка створення ознак доходу</translation>
    </message>
    <message>
        <source>Ошибка открытия признаков дохода:
<byte value="xd" /></source>
        <translation>Помилка відкриття ознак доходу:
<byte value="xd" /></translation>
    </message>
    <message>
        <source>Ошибка создания кодов льгот</source>
        <translation>Помилка створення кодів пільг</translation>
    </message>
    <message>
        <source>Ошибка открытия кодов льгот:
<byte value="xd" /></source>
        <translation>Помилка відкриття кодів пільг:
<byte value="xd" /></translation>
    </message>
    <message>
        <source>Стравочник списочного состава не заполнен</source>
        <translation>Довідник спискового складу не заповнено</translation>
    </message>
    <message>
        <source>Справочник списочного состава не заполнен. Можно создать пустой справочник,<byte value="xd" />чтобы заполнить его вручную, или попробовать найти этот файл на диске, если<byte value="xd" />Вы заполняли его для Вальдерон.<byte value="xd" /><byte value="xd" />&lt;ОК&gt; - искать готовый справоник (рекомендуется)<byte value="xd" />&lt;Отмена&gt; - создать пустой справочник</source>
        <translation>Довідник спискового складу не заповнено. Можна створити порожній довідник,<byte value="xd" />щоб заповнити його вручну, або спробувати знайти цей файл на диску, якщо<byte value="xd" />Ви заповнювали його для Вальдерон.<byte value="xd" /><byte value="xd" />&lt;ОК&gt; - шукати готовий довідник (рекомендовано)<byte value="xd" />&lt;Скасувати&gt; - створити порожній довідник</translation>
    </message>
    <message>
        <source>Поиск справочника списочного состава</source>
        <translation>Пошук довідника спискового складу</translation>
    </message>
    <message>
        <source>Справочник списочного состава (spr.dbf)|spr.dbf</source>
        <translation>Довідник спискового складу (spr.dbf)|spr.dbf</translation>
    </message>
    <message>
        <source>Нет доступа к файлу</source>
        <translation>Немає доступу до файлу</translation>
    </message>
    <message>
        <source>Не удается импортировать файл '%1'. <byte value="xd" /><byte value="xd" />Повторить попытку?</source>
        <translation>Не вдається імпортувати файл '%1'. <byte value="xd" /><byte value="xd" />Спробувати ще раз?</translation>
    </message>
    <message>
        <source>Создание справочника</source>
        <translation>Створення довідника</translation>
    </message>
    <message>
        <source>Отказаться от импорта и создать пустой справочник?</source>
        <translation>Відмовитися від імпорту і створити порожній довідник?</translation>
    </message>
    <message>
        <source>Файл импортирован</source>
        <translation>Файл імпортовано</translation>
    </message>
    <message>
        <source>Справочник списочного состава успешно импортирован.</source>
        <translation>Довідник спискового складу успішно імпортовано.</translation>
    </message>
</context>
<context>
    <name>Requisites</name>
    <message>
        <source>&lt;без названия&gt;</source>
        <translation>&lt;без назви&gt;</translation>
    </message>
</context>
<context>
    <name>Saving</name>
    <message>
        <source>AppendFrom не прошел!!</source>
        <translation>AppendFrom не вдався!!</translation>
    </message>
    <message>
        <source>Не удается создать резервную копию %1:
%2</source>
        <translation>Не вдається створити резервну копію %1:
%2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Код предприятия должен содержать от 8 до 10 цифр.</source>
        <translation>Код підприємства має містити від 8 до 10 цифр.</translation>
    </message>
    <message>
        <source>Код предприятия может содержать только цифры.</source>
        <translation>Код підприємства може містити лише цифри.</translation>
    </message>
    <message>
        <source>Код предприятия не задан: в новые записи он не попадёт.
Его задаёт администратор командой

talver --set-company-code КОД

(код ЕГРПОУ или 10-значный идентификационный номер).</source>
        <translation>Код підприємства не задано: до нових записів він не потрапить.
Його задає адміністратор командою

talver --set-company-code КОД

(код ЄДРПОУ або 10-значний ідентифікаційний номер).</translation>
    </message>
</context>
<context>
    <name>Undo</name>
    <message>
        <source>Рабочая копия не открыта</source>
        <translation>Робочу копію не відкрито</translation>
    </message>
    <message>
        <source>Не удается записать файл %1: %2</source>
        <translation>Не вдається записати файл %1: %2</translation>
    </message>
</context>
<context>
    <name>talver::ConvertQuestionDialog</name>
    <message>
        <source>Преобразование файла</source>
        <translation>Перетворення файлу</translation>
    </message>
    <message>
        <source>Запрашиваемый файл был сохранен в старом формате, поэтому при открытии будет автоматически преобразован в новый.</source>
        <translation>Запитаний файл було збережено в старому форматі, тому під час відкриття його буде автоматично перетворено на новий.</translation>
    </message>
    <message>
        <source>Поместить старые суммы дохода и налога в:</source>
        <translation>Помістити старі суми доходу і податку в:</translation>
    </message>
    <message>
        <source>Выплаченные суммы</source>
        <translation>Виплачені суми</translation>
    </message>
    <message>
        <source>Начисленные суммы</source>
        <translation>Нараховані суми</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>О&amp;тмена</source>
        <translation>&amp;Скасувати</translation>
    </message>
</context>
</TS>
