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
</TS>
