<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
<context>
    <name>OptionsDialog</name>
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
    <name>DbfTable</name>
    <message>
        <source>Нет записи %1</source>
        <translation>Немає запису %1</translation>
    </message>
</context>
</TS>
