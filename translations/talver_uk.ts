<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
<context>
    <name>AboutDialog</name>
    <message>
        <source>О программе</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>Тальвер</source>
        <translation>Тальвер</translation>
    </message>
    <message>
        <source>Версия 1.0</source>
        <translation>Версія 1.0</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Недостаточно памяти для выполнения операции.</source>
        <translation>Недостатньо пам’яті для виконання операції.</translation>
    </message>
    <message>
        <source>Неизвестная ошибка.</source>
        <translation>Невідома помилка.</translation>
    </message>
</context>
<context>
    <name>BulkFill</name>
    <message>
        <source>выплачен</source>
        <translation>виплачений</translation>
    </message>
    <message>
        <source>перечислен</source>
        <translation>перерахований</translation>
    </message>
    <message>
        <source>начислен</source>
        <translation>нарахований</translation>
    </message>
    <message>
        <source>Недопустимая операция.</source>
        <translation>Неприпустима операція.</translation>
    </message>
    <message>
        <source>Деление на ноль.</source>
        <translation>Ділення на нуль.</translation>
    </message>
    <message>
        <source>Переполнение при операции с плавающей точкой.</source>
        <translation>Переповнення під час операції з рухомою комою.</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы.</source>
        <translation>Помилка відкриття таблиці.</translation>
    </message>
</context>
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
        <source>Эти ошибки относятся к незаполняемым полям<byte value="xd"/>
итоговых записей. Некоторые поля должны быть<byte value="xd"/>
пустыми. При автоисправлении они очищаются.</source>
        <translation>Ці помилки стосуються незаповнюваних полів<byte value="xd"/>
підсумкових записів. Деякі поля мають бути<byte value="xd"/>
порожніми. Під час автовиправлення вони очищаються.</translation>
    </message>
    <message>
        <source>Данные о руководителях неверны</source>
        <translation>Дані про керівників неправильні</translation>
    </message>
    <message>
        <source>Данные о главном бухгалтере и директоре отсутствуют<byte value="xd"/>
в таблице или не соответствуют настройкам<byte value="xd"/>
программы. При автоисправлении они будут приведены<byte value="xd"/>
в соответствие с этими настройками.</source>
        <translation>Дані про головного бухгалтера і директора відсутні<byte value="xd"/>
в таблиці або не відповідають налаштуванням<byte value="xd"/>
програми. Під час автовиправлення їх буде приведено<byte value="xd"/>
у відповідність до цих налаштувань.</translation>
    </message>
    <message>
        <source>Итоговые суммы неверны</source>
        <translation>Підсумкові суми неправильні</translation>
    </message>
    <message>
        <source>Итоговые суммы, указанные в итоговой записи<byte value="xd"/>
таблицы, не совпадают с реальными.<byte value="xd"/>
При автоисправлении они будут пересчитаны.</source>
        <translation>Підсумкові суми, зазначені в підсумковому записі<byte value="xd"/>
таблиці, не збігаються з реальними.<byte value="xd"/>
Під час автовиправлення їх буде перераховано.</translation>
    </message>
    <message>
        <source>Нарушена логика итоговой записи</source>
        <translation>Порушено логіку підсумкового запису</translation>
    </message>
    <message>
        <source>Итоговая запись отсутствует, либо встречается<byte value="xd"/>
неоднократно. При автоисправлении она будет<byte value="xd"/>
создана заново.</source>
        <translation>Підсумковий запис відсутній або трапляється<byte value="xd"/>
кілька разів. Під час автовиправлення його буде<byte value="xd"/>
створено заново.</translation>
    </message>
    <message>
        <source>Нарушена последовательность записей</source>
        <translation>Порушено послідовність записів</translation>
    </message>
    <message>
        <source>Порядковые номера записей не совпадают с их<byte value="xd"/>
физическим расположением в таблице. При<byte value="xd"/>
автоисправлении они будут пронумерованы заново.</source>
        <translation>Порядкові номери записів не збігаються з їхнім<byte value="xd"/>
фізичним розташуванням у таблиці. Під час<byte value="xd"/>
автовиправлення їх буде пронумеровано заново.</translation>
    </message>
    <message>
        <source>Нарушена последовательность итоговых записей</source>
        <translation>Порушено послідовність підсумкових записів</translation>
    </message>
    <message>
        <source>Итоговые записи расположены не в порядке,<byte value="xd"/>
заданном в пункте Сервис-&gt;Параметры. При<byte value="xd"/>
автоисправлении они будут переставлены.</source>
        <translation>Підсумкові записи розташовані не в порядку,<byte value="xd"/>
заданому в пункті Сервіс-&gt;Параметри. Під час<byte value="xd"/>
автовиправлення їх буде переставлено.</translation>
    </message>
    <message>
        <source>Пара &quot;ИДЕН.КОД + ПРИЗНАК ДОХОДА&quot; не уникальна</source>
        <translation>Пара &quot;ІДЕНТ.КОД + ОЗНАКА ДОХОДУ&quot; не унікальна</translation>
    </message>
    <message>
        <source>Обнаружены записи с одинаковыми полями ИДЕН КОД<byte value="xd"/>
и ПРИЗНАК ДОХОДА. При автоисправлении они будут<byte value="xd"/>
объединены, а суммы - сложены.</source>
        <translation>Виявлено записи з однаковими полями ІДЕНТ.КОД<byte value="xd"/>
і ОЗНАКА ДОХОДУ. Під час автовиправлення їх буде<byte value="xd"/>
об&apos;єднано, а суми - додано.</translation>
    </message>
    <message>
        <source>Значение &quot;ДАТА УВОЛЬНЕНИЯ&quot; не допустимо</source>
        <translation>Значення &quot;ДАТА ЗВІЛЬНЕННЯ&quot; неприпустиме</translation>
    </message>
    <message>
        <source>Обнаружено некорректное заполнение даты.<byte value="xd"/>
В частности, дата увольнения должна приходиться<byte value="xd"/>
на текущий квартал, или же не заполняться вовсе.<byte value="xd"/>
Исправляется автоматически.</source>
        <translation>Виявлено некоректне заповнення дати.<byte value="xd"/>
Зокрема, дата звільнення має припадати<byte value="xd"/>
на поточний квартал або не заповнюватися зовсім.<byte value="xd"/>
Виправляється автоматично.</translation>
    </message>
    <message>
        <source>Значение &quot;ДАТА ПРИЕМА&quot; не допустимо</source>
        <translation>Значення &quot;ДАТА ПРИЙНЯТТЯ&quot; неприпустиме</translation>
    </message>
    <message>
        <source>Обнаружено некорректное заполнение даты.<byte value="xd"/>
В частности, дата приема должна приходиться<byte value="xd"/>
на текущий квартал, или же не заполняться вовсе.<byte value="xd"/>
Исправляется автоматически.</source>
        <translation>Виявлено некоректне заповнення дати.<byte value="xd"/>
Зокрема, дата прийняття має припадати<byte value="xd"/>
на поточний квартал або не заповнюватися зовсім.<byte value="xd"/>
Виправляється автоматично.</translation>
    </message>
    <message>
        <source>&quot;ТИП ПРЕДПРИЯТИЯ&quot; не соответствует настройке</source>
        <translation>&quot;ТИП ПІДПРИЄМСТВА&quot; не відповідає налаштуванню</translation>
    </message>
    <message>
        <source>Значение поля ТИП ПРЕДПРИЯТИЯ не соответствует<byte value="xd"/>
типу предприятия, заданному в настройках<byte value="xd"/>
программы. При автоисправлении оно будет приведено<byte value="xd"/>
в соответствие с настройкой во всех записях.</source>
        <translation>Значення поля ТИП ПІДПРИЄМСТВА не відповідає<byte value="xd"/>
типу підприємства, заданому в налаштуваннях<byte value="xd"/>
програми. Під час автовиправлення його буде приведено<byte value="xd"/>
у відповідність до налаштування в усіх записах.</translation>
    </message>
    <message>
        <source>&quot;ЕГРПОУ&quot; не соответствует настройке</source>
        <translation>&quot;ЄДРПОУ&quot; не відповідає налаштуванню</translation>
    </message>
    <message>
        <source>Значение поля ЕГРПОУ не соответствует коду<byte value="xd"/>
предприятия, заданному в настройках программы.<byte value="xd"/>
При автоисправлении оно будет приведено<byte value="xd"/>
в соответствие с настройкой во всех записях.</source>
        <translation>Значення поля ЄДРПОУ не відповідає коду<byte value="xd"/>
підприємства, заданому в налаштуваннях програми.<byte value="xd"/>
Під час автовиправлення його буде приведено<byte value="xd"/>
у відповідність до налаштування в усіх записах.</translation>
    </message>
    <message>
        <source>Значения &quot;ГОД&quot; не допустимы или разные</source>
        <translation>Значення &quot;РІК&quot; неприпустимі або різні</translation>
    </message>
    <message>
        <source>Значение поля ГОД введено неверно или различается<byte value="xd"/>
от записи к записи. Автоматически эта ошибка<byte value="xd"/>
не исправляется. Рекомендуется отметить все записи<byte value="xd"/>
и заполнить их требуемым значением.</source>
        <translation>Значення поля РІК введено неправильно або воно різниться<byte value="xd"/>
від запису до запису. Автоматично ця помилка<byte value="xd"/>
не виправляється. Рекомендується позначити всі записи<byte value="xd"/>
і заповнити їх потрібним значенням.</translation>
    </message>
    <message>
        <source>Значения &quot;КВАРТАЛ&quot; не допустимы или разные</source>
        <translation>Значення &quot;КВАРТАЛ&quot; неприпустимі або різні</translation>
    </message>
    <message>
        <source>Значение поля КВАРТАЛ введено неверно или<byte value="xd"/>
различается от записи к записи. Автоматически эта<byte value="xd"/>
ошибка не исправляется. Рекомендуется отметить все<byte value="xd"/>
записи и заполнить их требуемым значением.</source>
        <translation>Значення поля КВАРТАЛ введено неправильно або<byte value="xd"/>
воно різниться від запису до запису. Автоматично ця<byte value="xd"/>
помилка не виправляється. Рекомендується позначити всі<byte value="xd"/>
записи і заповнити їх потрібним значенням.</translation>
    </message>
    <message>
        <source>Значение &quot;ПРИЗНАК УДАЛЕННОЙ ЗАПИСИ&quot; не допустимо</source>
        <translation>Значення &quot;ОЗНАКА ВИДАЛЕНОГО ЗАПИСУ&quot; неприпустиме</translation>
    </message>
    <message>
        <source>Значение поля ПРИЗНАК УДАЛЕННОЙ ЗАПИСИ введено<byte value="xd"/>
неверно. Эта ошибка исправима только вручную.<byte value="xd"/>
Рекомендуется отметить все записи с ошибочным<byte value="xd"/>
значением этого поля и заполнить их.</source>
        <translation>Значення поля ОЗНАКА ВИДАЛЕНОГО ЗАПИСУ введено<byte value="xd"/>
неправильно. Цю помилку можна виправити лише вручну.<byte value="xd"/>
Рекомендується позначити всі записи з помилковим<byte value="xd"/>
значенням цього поля і заповнити їх.</translation>
    </message>
    <message>
        <source>Значение &quot;ВИД ЛЬГОТ&quot; не допустимо</source>
        <translation>Значення &quot;ОЗНАКА ПІЛЬГИ&quot; неприпустиме</translation>
    </message>
    <message>
        <source>Указанный код льготы не найден в справочнике<byte value="xd"/>
или срок действия льготы не распространяется<byte value="xd"/>
на отчетный квартал.</source>
        <translation>Зазначений код пільги не знайдено в довіднику<byte value="xd"/>
або строк дії пільги не поширюється<byte value="xd"/>
на звітний квартал.</translation>
    </message>
    <message>
        <source>Значение &quot;ВИД ДОХОДА&quot; не допустимо</source>
        <translation>Значення &quot;ОЗНАКА ДОХОДУ&quot; неприпустиме</translation>
    </message>
    <message>
        <source>Указанный вид дохода не найден в справочнике<byte value="xd"/>
или срок действия вида дохода не распространяется<byte value="xd"/>
на отчетный квартал.</source>
        <translation>Зазначену ознаку доходу не знайдено в довіднику<byte value="xd"/>
або строк дії ознаки доходу не поширюється<byte value="xd"/>
на звітний квартал.</translation>
    </message>
    <message>
        <source>Значение &quot;ИДЕН.КОД&quot; не допустимо</source>
        <translation>Значення &quot;ІДЕНТ.КОД&quot; неприпустиме</translation>
    </message>
    <message>
        <source>Идентификационный код введен неверно. Он должен<byte value="xd"/>
состоять из десяти цифр.<byte value="xd"/>
Эта ошибка исправляется только вручную.</source>
        <translation>Ідентифікаційний код введено неправильно. Він має<byte value="xd"/>
складатися з десяти цифр.<byte value="xd"/>
Ця помилка виправляється лише вручну.</translation>
    </message>
    <message>
        <source>Превышено допустимое количество записей</source>
        <translation>Перевищено допустиму кількість записів</translation>
    </message>
    <message>
        <source>Превышено предельно допустимое для формы 1ДФ число<byte value="xd"/>
записей. Эта ошибка исправляется только вручную.<byte value="xd"/>
Рекомендуется воспользоваться операциями копирования<byte value="xd"/>
и вставки чтобы разбить эту таблицу на несколько.</source>
        <translation>Перевищено граничну для форми 1ДФ кількість<byte value="xd"/>
записів. Ця помилка виправляється лише вручну.<byte value="xd"/>
Рекомендується скористатися операціями копіювання<byte value="xd"/>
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
    <name>CliCheck</name>
    <message>
        <source>Недостаточно памяти</source>
        <translation>Недостатньо пам’яті</translation>
    </message>
    <message>
        <source>Ошибка совместного доступа:
<byte value="xd"/>%1</source>
        <translation>Помилка спільного доступу:
<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: это не обычный файл</source>
        <translation>Не вдалося відкрити файл %1: це не звичайний файл</translation>
    </message>
    <message>
        <source>Не удается создать временную таблицу.</source>
        <translation>Не вдається створити тимчасову таблицю.</translation>
    </message>
    <message>
        <source>Не удается произвести преобразование таблицы из старого формата в новый.</source>
        <translation>Не вдається перетворити таблицю зі старого формату в новий.</translation>
    </message>
    <message>
        <source>Проверка таблицы закончена. Ошибок нет.</source>
        <translation>Перевірку таблиці завершено. Помилок немає.</translation>
    </message>
    <message>
        <source>Не удается сохранить файл.</source>
        <translation>Не вдається зберегти файл.</translation>
    </message>
</context>
<context>
    <name>CliCommands</name>
    <message>
        <source>Использование: talver-cli КОМАНДА АРГУМЕНТЫ

Команды:
  export FILE [--excel] [--delimiter D] [--encoding E]
                   вывести файл DBF как CSV в UTF-8: строка имен полей, затем по
                   строке на запись (текст без концевых пробелов, числа как записаны,
                   даты как дд.мм.гггг).
                   --excel: для электронной таблицы (&quot;;&quot;, концы строк Windows, UTF-8
                   с BOM, десятичная запятая, коды как =&quot;0123&quot;, чтобы сохранить
                   ведущие нули); --delimiter &quot;;&quot;, &quot;,&quot;, &quot;|&quot; или tab; --encoding
                   utf-8, utf-8-bom или windows-1251
  layout FILE      вывести, какой структуре таблицы отвечает файл, или чем он
                   отличается от структуры отчета
  check [--json] FILE...
                   проверить каждый отчет, как это делает &quot;Проверка&quot; программы, с
                   реквизитами и справочниками папки программы (TALVER_HOME или папка
                   самой программы); вывести имя файла, затем каждую найденную ошибку.
                   --json: один документ JSON, по каждому файлу каждая ошибка с ее
                   правилом, видом, сообщением и числом и записями, к которым она
                   относится (место в файле, NP, TIN, поле)
  fix FILE -o OUT [--force]
                   исправить автоматически и сохранить результат в OUT, как программа
                   сохраняет отчет; вывести ошибки, которые может исправить только
                   пользователь. FILE никогда не меняется; существующий OUT
                   заменяется только с --force
  import FILE.csv -o REPORT [--append] [--force] [--skip-bad] [--year Y] [--quarter Q]
                   прочитать записи файла CSV (&quot;,&quot; &quot;;&quot; или tab, UTF-8 или
                   Windows-1251, строка заголовка с именами полей) в новый отчет или,
                   с --append, добавить их в REPORT; год и квартал из файла, иначе
                   --year/--quarter (по умолчанию квартал перед текущим). Каждая строка,
                   которую нельзя принять, выводится с ее номером, и ничего не
                   записывается, если не задан --skip-bad; код завершения 1, когда
                   есть отказанные строки
  print FILE -o OUT.pdf [--landscape] [--type zvitnyi|novyi|utochniuiuchyi] [--force]
                   напечатать отчет в его естественном порядке по шаблону печати папки
                   программы (Portrait.frf или Landscap.frf) в файл PDF с реквизитами
                   папки программы, с отметкой &quot;Звітний&quot; (по умолчанию), &quot;Звітний
                   новий&quot; или &quot;Уточнюючий&quot;; FILE никогда не меняется
  --help           этот текст
  --version        версия программы

Код завершения: 0 успех (ошибок нет), 1 найдены ошибки (check, fix), 2 сбой (причина
в стандартном потоке ошибок; check продолжает с остальными файлами).
</source>
        <translation>Використання: talver-cli КОМАНДА АРГУМЕНТИ

Команди:
  export FILE [--excel] [--delimiter D] [--encoding E]
                   вивести файл DBF як CSV в UTF-8: рядок імен полів, потім по
                   рядку на запис (текст без кінцевих пропусків, числа як записані,
                   дати як дд.мм.рррр).
                   --excel: для електронної таблиці (&quot;;&quot;, кінці рядків Windows, UTF-8
                   з BOM, десяткова кома, коди як =&quot;0123&quot;, щоб зберегти
                   початкові нулі); --delimiter &quot;;&quot;, &quot;,&quot;, &quot;|&quot; або tab; --encoding
                   utf-8, utf-8-bom або windows-1251
  layout FILE      вивести, якій структурі таблиці відповідає файл, або чим він
                   відрізняється від структури звіту
  check [--json] FILE...
                   перевірити кожен звіт, як це робить &quot;Перевірка&quot; програми, з
                   реквізитами й довідниками папки програми (TALVER_HOME або папка
                   самої програми); вивести ім’я файлу, потім кожну знайдену помилку.
                   --json: один документ JSON, для кожного файлу кожна помилка з її
                   правилом, видом, повідомленням і кількістю та записами, яких вона
                   стосується (місце у файлі, NP, TIN, поле)
  fix FILE -o OUT [--force]
                   виправити автоматично й зберегти результат в OUT, як програма
                   зберігає звіт; вивести помилки, які може виправити лише
                   користувач. FILE ніколи не змінюється; наявний OUT
                   замінюється лише з --force
  import FILE.csv -o REPORT [--append] [--force] [--skip-bad] [--year Y] [--quarter Q]
                   прочитати записи файлу CSV (&quot;,&quot; &quot;;&quot; або tab, UTF-8 або
                   Windows-1251, рядок заголовка з іменами полів) у новий звіт або,
                   з --append, додати їх до REPORT; рік і квартал з файлу, інакше
                   --year/--quarter (типово квартал перед поточним). Кожен рядок,
                   який не можна прийняти, виводиться з його номером, і нічого не
                   записується, якщо не задано --skip-bad; код завершення 1, коли
                   є відхилені рядки
  print FILE -o OUT.pdf [--landscape] [--type zvitnyi|novyi|utochniuiuchyi] [--force]
                   надрукувати звіт у його природному порядку за шаблоном друку папки
                   програми (Portrait.frf або Landscap.frf) у файл PDF з реквізитами
                   папки програми, з позначкою &quot;Звітний&quot; (типово), &quot;Звітний
                   новий&quot; або &quot;Уточнюючий&quot;; FILE ніколи не змінюється
  --help           цей текст
  --version        версія програми

Код завершення: 0 успіх (помилок немає), 1 знайдено помилки (check, fix), 2 збій (причина
у стандартному потоці помилок; check продовжує з іншими файлами).
</translation>
    </message>
    <message>
        <source>--delimiter: &quot;;&quot;, &quot;,&quot;, &quot;|&quot; или tab</source>
        <translation>--delimiter: &quot;;&quot;, &quot;,&quot;, &quot;|&quot; або tab</translation>
    </message>
    <message>
        <source>--encoding: utf-8, utf-8-bom или windows-1251</source>
        <translation>--encoding: utf-8, utf-8-bom або windows-1251</translation>
    </message>
    <message>
        <source>лишний аргумент %1</source>
        <translation>зайвий аргумент %1</translation>
    </message>
    <message>
        <source>нужен FILE</source>
        <translation>потрібен FILE</translation>
    </message>
    <message>
        <source>ни одна структура не подходит; отличия от ReportLayout:
</source>
        <translation>жодна структура не підходить; відмінності від ReportLayout:
</translation>
    </message>
    <message>
        <source>talver-cli: не удается создать временную папку
</source>
        <translation>talver-cli: не вдається створити тимчасову папку
</translation>
    </message>
    <message>
        <source>talver-cli: не удается прочитать стандартный ввод
</source>
        <translation>talver-cli: не вдається прочитати стандартне введення
</translation>
    </message>
    <message>
        <source>talver-cli: не удается записать вывод: %1
</source>
        <translation>talver-cli: не вдається записати виведення: %1
</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>помилка запису</translation>
    </message>
    <message>
        <source>talver-cli: неизвестная команда или неверные аргументы

%1</source>
        <translation>talver-cli: невідома команда або неправильні аргументи

%1</translation>
    </message>
</context>
<context>
    <name>CliImport</name>
    <message>
        <source>%1 ждет число от %2 до %3</source>
        <translation>%1 очікує число від %2 до %3</translation>
    </message>
    <message>
        <source>лишний аргумент %1</source>
        <translation>зайвий аргумент %1</translation>
    </message>
    <message>
        <source>нужны FILE.csv и -o REPORT</source>
        <translation>потрібні FILE.csv і -o REPORT</translation>
    </message>
    <message>
        <source>%1: файл уже есть; --force заменяет его, --append добавляет к нему
</source>
        <translation>%1: файл уже існує; --force замінює його, --append додає до нього
</translation>
    </message>
    <message>
        <source>%1: нет такого файла, добавлять не к чему
</source>
        <translation>%1: такого файлу немає, додавати нема до чого
</translation>
    </message>
    <message>
        <source>%1: не отчет формы 1ДФ, добавлять в него нельзя</source>
        <translation>%1: не звіт форми 1ДФ, додавати до нього не можна</translation>
    </message>
    <message>
        <source>Не удается записать файл %1</source>
        <translation>Не вдається записати файл %1</translation>
    </message>
    <message>
        <source>%1: отказано строк: %2; ничего не записано (--skip-bad записывает остальные)
</source>
        <translation>%1: відхилено рядків: %2; нічого не записано (--skip-bad записує решту)
</translation>
    </message>
    <message>
        <source>%1: записей загружено: %2
</source>
        <translation>%1: записів завантажено: %2
</translation>
    </message>
    <message>
        <source>№ %1</source>
        <translation>№ %1</translation>
    </message>
    <message>
        <source>%1: столбец «%2» не сопоставлен с полем отчета и не загружается
</source>
        <translation>%1: стовпець «%2» не зіставлено з полем звіту, його не завантажено
</translation>
    </message>
</context>
<context>
    <name>CliMain</name>
    <message>
        <source>talver-cli: print: не удается запустить talver-print: %1
</source>
        <translation>talver-cli: print: не вдається запустити talver-print: %1
</translation>
    </message>
</context>
<context>
    <name>CliMessages</name>
    <message>
        <source>%1: входной файл никогда не перезаписывается
</source>
        <translation>%1: вхідний файл ніколи не перезаписується
</translation>
    </message>
    <message>
        <source>%1: файл уже есть; --force заменяет его
</source>
        <translation>%1: файл уже існує; --force замінює його
</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы:
<byte value="xd"/>%1</source>
        <translation>Помилка відкриття таблиці:
<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Ошибка создания таблицы.</source>
        <translation>Помилка створення таблиці.</translation>
    </message>
</context>
<context>
    <name>CliPrint</name>
    <message>
        <source>talver-cli: --type %1: допустимо одно из %2
</source>
        <translation>talver-cli: --type %1: допустиме одне з %2
</translation>
    </message>
    <message>
        <source>talver-cli: print работает только в talver-print
</source>
        <translation>talver-cli: print працює лише в talver-print
</translation>
    </message>
    <message>
        <source>%1: не шаблон печати Тальвера (%2)
</source>
        <translation>%1: не шаблон друку Тальвера (%2)
</translation>
    </message>
    <message>
        <source>%1: нет такого шаблона
</source>
        <translation>%1: такого шаблону немає
</translation>
    </message>
</context>
<context>
    <name>ColumnDialog</name>
    <message>
        <source>Столбцы</source>
        <translation>Стовпці</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Додати</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Доступные</source>
        <translation>Доступні</translation>
    </message>
    <message>
        <source>Отображаемые</source>
        <translation>Показані</translation>
    </message>
</context>
<context>
    <name>ColumnLayout</name>
    <message>
        <source>№</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Кв.</source>
        <translation>Кв.</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Рік</translation>
    </message>
    <message>
        <source>ЕГРПОУ</source>
        <translation>ЄДРПОУ</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Таб. номер</source>
        <translation>Таб. номер</translation>
    </message>
    <message>
        <source>Иден. код</source>
        <translation>Ідент. код</translation>
    </message>
    <message>
        <source>Фамилия И.О.</source>
        <translation>Прізвище І.П.</translation>
    </message>
    <message>
        <source>Доход (Н)</source>
        <translation>Дохід (Н)</translation>
    </message>
    <message>
        <source>Доход (В)</source>
        <translation>Дохід (В)</translation>
    </message>
    <message>
        <source>Налог (Н)</source>
        <translation>Податок (Н)</translation>
    </message>
    <message>
        <source>Налог (П)</source>
        <translation>Податок (П)</translation>
    </message>
    <message>
        <source>Вид дохода</source>
        <translation>Ознака доходу</translation>
    </message>
    <message>
        <source>Принят</source>
        <translation>Прийнятий</translation>
    </message>
    <message>
        <source>Уволен</source>
        <translation>Звільнений</translation>
    </message>
    <message>
        <source>Льготы</source>
        <translation>Пільги</translation>
    </message>
    <message>
        <source>Удален</source>
        <translation>Видалений</translation>
    </message>
</context>
<context>
    <name>CsvImport</name>
    <message>
        <source>UTF-8 с BOM</source>
        <translation>UTF-8 з BOM</translation>
    </message>
    <message>
        <source>Не удается прочитать файл %1: %2</source>
        <translation>Не вдається прочитати файл %1: %2</translation>
    </message>
    <message>
        <source>В файле нет строки заголовков.</source>
        <translation>У файлі немає рядка заголовків.</translation>
    </message>
    <message>
        <source>Строка %1: %2</source>
        <translation>Рядок %1: %2</translation>
    </message>
    <message>
        <source>Ни один столбец файла не сопоставлен с полем отчета: в первой строке нужны заголовки столбцов (например, TIN, S_NAR или &quot;Иден. код&quot;, &quot;Доход (Н)&quot;).</source>
        <translation>Жоден стовпець файлу не зіставлено з полем звіту: у першому рядку потрібні заголовки стовпців (наприклад, TIN, S_NAR або &quot;Ідент. код&quot;, &quot;Дохід (Н)&quot;).</translation>
    </message>
    <message>
        <source>кавычки не закрыты до конца файла</source>
        <translation>лапки не закрито до кінця файлу</translation>
    </message>
    <message>
        <source>значений больше, чем столбцов в строке заголовков</source>
        <translation>значень більше, ніж стовпців у рядку заголовків</translation>
    </message>
    <message>
        <source>сумма %1 в столбце «%2» не число</source>
        <translation>сума %1 у стовпці «%2» не число</translation>
    </message>
    <message>
        <source>значение %1 в столбце «%2» не число</source>
        <translation>значення %1 у стовпці «%2» не число</translation>
    </message>
    <message>
        <source>значение %1 в столбце «%2» не целое число</source>
        <translation>значення %1 у стовпці «%2» не ціле число</translation>
    </message>
    <message>
        <source>сумма %1 в столбце «%2» не помещается в поле %3 (%4 знаков)</source>
        <translation>сума %1 у стовпці «%2» не вміщується в поле %3 (%4 знаків)</translation>
    </message>
    <message>
        <source>значение %1 в столбце «%2» не помещается в поле %3 (%4 знаков)</source>
        <translation>значення %1 у стовпці «%2» не вміщується в поле %3 (%4 знаків)</translation>
    </message>
    <message>
        <source>дата %1 в столбце «%2» не дата вида дд.мм.гггг, дд.мм.гг или гггг-мм-дд</source>
        <translation>дата %1 у стовпці «%2» не дата виду дд.мм.рррр, дд.мм.рр або рррр-мм-дд</translation>
    </message>
    <message>
        <source>текст %1 в столбце «%2» длиннее %3 знаков</source>
        <translation>текст %1 у стовпці «%2» довший за %3 знаків</translation>
    </message>
</context>
<context>
    <name>CsvImportDialog</name>
    <message>
        <source>точка с запятой</source>
        <translation>крапка з комою</translation>
    </message>
    <message>
        <source>табуляция</source>
        <translation>табуляція</translation>
    </message>
    <message>
        <source>запятая</source>
        <translation>кома</translation>
    </message>
    <message>
        <source>Импорт из CSV</source>
        <translation>Імпорт з CSV</translation>
    </message>
    <message>
        <source>Поле отчета для каждого столбца (первая строка таблицы):</source>
        <translation>Поле звіту для кожного стовпця (перший рядок таблиці):</translation>
    </message>
    <message>
        <source>Год и квартал записей, где в файле их нет:</source>
        <translation>Рік і квартал записів, де у файлі їх немає:</translation>
    </message>
    <message>
        <source>Импортировать</source>
        <translation>Імпортувати</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Файл: %1
Кодировка: %2, разделитель: %3</source>
        <translation>Файл: %1
Кодування: %2, роздільник: %3</translation>
    </message>
    <message>
        <source>(не загружать)</source>
        <translation>(не завантажувати)</translation>
    </message>
    <message>
        <source>Будет загружено записей: %1. Строк с ошибками: %2 (они не загружаются).</source>
        <translation>Буде завантажено записів: %1. Рядків із помилками: %2 (їх не завантажують).</translation>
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
        <source>Лишняя &quot;,&quot;: в числах дробная часть отделяется точкой &quot;.&quot;</source>
        <translation>Зайва &quot;,&quot;: у числах дробова частина відокремлюється крапкою &quot;.&quot;</translation>
    </message>
    <message>
        <source>&quot;)&quot; без парной &quot;(&quot;</source>
        <translation>&quot;)&quot; без парної &quot;(&quot;</translation>
    </message>
    <message>
        <source>Лишнее %1 после законченного выражения</source>
        <translation>Зайве %1 після завершеного виразу</translation>
    </message>
    <message>
        <source>%1 в позиции %2 выражения &quot;%3&quot;</source>
        <translation>%1 у позиції %2 виразу &quot;%3&quot;</translation>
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
        <source>Неверно записано число &quot;%1&quot;</source>
        <translation>Неправильно записане число &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Число вне допустимого диапазона</source>
        <translation>Число поза допустимим діапазоном</translation>
    </message>
    <message>
        <source>Лишняя точка &quot;.&quot; (логические операции пишутся .AND., .OR., .NOT.)</source>
        <translation>Зайва крапка &quot;.&quot; (логічні операції пишуться .AND., .OR., .NOT.)</translation>
    </message>
    <message>
        <source>Неизвестная операция &quot;.%1.&quot;</source>
        <translation>Невідома операція &quot;.%1.&quot;</translation>
    </message>
    <message>
        <source>Недопустимый символ (код %1)</source>
        <translation>Неприпустимий символ (код %1)</translation>
    </message>
    <message>
        <source>Недопустимый символ &quot;%1&quot;</source>
        <translation>Неприпустимий символ &quot;%1&quot;</translation>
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
        <source>Для &quot;$&quot; с обеих сторон нужны строки</source>
        <translation>Для &quot;$&quot; з обох боків потрібні рядки</translation>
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
        <source>&quot;(&quot; без парной &quot;)&quot;</source>
        <translation>&quot;(&quot; без парної &quot;)&quot;</translation>
    </message>
    <message>
        <source>Ожидалась &quot;)&quot;, а найдено %1</source>
        <translation>Очікувалася &quot;)&quot;, а знайдено %1</translation>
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
        <source>У поля &quot;%1&quot; нет допустимого места в записи</source>
        <translation>Поле &quot;%1&quot; не має допустимого місця в записі</translation>
    </message>
    <message>
        <source>Неизвестное поле &quot;%1&quot;</source>
        <translation>Невідоме поле &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Неизвестная функция &quot;%1&quot;</source>
        <translation>Невідома функція &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1: пропущен аргумент</source>
        <translation>%1: пропущено аргумент</translation>
    </message>
    <message>
        <source>%1: ожидалась &quot;,&quot; или &quot;)&quot;, а найдено %2</source>
        <translation>%1: очікувалася &quot;,&quot; або &quot;)&quot;, а знайдено %2</translation>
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
        <source>&quot;%1&quot; — %2, а не условие</source>
        <translation>&quot;%1&quot; — %2, а не умова</translation>
    </message>
    <message>
        <source>У выражения &quot;%1&quot; ключи разной длины</source>
        <translation>Вираз &quot;%1&quot; дає ключі різної довжини</translation>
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
        <translation>недостатньо пам&apos;яті</translation>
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
        <translation>неприпустиме ім&apos;я тегу</translation>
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
        <translation>%1: неприпустиме ім&apos;я</translation>
    </message>
    <message>
        <source>%1: имя повторяется</source>
        <translation>%1: ім&apos;я повторюється</translation>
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
        <translation>Неприпустиме ім&apos;я тегу: %1</translation>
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
    <name>Deletion</name>
    <message numerus="yes">
        <source>Удалить %n отмеченных записей?</source>
        <translation>
            <numerusform>Видалити %n позначений запис?</numerusform>
            <numerusform>Видалити %n позначені записи?</numerusform>
            <numerusform>Видалити %n позначених записів?</numerusform>
        </translation>
    </message>
    <message>
        <source>Удаление</source>
        <translation>Видалення</translation>
    </message>
</context>
<context>
    <name>DialogPlace</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>О&amp;тмена</source>
        <translation>&amp;Скасувати</translation>
    </message>
</context>
<context>
    <name>DocumentWindow</name>
    <message>
        <source>Настройка столбцов</source>
        <translation>Налаштування стовпців</translation>
    </message>
    <message>
        <source>ОФЛ</source>
        <translation>ОФО</translation>
    </message>
    <message>
        <source>Одно физическое лицо</source>
        <translation>Одна фізична особа</translation>
    </message>
    <message>
        <source>      Фильтр</source>
        <translation>      Фільтр</translation>
    </message>
    <message>
        <source>Условия фильтра</source>
        <translation>Умови фільтра</translation>
    </message>
    <message>
        <source>Включить/Выключить фильтр</source>
        <translation>Увімкнути/Вимкнути фільтр</translation>
    </message>
    <message>
        <source>Виды сортировок</source>
        <translation>Види сортування</translation>
    </message>
    <message>
        <source>Без cортировки</source>
        <translation>Без сортування</translation>
    </message>
    <message>
        <source>По номеру</source>
        <translation>За номером</translation>
    </message>
    <message>
        <source>По иден. коду</source>
        <translation>За ідент. кодом</translation>
    </message>
    <message>
        <source>По таб. номеру</source>
        <translation>За таб. номером</translation>
    </message>
    <message>
        <source>По фамилии</source>
        <translation>За прізвищем</translation>
    </message>
    <message>
        <source>Отм.</source>
        <translation>Позн.</translation>
    </message>
    <message>
        <source>Доход (Н / В)</source>
        <translation>Дохід (Н / В)</translation>
    </message>
    <message>
        <source>Налог (Н / П)</source>
        <translation>Податок (Н / П)</translation>
    </message>
    <message>
        <source>Отметка записей...</source>
        <translation>Позначення записів...</translation>
    </message>
    <message>
        <source>Отметить все  (Серый плюс)</source>
        <translation>Позначити всі  (Сірий плюс)</translation>
    </message>
    <message>
        <source>Снять все отметки  (Серый минус)</source>
        <translation>Зняти всі позначки  (Сірий мінус)</translation>
    </message>
    <message>
        <source>Отметить все кроме итоговых</source>
        <translation>Позначити всі, крім підсумкових</translation>
    </message>
    <message>
        <source>C неверным иден. кодом</source>
        <translation>З неправильним ідент. кодом</translation>
    </message>
    <message>
        <source>C неверным видом дохода</source>
        <translation>З неправильною ознакою доходу</translation>
    </message>
    <message>
        <source>C неверным видом льготы</source>
        <translation>З неправильною ознакою пільги</translation>
    </message>
    <message>
        <source>C неверным признаком удаления</source>
        <translation>З неправильною ознакою видалення</translation>
    </message>
    <message>
        <source>Удалить записи</source>
        <translation>Видалити записи</translation>
    </message>
    <message>
        <source>Настройка столбцов...</source>
        <translation>Налаштування стовпців...</translation>
    </message>
    <message>
        <source>Стандартная установка</source>
        <translation>Стандартне налаштування</translation>
    </message>
    <message>
        <source>Запомнить настройку</source>
        <translation>Запам’ятати налаштування</translation>
    </message>
    <message>
        <source>Обновить фамилии</source>
        <translation>Оновити прізвища</translation>
    </message>
    <message>
        <source>Копировать отмеченные в...</source>
        <translation>Копіювати позначені в...</translation>
    </message>
    <message>
        <source>Буфер обмена</source>
        <translation>Буфер обміну</translation>
    </message>
    <message>
        <source>Переместить отмеченные в...</source>
        <translation>Перемістити позначені в...</translation>
    </message>
    <message>
        <source>Экспорт в список</source>
        <translation>Експорт у список</translation>
    </message>
    <message>
        <source>Файл был изменен. Сохранить изменения?</source>
        <translation>Файл змінено. Зберегти зміни?</translation>
    </message>
    <message>
        <source>новая</source>
        <translation>новий</translation>
    </message>
    <message>
        <source>Записи, удовлетворяющие условию фильтра, отсутствуют.</source>
        <translation>Записів, що відповідають умові фільтра, немає.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; - недопустимое числовое значение</source>
        <translation>&apos;%1&apos; - неприпустиме числове значення</translation>
    </message>
    <message>
        <source>&apos;%1&apos; - недопустимая дата</source>
        <translation>&apos;%1&apos; - неприпустима дата</translation>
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
        <source>Обнаружена несохраненная таблица 1ДФ.<byte value="xd"/>
Приблизительное число записей - %1.<byte value="xd"/>
Восстановить?</source>
        <translation>Виявлено незбережену таблицю 1ДФ.<byte value="xd"/>
Приблизна кількість записів - %1.<byte value="xd"/>
Відновити?</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы:
<byte value="xd"/>%1</source>
        <translation>Помилка відкриття таблиці:
<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы:
<byte value="xd"/>Таблица DBF слишком велика для отчёта: %1 (%2 записей; в отчёте их не больше %3)</source>
        <translation>Помилка відкриття таблиці:
<byte value="xd"/>Таблиця DBF завелика для звіту: %1 (записів: %2; у звіті їх не більше ніж %3)</translation>
    </message>
</context>
<context>
    <name>FieldEntry</name>
    <message>
        <source>0 - ввод записи</source>
        <translation>0 - введення запису</translation>
    </message>
    <message>
        <source>1 - удаление записи</source>
        <translation>1 - видалення запису</translation>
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
    <name>FillDialog</name>
    <message>
        <source>Заполнение отмеченных</source>
        <translation>Заповнення позначених</translation>
    </message>
    <message>
        <source>Вид дохода</source>
        <translation>Ознака доходу</translation>
    </message>
    <message>
        <source>ЕГРПОУ/Иден.номер</source>
        <translation>ЄДРПОУ/Ідент.номер</translation>
    </message>
    <message>
        <source>Тип предприятия</source>
        <translation>Тип підприємства</translation>
    </message>
    <message>
        <source>Квартал</source>
        <translation>Квартал</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Рік</translation>
    </message>
    <message>
        <source>Доход (начисл)</source>
        <translation>Дохід (нарах)</translation>
    </message>
    <message>
        <source>Налог (начисл)</source>
        <translation>Податок (нарах)</translation>
    </message>
    <message>
        <source>Льгота</source>
        <translation>Пільга</translation>
    </message>
    <message>
        <source>Признак удаления</source>
        <translation>Ознака видалення</translation>
    </message>
    <message>
        <source>Доход (выплачен)</source>
        <translation>Дохід (виплачений)</translation>
    </message>
    <message>
        <source>Налог (перечислен)</source>
        <translation>Податок (перерахований)</translation>
    </message>
    <message>
        <source>0 - введение записи</source>
        <translation>0 - введення запису</translation>
    </message>
    <message>
        <source>1 - удаление записи</source>
        <translation>1 - видалення запису</translation>
    </message>
    <message>
        <source>0 - юридическое лицо</source>
        <translation>0 - юридична особа</translation>
    </message>
    <message>
        <source>1 - физическое лицо</source>
        <translation>1 - фізична особа</translation>
    </message>
    <message>
        <source>Неверные значения.</source>
        <translation>Неправильні значення.</translation>
    </message>
</context>
<context>
    <name>FilterDialog</name>
    <message>
        <source>Фильтр</source>
        <translation>Фільтр</translation>
    </message>
    <message>
        <source>Доход (начисл.)</source>
        <translation>Дохід (нарах.)</translation>
    </message>
    <message>
        <source>Налог (начисл.)</source>
        <translation>Податок (нарах.)</translation>
    </message>
    <message>
        <source>Доход (выпл.)</source>
        <translation>Дохід (випл.)</translation>
    </message>
    <message>
        <source>Налог (перечисл.)</source>
        <translation>Податок (перерах.)</translation>
    </message>
    <message>
        <source>с</source>
        <translation>з</translation>
    </message>
    <message>
        <source>по</source>
        <translation>по</translation>
    </message>
    <message>
        <source>0 - введение записи</source>
        <translation>0 - введення запису</translation>
    </message>
    <message>
        <source>1 - удаление записи</source>
        <translation>1 - видалення запису</translation>
    </message>
    <message>
        <source>Вид дохода</source>
        <translation>Ознака доходу</translation>
    </message>
    <message>
        <source>Вид льготы</source>
        <translation>Ознака пільги</translation>
    </message>
    <message>
        <source>Признак удаления</source>
        <translation>Ознака видалення</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Очистити</translation>
    </message>
    <message>
        <source>&apos;%1&apos; - недопустимое числовое значение</source>
        <translation>&apos;%1&apos; - неприпустиме числове значення</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Справка - Тальвер</source>
        <translation>Довідка - Тальвер</translation>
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
    <name>MainWindow</name>
    <message>
        <source>ESC - прервать процесс</source>
        <translation>ESC - перервати процес</translation>
    </message>
    <message>
        <source>Тальвер</source>
        <translation>Тальвер</translation>
    </message>
    <message>
        <source>Ошибка удаления временного файла - буфер обмена.</source>
        <translation>Помилка видалення тимчасового файлу - буфер обміну.</translation>
    </message>
    <message>
        <source>Ошибка удаления индексного файла.</source>
        <translation>Помилка видалення індексного файлу.</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>Створити</translation>
    </message>
    <message>
        <source>Создать новый файл</source>
        <translation>Створити новий файл</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Відкрити</translation>
    </message>
    <message>
        <source>Открыть сушествующий файл</source>
        <translation>Відкрити наявний файл</translation>
    </message>
    <message>
        <source>Последние файлы</source>
        <translation>Останні файли</translation>
    </message>
    <message>
        <source>Открыть недавно открытый файл</source>
        <translation>Відкрити нещодавно відкритий файл</translation>
    </message>
    <message>
        <source>Импорт из CSV...</source>
        <translation>Імпорт з CSV...</translation>
    </message>
    <message>
        <source>Добавить в отчет записи из файла CSV</source>
        <translation>Додати до звіту записи з файлу CSV</translation>
    </message>
    <message>
        <source>Экспорт в CSV...</source>
        <translation>Експорт у CSV...</translation>
    </message>
    <message>
        <source>Записать записи отчета в файл CSV для электронной таблицы</source>
        <translation>Записати записи звіту у файл CSV для електронної таблиці</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source>Сохранить файл</source>
        <translation>Зберегти файл</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Зберегти як...</translation>
    </message>
    <message>
        <source>Сохранить файл под другим именем</source>
        <translation>Зберегти файл під іншим ім’ям</translation>
    </message>
    <message>
        <source>Сохранить на дискету</source>
        <translation>Зберегти на дискету</translation>
    </message>
    <message>
        <source>Сохранить все</source>
        <translation>Зберегти всі</translation>
    </message>
    <message>
        <source>Сохранить все файлы</source>
        <translation>Зберегти всі файли</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Закрыть текущий файл</source>
        <translation>Закрити поточний файл</translation>
    </message>
    <message>
        <source>Закрыть все</source>
        <translation>Закрити всі</translation>
    </message>
    <message>
        <source>Закрыть все файлы</source>
        <translation>Закрити всі файли</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Друк</translation>
    </message>
    <message>
        <source>Просмотр и печать документа</source>
        <translation>Перегляд і друк документа</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <source>Закрыть все окна и выйти из программы</source>
        <translation>Закрити всі вікна й вийти з програми</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Отменить сделанные изменения</source>
        <translation>Скасувати зроблені зміни</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Повторити</translation>
    </message>
    <message>
        <source>Вернуть изменения обратно</source>
        <translation>Повернути зміни назад</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Вирізати</translation>
    </message>
    <message>
        <source>Вырезать в буфер обмена</source>
        <translation>Вирізати в буфер обміну</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Копіювати</translation>
    </message>
    <message>
        <source>Копировать в буфер обмена</source>
        <translation>Копіювати в буфер обміну</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Вставити</translation>
    </message>
    <message>
        <source>Вставить из  буфера обмена</source>
        <translation>Вставити з буфера обміну</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Найти...</source>
        <translation>Знайти...</translation>
    </message>
    <message>
        <source>Поиск в таблице</source>
        <translation>Пошук у таблиці</translation>
    </message>
    <message>
        <source>Найти далее</source>
        <translation>Знайти далі</translation>
    </message>
    <message>
        <source>Продолжить поиск</source>
        <translation>Продовжити пошук</translation>
    </message>
    <message>
        <source>Найти предыдущее</source>
        <translation>Знайти попереднє</translation>
    </message>
    <message>
        <source>Искать назад к началу таблицы</source>
        <translation>Шукати назад до початку таблиці</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;Вигляд</translation>
    </message>
    <message>
        <source>Настройка столбцов</source>
        <translation>Налаштування стовпців</translation>
    </message>
    <message>
        <source>Настройка столбцов таблицы</source>
        <translation>Налаштування стовпців таблиці</translation>
    </message>
    <message>
        <source>Се&amp;рвис</source>
        <translation>Се&amp;рвіс</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Перевірка</translation>
    </message>
    <message>
        <source>Проверка файла </source>
        <translation>Перевірка файлу </translation>
    </message>
    <message>
        <source>Отметить записи</source>
        <translation>Позначити записи</translation>
    </message>
    <message>
        <source>Заполнить</source>
        <translation>Заповнити</translation>
    </message>
    <message>
        <source>Заполнить поля отмеченных записей</source>
        <translation>Заповнити поля позначених записів</translation>
    </message>
    <message>
        <source>Добавить из списка</source>
        <translation>Додати зі списку</translation>
    </message>
    <message>
        <source>Добавление физических лиц</source>
        <translation>Додавання фізичних осіб</translation>
    </message>
    <message>
        <source>Экспорт в список</source>
        <translation>Експорт у список</translation>
    </message>
    <message>
        <source>Добавить информацию из отмеченных в списочный состав</source>
        <translation>Додати відомості з позначених записів до спискового складу</translation>
    </message>
    <message>
        <source>Параметры...</source>
        <translation>Параметри...</translation>
    </message>
    <message>
        <source>Настройка различных параметров</source>
        <translation>Налаштування різних параметрів</translation>
    </message>
    <message>
        <source>&amp;Окно</source>
        <translation>В&amp;ікно</translation>
    </message>
    <message>
        <source>&amp;Каскадом</source>
        <translation>&amp;Каскадом</translation>
    </message>
    <message>
        <source>Расположить окна с  перекрытием</source>
        <translation>Розташувати вікна з перекриттям</translation>
    </message>
    <message>
        <source>&amp;Рядом</source>
        <translation>&amp;Поруч</translation>
    </message>
    <message>
        <source>Расположить окна без  перекрытия</source>
        <translation>Розташувати вікна без перекриття</translation>
    </message>
    <message>
        <source>&amp;Упорядочить значки</source>
        <translation>&amp;Упорядкувати значки</translation>
    </message>
    <message>
        <source>Выстроить значки окон в нижней части основного окна</source>
        <translation>Вишикувати значки вікон у нижній частині головного вікна</translation>
    </message>
    <message>
        <source>&amp;Минимизировать все</source>
        <translation>&amp;Згорнути всі</translation>
    </message>
    <message>
        <source>Минимизировать все окна</source>
        <translation>Згорнути всі вікна</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Довідка</translation>
    </message>
    <message>
        <source>Вызов справки</source>
        <translation>Виклик довідки</translation>
    </message>
    <message>
        <source>Показать файл справки</source>
        <translation>Показати файл довідки</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>Краткая информация о программе</source>
        <translation>Коротка інформація про програму</translation>
    </message>
    <message>
        <source>Настроить...</source>
        <translation>Налаштувати...</translation>
    </message>
    <message>
        <source>Настройка отображаемых столбцов и их расположения</source>
        <translation>Налаштування показаних стовпців і їх розташування</translation>
    </message>
    <message>
        <source>Стандартная установка</source>
        <translation>Стандартне налаштування</translation>
    </message>
    <message>
        <source>Выставить столбцы по-умолчанию</source>
        <translation>Виставити стовпці за замовчуванням</translation>
    </message>
    <message>
        <source>Запомнить настройку</source>
        <translation>Запам’ятати налаштування</translation>
    </message>
    <message>
        <source>Сохранить текущую настройку столбцов</source>
        <translation>Зберегти поточне налаштування стовпців</translation>
    </message>
    <message>
        <source>С неверным иден. кодом</source>
        <translation>З неправильним ідент. кодом</translation>
    </message>
    <message>
        <source>С неверным видом дохода</source>
        <translation>З неправильною ознакою доходу</translation>
    </message>
    <message>
        <source>С неверным видом льгот</source>
        <translation>З неправильною ознакою пільги</translation>
    </message>
    <message>
        <source>С неверным признаком удаления</source>
        <translation>З неправильною ознакою видалення</translation>
    </message>
    <message>
        <source>Создать новую таблицу 1ДФ</source>
        <translation>Створити нову таблицю 1ДФ</translation>
    </message>
    <message>
        <source>Открыть таблицу 1ДФ</source>
        <translation>Відкрити таблицю 1ДФ</translation>
    </message>
    <message>
        <source>Сохранить таблицу 1ДФ</source>
        <translation>Зберегти таблицю 1ДФ</translation>
    </message>
    <message>
        <source>Предварительный просмотр и печать</source>
        <translation>Попередній перегляд і друк</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Возврат</source>
        <translation>Повернути</translation>
    </message>
    <message>
        <source>Вернуть</source>
        <translation>Повернути зміни</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Додати</translation>
    </message>
    <message>
        <source>Вставить сотрудников из списка</source>
        <translation>Вставити працівників зі списку</translation>
    </message>
    <message>
        <source>Массовое заполнение отмеченных записей</source>
        <translation>Масове заповнення позначених записів</translation>
    </message>
    <message>
        <source>Поиск ошибок в таблице</source>
        <translation>Пошук помилок у таблиці</translation>
    </message>
    <message>
        <source>Реквизиты</source>
        <translation>Реквізити</translation>
    </message>
    <message>
        <source>Реквизиты предприятия и справочники</source>
        <translation>Реквізити підприємства і довідники</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Панель інструментів</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы</source>
        <translation>Помилка відкриття таблиці</translation>
    </message>
    <message>
        <source>Форма 1ДФ - новый файл %1</source>
        <translation>Форма 1ДФ - новий файл %1</translation>
    </message>
    <message>
        <source>Форма 1ДФ &apos;%1&apos;</source>
        <translation>Форма 1ДФ &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Импорт из %1...</source>
        <translation>Імпорт з %1...</translation>
    </message>
    <message>
        <source>Ошибка создания таблицы.
<byte value="xd"/>%1</source>
        <translation>Помилка створення таблиці.
<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Ошибка совместного доступа</source>
        <translation>Помилка спільного доступу</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы:
<byte value="xd"/>%1</source>
        <translation>Помилка відкриття таблиці:
<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Ошибка конвертации</source>
        <translation>Помилка перетворення</translation>
    </message>
    <message>
        <source>Не удается произвести преобразование таблицы из старого формата в новый.</source>
        <translation>Не вдається перетворити таблицю зі старого формату в новий.</translation>
    </message>
    <message>
        <source>Не удается восстановить таблицу 1ДФ:<byte value="xd"/>
%1</source>
        <translation>Не вдається відновити таблицю 1ДФ:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Файл сохранен под именем %1.</source>
        <translation><byte value="xd"/>
Файл збережено під ім’ям %1.</translation>
    </message>
    <message>
        <source>Восстановление</source>
        <translation>Відновлення</translation>
    </message>
    <message>
        <source>Форма 1ДФ - восстановлен %1</source>
        <translation>Форма 1ДФ - відновлений %1</translation>
    </message>
    <message>
        <source>Ошибка открытия</source>
        <translation>Помилка відкриття</translation>
    </message>
    <message>
        <source>Не удается открыть файл. Возможно он занят другой программой.</source>
        <translation>Не вдається відкрити файл. Можливо, він зайнятий іншою програмою.</translation>
    </message>
    <message>
        <source>Операция над таблицей была прервана. Восстановить таблицу в состоянии до операции?</source>
        <translation>Операцію над таблицею було перервано. Відновити таблицю в стані до операції?</translation>
    </message>
    <message>
        <source>Файл %1 не найден.<byte value="xd"/>
Он удален из списка последних файлов.</source>
        <translation>Файл %1 не знайдено.<byte value="xd"/>
Його видалено зі списку останніх файлів.</translation>
    </message>
    <message>
        <source>Не удается создать очередной безымянный файл.</source>
        <translation>Не вдається створити черговий файл без імені.</translation>
    </message>
    <message>
        <source>Формы 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Файлы без имени (noname*.*)|noname*.dbf|Базы данных (*.dbf)|*.dbf|Все файлы (*.*)|*.*</source>
        <translation>Форми 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Файли без імені (noname*.*)|noname*.dbf|Бази даних (*.dbf)|*.dbf|Усі файли (*.*)|*.*</translation>
    </message>
    <message>
        <source>Таблица уже открыта.</source>
        <translation>Таблицю вже відкрито.</translation>
    </message>
    <message>
        <source>Импорт из CSV</source>
        <translation>Імпорт з CSV</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv;*.txt)|*.csv;*.txt|Все файлы (*.*)|*</source>
        <translation>Файли CSV (*.csv;*.txt)|*.csv;*.txt|Усі файли (*.*)|*</translation>
    </message>
    <message>
        <source>Экспорт в CSV</source>
        <translation>Експорт у CSV</translation>
    </message>
    <message>
        <source>Записать только отмеченные записи (%1)?<byte value="xd"/>
&quot;Нет&quot; - все записи окна.</source>
        <translation>Записати лише позначені записи (%1)?<byte value="xd"/>
&quot;Ні&quot; - усі записи вікна.</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)|*.csv|Все файлы (*.*)|*</source>
        <translation>Файли CSV (*.csv)|*.csv|Усі файли (*.*)|*</translation>
    </message>
    <message>
        <source>Не удается записать файл %1</source>
        <translation>Не вдається записати файл %1</translation>
    </message>
    <message>
        <source>Не удается записать файл %1: %2</source>
        <translation>Не вдається записати файл %1: %2</translation>
    </message>
    <message>
        <source>Включена сортировка или фильтр. Продолжать?</source>
        <translation>Увімкнено сортування або фільтр. Продовжувати?</translation>
    </message>
    <message>
        <source>Не удается обнаружить принтер по-умолчанию.<byte value="xd"/>
Возможно, он подключен, но не настроен в системе.<byte value="xd"/>
До решения этой проблемы распечатка формы недоступна.</source>
        <translation>Не вдається виявити типовий принтер.<byte value="xd"/>
Можливо, його підключено, але не налаштовано в системі.<byte value="xd"/>
До розв’язання цієї проблеми друк форми недоступний.</translation>
    </message>
    <message>
        <source>Файл %1 не является шаблоном печати Тальвер (%2) и не загружен.</source>
        <translation>Файл %1 не є шаблоном друку Тальвер (%2) і не завантажений.</translation>
    </message>
    <message>
        <source>Шаблон печати %1 не найден.</source>
        <translation>Шаблон друку %1 не знайдено.</translation>
    </message>
    <message>
        <source>Не удается сохранить файл.</source>
        <translation>Не вдається зберегти файл.</translation>
    </message>
    <message>
        <source>Формы 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Базы данных (*.dbf)|*.dbf|Все файлы (*.*)|*.*</source>
        <translation>Форми 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Бази даних (*.dbf)|*.dbf|Усі файли (*.*)|*.*</translation>
    </message>
    <message>
        <source>Не удается сохранить файл под этим именем.</source>
        <translation>Не вдається зберегти файл під цим ім’ям.</translation>
    </message>
    <message>
        <source>Не удается записать файл на дискету.<byte value="xd"/>
Возможно, диск отсутствует, переполнен<byte value="xd"/>
или защищен от записи.</source>
        <translation>Не вдається записати файл на дискету.<byte value="xd"/>
Можливо, диска немає, він переповнений<byte value="xd"/>
або захищений від запису.</translation>
    </message>
    <message>
        <source>Ошибка открытия таблицы.</source>
        <translation>Помилка відкриття таблиці.</translation>
    </message>
    <message>
        <source>Справочник списочного состава пуст.</source>
        <translation>Довідник спискового складу порожній.</translation>
    </message>
</context>
<context>
    <name>OptionFields</name>
    <message>
        <source>&apos;%1&apos; - недопустимое числовое значение</source>
        <translation>&apos;%1&apos; - неприпустиме числове значення</translation>
    </message>
    <message>
        <source>Изменение количества знаков в коде ЕГРПОУ вступит в силу<byte value="xd"/>только после перезапуска программы.</source>
        <translation>Зміна кількості знаків у коді ЄДРПОУ набуде чинності<byte value="xd"/>лише після перезапуску програми.</translation>
    </message>
    <message>
        <source>Не удается обнаружить принтер по-умолчанию.<byte value="xd"/>
Возможно, он подключен, но не настроен в системе.<byte value="xd"/>
До решения этой проблемы распечатка формы недоступна.</source>
        <translation>Не вдається виявити типовий принтер.<byte value="xd"/>
Можливо, його підключено, але не налаштовано в системі.<byte value="xd"/>
До розв&apos;язання цієї проблеми друк форми недоступний.</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Параметры</source>
        <translation>Параметри</translation>
    </message>
    <message>
        <source>0 - юридическое лицо</source>
        <translation>0 - юридична особа</translation>
    </message>
    <message>
        <source>1 - физическое лицо</source>
        <translation>1 - фізична особа</translation>
    </message>
    <message>
        <source>8 знаков</source>
        <translation>8 знаків</translation>
    </message>
    <message>
        <source>9 знаков</source>
        <translation>9 знаків</translation>
    </message>
    <message>
        <source>Государственная налоговая администрация</source>
        <translation>Державна податкова адміністрація</translation>
    </message>
    <message>
        <source>Название </source>
        <translation>Назва </translation>
    </message>
    <message>
        <source>ЕГРПОУ </source>
        <translation>ЄДРПОУ </translation>
    </message>
    <message>
        <source>Код области</source>
        <translation>Код області</translation>
    </message>
    <message>
        <source>Код органа гос. налоговой службы</source>
        <translation>Код органу держ. податкової служби</translation>
    </message>
    <message>
        <source>Предприятие</source>
        <translation>Підприємство</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>ЕГРПОУ / Иден. номер</source>
        <translation>ЄДРПОУ / Ідент. номер</translation>
    </message>
    <message>
        <source>Директор</source>
        <translation>Директор</translation>
    </message>
    <message>
        <source>Ф.И.О.</source>
        <translation>П.І.Б.</translation>
    </message>
    <message>
        <source>Иден. код</source>
        <translation>Ідент. код</translation>
    </message>
    <message>
        <source>Тел.</source>
        <translation>Тел.</translation>
    </message>
    <message>
        <source>Главный бухгалтер</source>
        <translation>Головний бухгалтер</translation>
    </message>
    <message>
        <source>Корректировка ЕГРПОУ</source>
        <translation>Коригування ЄДРПОУ</translation>
    </message>
    <message>
        <source>Дополнять нулями до</source>
        <translation>Доповнювати нулями до</translation>
    </message>
    <message>
        <source>Сотрудники</source>
        <translation>Працівники</translation>
    </message>
    <message>
        <source>Работало в штате</source>
        <translation>Працювало в штаті</translation>
    </message>
    <message>
        <source>По совместительству</source>
        <translation>За сумісництвом</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>Загальні</translation>
    </message>
    <message>
        <source>Две цифры номера года</source>
        <translation>Дві цифри номера року</translation>
    </message>
    <message>
        <source>Четыре цифры номера года</source>
        <translation>Чотири цифри номера року</translation>
    </message>
    <message>
        <source>Автоматическое снятие отметки</source>
        <translation>Автоматичне зняття позначки</translation>
    </message>
    <message>
        <source>Руководители после итоговой записи</source>
        <translation>Керівники після підсумкового запису</translation>
    </message>
    <message>
        <source>Создавать .bak файлы</source>
        <translation>Створювати файли .bak</translation>
    </message>
    <message>
        <source>Настройка принтера...</source>
        <translation>Налаштування принтера...</translation>
    </message>
    <message>
        <source>Отчеты</source>
        <translation>Звіти</translation>
    </message>
    <message>
        <source>Таблицы</source>
        <translation>Таблиці</translation>
    </message>
    <message>
        <source>Дополнительно</source>
        <translation>Додатково</translation>
    </message>
    <message>
        <source>Списочный состав</source>
        <translation>Списковий склад</translation>
    </message>
    <message>
        <source>Виды дохода</source>
        <translation>Ознаки доходу</translation>
    </message>
    <message>
        <source>Виды льгот</source>
        <translation>Ознаки пільг</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Додати</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Попередження</translation>
    </message>
    <message>
        <source>Тальвер</source>
        <translation>Тальвер</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Мова інтерфейсу</translation>
    </message>
    <message>
        <source>Как в системе</source>
        <translation>Як у системі</translation>
    </message>
    <message>
        <source>Язык интерфейса сменится при следующем запуске программы.</source>
        <translation>Мова інтерфейсу зміниться під час наступного запуску програми.</translation>
    </message>
</context>
<context>
    <name>PrintRender</name>
    <message>
        <source>Не удается записать файл %1: в отчете нет страниц</source>
        <translation>Не вдається записати файл %1: у звіті немає сторінок</translation>
    </message>
</context>
<context>
    <name>PrintTemplate</name>
    <message>
        <source>строка без &quot;=&quot;: %1</source>
        <translation>рядок без &quot;=&quot;: %1</translation>
    </message>
    <message>
        <source>неверное значение: %1</source>
        <translation>неправильне значення: %1</translation>
    </message>
    <message>
        <source>нет строки &quot;Format=%1&quot;</source>
        <translation>немає рядка &quot;Format=%1&quot;</translation>
    </message>
    <message>
        <source>неверный столбец: %1</source>
        <translation>неправильний стовпець: %1</translation>
    </message>
    <message>
        <source>столбцы не заданы или шире страницы</source>
        <translation>стовпці не задано або вони ширші за сторінку</translation>
    </message>
    <message>
        <source>в части [Totals] больше одной строки</source>
        <translation>у частині [Totals] більше одного рядка</translation>
    </message>
    <message>
        <source>файл не начинается с [Template]</source>
        <translation>файл не починається з [Template]</translation>
    </message>
    <message>
        <source>нет части [Columns]</source>
        <translation>немає частини [Columns]</translation>
    </message>
    <message>
        <source>в строке [Totals] не по одной ячейке на столбец</source>
        <translation>у рядку [Totals] не по одній клітинці на стовпець</translation>
    </message>
    <message>
        <source>файл не читается</source>
        <translation>файл не читається</translation>
    </message>
    <message>
        <source>текст не в кодировке UTF-8</source>
        <translation>текст не в кодуванні UTF-8</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Показати довідку щодо опцій командного рядка.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Показати довідку разом з особливими опціями Qt.</translation>
    </message>
</context>
<context>
    <name>QtInteraction</name>
    <message>
        <source>ОК</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Так</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>Ні</translation>
    </message>
    <message>
        <source>Настройка принтера</source>
        <translation>Налаштування принтера</translation>
    </message>
</context>
<context>
    <name>RecordBuffer</name>
    <message>
        <source>Ошибка создания буфера</source>
        <translation>Помилка створення буфера</translation>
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
<byte value="xd"/></source>
        <translation>Помилка відкриття довідника:
<byte value="xd"/></translation>
    </message>
    <message>
        <source>Ошибка создания признаков дохода</source>
        <translation>Помилка створення ознак доходу</translation>
    </message>
    <message>
        <source>Ошибка открытия признаков дохода:
<byte value="xd"/></source>
        <translation>Помилка відкриття ознак доходу:
<byte value="xd"/></translation>
    </message>
    <message>
        <source>Ошибка создания кодов льгот</source>
        <translation>Помилка створення кодів пільг</translation>
    </message>
    <message>
        <source>Ошибка открытия кодов льгот:
<byte value="xd"/></source>
        <translation>Помилка відкриття кодів пільг:
<byte value="xd"/></translation>
    </message>
    <message>
        <source>Стравочник списочного состава не заполнен</source>
        <translation>Довідник спискового складу не заповнено</translation>
    </message>
    <message>
        <source>Справочник списочного состава не заполнен. Можно создать пустой справочник,<byte value="xd"/>чтобы заполнить его вручную, или попробовать найти этот файл на диске, если<byte value="xd"/>Вы заполняли его для Вальдерон.<byte value="xd"/><byte value="xd"/>&lt;ОК&gt; - искать готовый справоник (рекомендуется)<byte value="xd"/>&lt;Отмена&gt; - создать пустой справочник</source>
        <translation>Довідник спискового складу не заповнено. Можна створити порожній довідник,<byte value="xd"/>щоб заповнити його вручну, або спробувати знайти цей файл на диску, якщо<byte value="xd"/>Ви заповнювали його для Вальдерон.<byte value="xd"/><byte value="xd"/>&lt;ОК&gt; - шукати готовий довідник (рекомендовано)<byte value="xd"/>&lt;Скасувати&gt; - створити порожній довідник</translation>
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
        <source>Не удается импортировать файл &apos;%1&apos;. <byte value="xd"/><byte value="xd"/>Повторить попытку?</source>
        <translation>Не вдається імпортувати файл &apos;%1&apos;. <byte value="xd"/><byte value="xd"/>Спробувати ще раз?</translation>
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
    <name>SearchWindow</name>
    <message>
        <source>Поиск</source>
        <translation>Пошук</translation>
    </message>
    <message>
        <source>Искать</source>
        <translation>Шукати</translation>
    </message>
    <message>
        <source>Просмотр таблицы...</source>
        <translation>Перегляд таблиці...</translation>
    </message>
    <message>
        <source>О&amp;тмена</source>
        <translation>&amp;Скасувати</translation>
    </message>
    <message>
        <source>Строка не найдена</source>
        <translation>Рядок не знайдено</translation>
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
    <name>StaffPicker</name>
    <message>
        <source>Вставка из списочного состава</source>
        <translation>Вставка зі спискового складу</translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation>Редагувати</translation>
    </message>
</context>
<context>
    <name>StaffTransfer</name>
    <message>
        <source>Сейчас данные из отмеченных записей будут<byte value="xd"/>
добавлены в справочник списочного состава.</source>
        <translation>Зараз дані з позначених записів буде<byte value="xd"/>
додано до довідника спискового складу.</translation>
    </message>
    <message>
        <source>Экспорт отмеченных</source>
        <translation>Експорт позначених</translation>
    </message>
    <message numerus="yes">
        <source>Передача данных завершена<byte value="xd"/>
Добавлено новых записей: %n</source>
        <translation>
            <numerusform>Передачу даних завершено<byte value="xd"/>
Додано нових записів: %n</numerusform>
            <numerusform>Передачу даних завершено<byte value="xd"/>
Додано нових записів: %n</numerusform>
            <numerusform>Передачу даних завершено<byte value="xd"/>
Додано нових записів: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Проверка файла</source>
        <translation>Перевірка файлу</translation>
    </message>
    <message>
        <source>Укажите ГОД для всех записей</source>
        <translation>Укажіть РІК для всіх записів</translation>
    </message>
    <message>
        <source>Укажите КВАРТАЛ для всех записей</source>
        <translation>Укажіть КВАРТАЛ для всіх записів</translation>
    </message>
</context>
<context>
    <name>TalverStart</name>
    <message>
        <source>Записать код предприятия (8-10 цифр) в настройки и выйти (для администратора).</source>
        <translation>Записати код підприємства (8-10 цифр) у налаштування й вийти (для адміністратора).</translation>
    </message>
    <message>
        <source>КОД</source>
        <translation>КОД</translation>
    </message>
    <message>
        <source>Тальвер: подготовка, проверка и печать налогового отчёта по форме 1ДФ.</source>
        <translation>Тальвер: підготовка, перевірка і друк податкового звіту за формою 1ДФ.</translation>
    </message>
    <message>
        <source>файлы</source>
        <translation>файли</translation>
    </message>
    <message>
        <source>Файлы отчётов, которые открыть.</source>
        <translation>Файли звітів, які відкрити.</translation>
    </message>
    <message>
        <source>[ФАЙЛ...]</source>
        <translation>[ФАЙЛ...]</translation>
    </message>
    <message>
        <source>Использование: talver --set-company-code КОД</source>
        <translation>Використання: talver --set-company-code КОД</translation>
    </message>
    <message>
        <source>Код предприятия задан администратором в %1.</source>
        <translation>Код підприємства задано адміністратором у %1.</translation>
    </message>
    <message>
        <source>Не удалось записать код предприятия в %1.</source>
        <translation>Не вдалося записати код підприємства в %1.</translation>
    </message>
    <message>
        <source>Код предприятия %1 записан в %2.</source>
        <translation>Код підприємства %1 записано в %2.</translation>
    </message>
    <message>
        <source>Тальвер</source>
        <translation>Тальвер</translation>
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
    <name>YearQuarterDialog</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>О&amp;тмена</source>
        <translation>&amp;Скасувати</translation>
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
<context>
    <name>talver::PrintPreview</name>
    <message>
        <source>Форма 1ДФ</source>
        <translation>Форма 1ДФ</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Збільшити</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Зменшити</translation>
    </message>
    <message>
        <source>По ширине</source>
        <translation>За шириною</translation>
    </message>
    <message>
        <source>Страница целиком</source>
        <translation>Сторінка повністю</translation>
    </message>
    <message>
        <source>Первая</source>
        <translation>Перша</translation>
    </message>
    <message>
        <source>Предыдущая</source>
        <translation>Попередня</translation>
    </message>
    <message>
        <source>Следующая</source>
        <translation>Наступна</translation>
    </message>
    <message>
        <source>Последняя</source>
        <translation>Остання</translation>
    </message>
    <message>
        <source> Тип документа: </source>
        <translation> Тип документа: </translation>
    </message>
    <message>
        <source>Печать...</source>
        <translation>Друк...</translation>
    </message>
    <message>
        <source>Сохранить в PDF...</source>
        <translation>Зберегти в PDF...</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Тальвер</source>
        <translation>Тальвер</translation>
    </message>
    <message>
        <source>Не удается напечатать форму.</source>
        <translation>Не вдається надрукувати форму.</translation>
    </message>
    <message>
        <source>Сохранить в PDF</source>
        <translation>Зберегти в PDF</translation>
    </message>
    <message>
        <source>Документ PDF|*.pdf</source>
        <translation>Документ PDF|*.pdf</translation>
    </message>
    <message>
        <source>это файл отчета</source>
        <translation>це файл звіту</translation>
    </message>
    <message>
        <source>Не удается записать файл %1 (%2).</source>
        <translation>Не вдається записати файл %1 (%2).</translation>
    </message>
</context>
<context>
    <name>talver::ReferenceModel</name>
    <message>
        <source>Иден. код</source>
        <translation>Ідент. код</translation>
    </message>
    <message>
        <source>Таб. №</source>
        <translation>Таб. №</translation>
    </message>
    <message>
        <source>Фамилия</source>
        <translation>Прізвище</translation>
    </message>
    <message>
        <source>Принят</source>
        <translation>Прийнятий</translation>
    </message>
    <message>
        <source>Уволен</source>
        <translation>Звільнений</translation>
    </message>
    <message>
        <source>Льгота</source>
        <translation>Пільга</translation>
    </message>
    <message>
        <source>Признак</source>
        <translation>Ознака</translation>
    </message>
    <message>
        <source>Наименование вида дохода</source>
        <translation>Назва ознаки доходу</translation>
    </message>
    <message>
        <source>Начало действия</source>
        <translation>Початок дії</translation>
    </message>
    <message>
        <source>Окончание действия</source>
        <translation>Закінчення дії</translation>
    </message>
    <message>
        <source>Полное наименование</source>
        <translation>Повна назва</translation>
    </message>
    <message>
        <source>Наименование</source>
        <translation>Назва</translation>
    </message>
    <message>
        <source>&apos;%1&apos; - недопустимая дата</source>
        <translation>&apos;%1&apos; - неприпустима дата</translation>
    </message>
    <message>
        <source>&apos;%1&apos; - недопустимое числовое значение</source>
        <translation>&apos;%1&apos; - неприпустиме числове значення</translation>
    </message>
    <message>
        <source>&apos;%1&apos; - значение не помещается в поле (не более %2 знаков)</source>
        <translation>&apos;%1&apos; - значення не вміщується в поле (не більше %2 знаків)</translation>
    </message>
</context>
</TS>
