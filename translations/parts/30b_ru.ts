<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>Deletion</name>
    <message numerus="yes">
        <source>Удалить %n отмеченных записей?</source>
        <translation>
            <numerusform>Удалить %n отмеченную запись?</numerusform>
            <numerusform>Удалить %n отмеченные записи?</numerusform>
            <numerusform>Удалить %n отмеченных записей?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StaffTransfer</name>
    <message numerus="yes">
        <source>Передача данных завершена<byte value="xd"/>
Добавлено новых записей: %n</source>
        <translation>
            <numerusform>Передача данных завершена<byte value="xd"/>
Добавлено новых записей: %n</numerusform>
            <numerusform>Передача данных завершена<byte value="xd"/>
Добавлено новых записей: %n</numerusform>
            <numerusform>Передача данных завершена<byte value="xd"/>
Добавлено новых записей: %n</numerusform>
        </translation>
    </message>
</context>
</TS>
