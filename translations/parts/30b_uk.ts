<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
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
</context>
<context>
    <name>RecordBuffer</name>
    <message>
        <source>Ошибка создания буфера</source>
        <translation>Помилка створення буфера</translation>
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
