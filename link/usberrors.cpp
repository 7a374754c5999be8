/*
 * Pairs each result code with its source text in one table, marked with QT_TRANSLATE_NOOP so the
 * translation tools collect the strings, and translates a text only when it is asked for; both
 * lookups read the same table, and the result byte mapping is a plain switch.
 */
#include "usberrors.h"

#include <QCoreApplication>

namespace {

// One row: a code and its untranslated source text.
struct ErrorText {
    UsbErrors_t code;
    const char *text;
};

// Row order does not matter to the lookups; a code listed twice would give its first text to
// usbErrorText and its last to usbErrorTexts.
const ErrorText kErrorTexts[] = {
    {NoError, QT_TRANSLATE_NOOP("usb_handler", "Нет ошибки")},
    {FileNotFound, QT_TRANSLATE_NOOP("usb_handler", "Файл не найден")},
    {FileOpenError, QT_TRANSLATE_NOOP("usb_handler", "Не удается открыть файл")},
    {OperationCanceled, QT_TRANSLATE_NOOP("usb_handler", "Операция отменена")},
    {CanceledByDisconnection, QT_TRANSLATE_NOOP("usb_handler", "Операция отменена из-за потери соединения")},
    {LastChunkZeroSize, QT_TRANSLATE_NOOP("usb_handler", "Последний блок ответа оказался с нулевым размером")},
    {ConnectionError, QT_TRANSLATE_NOOP("usb_handler", "Ошибка соединения")},
    {RecvWrongResult, QT_TRANSLATE_NOOP("usb_handler", "Принят ошибочный результат в ответе")},
    {RecvWrongSignature, QT_TRANSLATE_NOOP("usb_handler", "Принята неверная сигнатура в ответе")},
    {RecvWrongFileName, QT_TRANSLATE_NOOP("usb_handler", "Принято неверное имя файла в ответе")},
    {RecvWrongMessageType, QT_TRANSLATE_NOOP("usb_handler", "Принят неверный тип сообщения в ответе")},
    {RecvWrongUuid, QT_TRANSLATE_NOOP("usb_handler", "Принят неверный UUID в ответе")},
    {RecvErrorCode, QT_TRANSLATE_NOOP("usb_handler", "Принят код ошибки в ответе")},
    {RecvCrcError, QT_TRANSLATE_NOOP("usb_handler", "Ошибка CRC в ответе")},
    {RecvUnknownFile, QT_TRANSLATE_NOOP("usb_handler", "Принят ответ с неизвестным  файлом")},
    {RecvWrongSettingId, QT_TRANSLATE_NOOP("usb_handler", "Принят ответ с неверным ID настроек")},
    {RecvWrongSettingSize, QT_TRANSLATE_NOOP("usb_handler", "Принят ответ с ошибочным размером настройки")},
    {RecvWrongChunkSequence, QT_TRANSLATE_NOOP("usb_handler", "Принят ответ с неверной chunk последолвательностью")},
    {RecvFileBusy, QT_TRANSLATE_NOOP("usb_handler", "Принят ответ с сообщением \"Файл занят\"")},
    {RecvGetFileOutData, QT_TRANSLATE_NOOP("usb_handler", "RecvGetFileOutData")},
    {FileMemoryError, QT_TRANSLATE_NOOP("usb_handler", "Ошибка файловой памяти")},
    {RecvWrongDataSize, QT_TRANSLATE_NOOP("usb_handler", "Ошибочный размер данных в ответе")},
    {DeviceMemoryError, QT_TRANSLATE_NOOP("usb_handler", "Ошибка памяти ZK")},
    {AnswerTimeout, QT_TRANSLATE_NOOP("usb_handler", "Таймаут ожидания ответа")},
    {CanInfoError, QT_TRANSLATE_NOOP("usb_handler", "Ошибка получения информации о CAN процессоре")},
    {CanFirmwareWriteError, QT_TRANSLATE_NOOP("usb_handler", "Ошибка записи ПО в CAN процессор")},
    {ComPortClosed, QT_TRANSLATE_NOOP("usb_handler", "Com-порт закрыт")},
    {RecvNotEnoughBytes, QT_TRANSLATE_NOOP("usb_handler", "Недостаточно байт в ответе")},
    {RecvUnknownSensorId, QT_TRANSLATE_NOOP("usb_handler", "Ошибочный (не известный) Id датчика")},
    {UnknownError, QT_TRANSLATE_NOOP("usb_handler", "Неизвестная ошибка")},
    {NoAnswer, QT_TRANSLATE_NOOP("usb_handler", "Нет ответа")},
    {RequestNotSent, QT_TRANSLATE_NOOP("usb_handler", "Запрос команды не передан")},
    {AnswerWithoutRequest, QT_TRANSLATE_NOOP("usb_handler", "До приема ответа не следовало соответствующего запроса")},
    {DeviceUnknownCommand, QT_TRANSLATE_NOOP("usb_handler", "Отправлена неизвестная для ZK команда")},
    {DeviceUnknownArgument, QT_TRANSLATE_NOOP("usb_handler", "Неизвестный для ZK аргумент в команде")},
    {DeviceBusy, QT_TRANSLATE_NOOP("usb_handler", "ZK занят выполнением другой команды")},
    {UnknownCommandResult, QT_TRANSLATE_NOOP("usb_handler", "Неизвестный результат выполнения команды")},
};

} // namespace

QString usbErrorText(uint16_t code)
{
    // A linear scan of the table's 37 rows, translated at call time so a language switch takes
    // effect on the next call.
    for (const ErrorText &e : kErrorTexts) {
        if (e.code == code)
            return QCoreApplication::translate("usb_handler", e.text);
    }
    // Every enum value has a row, so only a number outside 0 to 36 reaches here.
    return QString();
}

QMap<uint16_t, QString> usbErrorTexts()
{
    QMap<uint16_t, QString> texts;
    // Each call builds a new map, so a caller must call again after installing other translators
    // to get texts in the new language.
    for (const ErrorText &e : kErrorTexts)
        texts.insert(e.code, QCoreApplication::translate("usb_handler", e.text));
    return texts;
}

UsbErrors_t commandResultToUsbError(uint8_t resultByte)
{
    // For example result byte 5 becomes DeviceUnknownArgument (34), while 0 and any byte above 6
    // fall to UnknownCommandResult.
    switch (resultByte) {
    case 1:
    case 2:
    case 3:
        // The three success bytes all map to NoError, so the caller cannot tell them apart
        // afterwards.
        return NoError;
    case 4:
        return DeviceUnknownCommand;
    case 5:
        return DeviceUnknownArgument;
    case 6:
        return DeviceBusy;
    default:
        return UnknownCommandResult;
    }
}
