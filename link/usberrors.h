// Result codes of every device operation and link step, their user texts and
// the mapping of the terminal's one-byte command result onto them.
#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

enum UsbErrors_t : uint16_t {
    NoError = 0,
    FileNotFound = 1,
    FileOpenError = 2,
    OperationCanceled = 3,
    CanceledByDisconnection = 4,
    LastChunkZeroSize = 5,
    ConnectionError = 6,
    RecvWrongResult = 7,
    RecvWrongSignature = 8,
    RecvWrongFileName = 9,
    RecvWrongMessageType = 10,
    RecvWrongUuid = 11,
    RecvErrorCode = 12,
    RecvCrcError = 13,
    RecvUnknownFile = 14,
    RecvWrongSettingId = 15,
    RecvWrongSettingSize = 16,
    RecvWrongChunkSequence = 17,
    RecvFileBusy = 18,
    RecvGetFileOutData = 19,
    FileMemoryError = 20,
    RecvWrongDataSize = 21,
    DeviceMemoryError = 22,
    AnswerTimeout = 23,
    CanInfoError = 24,
    CanFirmwareWriteError = 25,
    ComPortClosed = 26,
    RecvNotEnoughBytes = 27,
    RecvUnknownSensorId = 28,
    UnknownError = 29,
    NoAnswer = 30,
    RequestNotSent = 31,
    AnswerWithoutRequest = 32,
    DeviceUnknownCommand = 33,
    DeviceUnknownArgument = 34,
    DeviceBusy = 35,
    UnknownCommandResult = 36,
};

// The user text of a code, translated in the "usb_handler" context with the
// translators installed at the time of the call; empty for a code without a text.
QString usbErrorText(uint16_t code);

// Every code with its text, as the command handler keeps them after each
// language switch.
QMap<uint16_t, QString> usbErrorTexts();

// The terminal's result byte of a parameter write, a device command or an
// answer sent on its own: 1 to 3 are success, 0 is not.
UsbErrors_t commandResultToUsbError(uint8_t resultByte);
