<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>usb_handler</name>
    <message>
        <source>Нет ошибки</source>
        <translation>No error</translation>
    </message>
    <message>
        <source>Файл не найден</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Не удается открыть файл</source>
        <translation>Can't open file</translation>
    </message>
    <message>
        <source>Операция отменена</source>
        <translation>Operation canceled</translation>
    </message>
    <message>
        <source>Операция отменена из-за потери соединения</source>
        <translation>Operation canceled due to lost connection</translation>
    </message>
    <message>
        <source>Последний блок ответа оказался с нулевым размером</source>
        <translation>The last block of the answer turned out to be of zero size</translation>
    </message>
    <message>
        <source>Ошибка соединения</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Принят ошибочный результат в ответе</source>
        <translation>An error in the answer was received</translation>
    </message>
    <message>
        <source>Принята неверная сигнатура в ответе</source>
        <translation>Invalid signature in response</translation>
    </message>
    <message>
        <source>Принято неверное имя файла в ответе</source>
        <translation>Invalid file name in response</translation>
    </message>
    <message>
        <source>Принят неверный тип сообщения в ответе</source>
        <translation>Invalid message type received in response</translation>
    </message>
    <message>
        <source>Принят неверный UUID в ответе</source>
        <translation>Invalid UUID in response</translation>
    </message>
    <message>
        <source>Принят код ошибки в ответе</source>
        <translation>Received error code in reply</translation>
    </message>
    <message>
        <source>Ошибка CRC в ответе</source>
        <translation>CRC error in response</translation>
    </message>
    <message>
        <source>Принят ответ с неизвестным  файлом</source>
        <translation>A response was received with an unknown file</translation>
    </message>
    <message>
        <source>Принят ответ с неверным ID настроек</source>
        <translation>A response was received with the wrong configuration ID</translation>
    </message>
    <message>
        <source>Принят ответ с ошибочным размером настройки</source>
        <translation>A response was received with an error in the size of the setting</translation>
    </message>
    <message>
        <source>Принят ответ с неверной chunk последолвательностью</source>
        <translation>A response was received with incorrect chunk succession</translation>
    </message>
    <message>
        <source>Принят ответ с сообщением "Файл занят"</source>
        <translation>A response was received with the message "The file is busy"</translation>
    </message>
    <message>
        <source>RecvGetFileOutData</source>
        <translation>RecvGetFileOutData</translation>
    </message>
    <message>
        <source>Ошибка файловой памяти</source>
        <translation>File memory error</translation>
    </message>
    <message>
        <source>Ошибочный размер данных в ответе</source>
        <translation>Invalid data size in response</translation>
    </message>
    <message>
        <source>Ошибка памяти ZK</source>
        <translation>ZK Memory Error</translation>
    </message>
    <message>
        <source>Таймаут ожидания ответа</source>
        <translation>Waiting time for response</translation>
    </message>
    <message>
        <source>Ошибка получения информации о CAN процессоре</source>
        <translation>CAN-mcu info downloading error</translation>
    </message>
    <message>
        <source>Ошибка записи ПО в CAN процессор</source>
        <translation>Error writing software to CAN processor</translation>
    </message>
    <message>
        <source>Com-порт закрыт</source>
        <translation>Com port is closed</translation>
    </message>
    <message>
        <source>Недостаточно байт в ответе</source>
        <translation>Insufficient bytes in response</translation>
    </message>
    <message>
        <source>Ошибочный (не известный) Id датчика</source>
        <translation>Erroneous (not known) Id of the sensor</translation>
    </message>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Нет ответа</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>Запрос команды не передан</source>
        <translation>Command request not passed</translation>
    </message>
    <message>
        <source>До приема ответа не следовало соответствующего запроса</source>
        <translation>Prior to receiving a response, there was no corresponding request</translation>
    </message>
    <message>
        <source>Отправлена неизвестная для ZK команда</source>
        <translation>An unknown ZK command was sent</translation>
    </message>
    <message>
        <source>Неизвестный для ZK аргумент в команде</source>
        <translation>Unknown to the ZK argument in the command</translation>
    </message>
    <message>
        <source>ZK занят выполнением другой команды</source>
        <translation>ZK is busy performing another operation</translation>
    </message>
    <message>
        <source>Неизвестный результат выполнения команды</source>
        <translation>Unknown command result</translation>
    </message>
</context>
</TS>
