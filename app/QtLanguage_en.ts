<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>ZkTcpConnection</name>
    <message>
        <source>Why we have been received packet with usefulLoad == 0? </source>
        <translation>Why we have been received packet with usefulLoad == 0? </translation>
    </message>
</context>
<context>
    <name>CConfiguratorHandlerPort</name>
    <message>
        <source>What the fuck?</source>
        <translation>What the fuck?</translation>
    </message>
</context>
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
    <message>
        <source>Устройство подключено</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>Устройство отключено</source>
        <translation>Device disconnected</translation>
    </message>
    <message>
        <source>Выключили режим добавления ключей</source>
        <translation>Disabled key addition mode</translation>
    </message>
    <message>
        <source>Трафик сервера 1 сброшен</source>
        <translation>Server 1 Traffic Reset</translation>
    </message>
    <message>
        <source>Трафик сервера 2 сброшен</source>
        <translation>Server 2 Traffic Reset</translation>
    </message>
    <message>
        <source>Трафик сервера 3 сброшен</source>
        <translation>Server 3 Traffic Reset</translation>
    </message>
    <message>
        <source>Трафик сервера 4 сброшен</source>
        <translation>Server 4 Traffic Reset</translation>
    </message>
    <message>
        <source>Прошивка успешно загружена - устройство отключено</source>
        <translation>Firmware transferred, device disconnected</translation>
    </message>
    <message>
        <source>ПО CAN-процессора передано на устройство. Терминал не сообщает ход записи ПО, дождитесь её окончания</source>
        <translation>The CAN processor firmware was transferred to the device. The terminal does not report how its writing proceeds; wait until it is done</translation>
    </message>
    <message>
        <source>Файл прошивки пуст</source>
        <translation>The firmware file is empty</translation>
    </message>
    <message>
        <source>Не удается открыть файл %1: это не обычный файл</source>
        <translation>Can't open file %1: it is not a regular file</translation>
    </message>
    <message>
        <source>Файл прошивки слишком велик для передачи на устройство</source>
        <translation>The firmware file is too large to transfer to the device</translation>
    </message>
    <message>
        <source>Передача прошивки отменена</source>
        <translation>Fermware uploading cancelled</translation>
    </message>
    <message>
        <source>Загрузка настроек</source>
        <translation>Downloading settings</translation>
    </message>
    <message>
        <source>Настройки загружены</source>
        <translation>Settings downloaded</translation>
    </message>
    <message>
        <source>Загрузка настроек отменена</source>
        <translation>Settings downloading cancelled</translation>
    </message>
    <message>
        <source>Передача настроек</source>
        <translation>Uploading settings</translation>
    </message>
    <message>
        <source>Настройки переданы</source>
        <translation>Settings uploaded</translation>
    </message>
    <message>
        <source>Передача настроек отменена</source>
        <translation>Settings uploading cancelled</translation>
    </message>
    <message>
        <source>LOG файл успешно загружен</source>
        <translation>LOG file downloaded</translation>
    </message>
    <message>
        <source>Загрузка LOG-файла отменена</source>
        <translation>LOG file downloading cancelled</translation>
    </message>
    <message>
        <source>Передача фрагмента</source>
        <translation>Uploading chunk</translation>
    </message>
    <message>
        <source> из </source>
        <translation> from </translation>
    </message>
    <message>
        <source>Загрузка LOG-файла</source>
        <translation>Downloading LOG</translation>
    </message>
    <message>
        <source>ПО CAN-процессора передано на устройство</source>
        <translation>CAN mcu firmware uploaded to device</translation>
    </message>
    <message>
        <source>Передача ПО отменена</source>
        <translation>Firmware uploading cancelled</translation>
    </message>
    <message>
        <source>Ошибка соединения в процессе передачи ПО на устройство</source>
        <translation>Connection error while transferring firmware</translation>
    </message>
    <message>
        <source>Поиск устройства</source>
        <translation>Searhing device</translation>
    </message>
    <message>
        <source>Устройство не найдено</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>Устройство занято другим конфигуратором</source>
        <translation>Device is busy by another configurator</translation>
    </message>
    <message>
        <source>Ошибка подключения</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Устройство найдено, авторизация</source>
        <translation>Device found, authorization</translation>
    </message>
    <message>
        <source>Устройство не опознано</source>
        <translation>Device not recognized</translation>
    </message>
    <message>
        <source>Невозможно соединиться с сервером</source>
        <translation>Can't connect to server</translation>
    </message>
    <message>
        <source>Чтение параметра </source>
        <translation>Read parameter </translation>
    </message>
    <message>
        <source>Передача параметра</source>
        <translation>Parameter transfer</translation>
    </message>
    <message>
        <source>Отправка команды</source>
        <translation>Sending command</translation>
    </message>
    <message>
        <source>Не удалось выполнить команду</source>
        <translation>Failed to execute the command</translation>
    </message>
    <message>
        <source>Обновление состояний...</source>
        <translation>States updating...</translation>
    </message>
    <message>
        <source>Загружена информация о CAN процессоре</source>
        <translation>Loaded information about the CAN processor</translation>
    </message>
    <message>
        <source>Ошибка загрузки информации о CAN процессоре</source>
        <translation>Error loading information about CAN processor</translation>
    </message>
</context>
<context>
    <name>CSystemDataObj</name>
    <message>
        <source>APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>CAN охрана</source>
        <translation>CAN security</translation>
    </message>
    <message>
        <source>CAN приборы</source>
        <translation>CAN instruments</translation>
    </message>
    <message>
        <source>CAN спецтехника</source>
        <translation>CAN special machinery</translation>
    </message>
    <message>
        <source>CAN флаги</source>
        <translation>CAN flags</translation>
    </message>
    <message>
        <source>CAN числовые</source>
        <translation>CAN numeric</translation>
    </message>
    <message>
        <source>Carrier DataCold</source>
        <translation>Carrier DataCold</translation>
    </message>
    <message>
        <source>Carrier NDP33LN6FB</source>
        <translation>Carrier NDP33LN6FB</translation>
    </message>
    <message>
        <source>Carrier STD32</source>
        <translation>Carrier STD32</translation>
    </message>
    <message>
        <source>Carrier data cold 600</source>
        <translation>Carrier data cold 600</translation>
    </message>
    <message>
        <source>Dummy</source>
        <translation>Dummy</translation>
    </message>
    <message>
        <source>ID радиометки</source>
        <translation>Radio tag ID</translation>
    </message>
    <message>
        <source>ThermalMaster</source>
        <translation>ThermalMaster</translation>
    </message>
    <message>
        <source>ThermoKing</source>
        <translation>ThermoKing</translation>
    </message>
    <message>
        <source>Zanotti</source>
        <translation>Zanotti</translation>
    </message>
    <message>
        <source>iQFreeze</source>
        <translation>iQFreeze</translation>
    </message>
    <message>
        <source>Авторизованные ключи</source>
        <translation>Authorised keys</translation>
    </message>
    <message>
        <source>Авторизованные телефоны</source>
        <translation>Authorised phones</translation>
    </message>
    <message>
        <source>Адрес весов на интерфейсе</source>
        <translation>Scales address on the interface</translation>
    </message>
    <message>
        <source>Адрес сервера</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>Адрес считывателя датчиков на интерфейсе</source>
        <translation>Sensor reader address on the interface</translation>
    </message>
    <message>
        <source>Аналоговые входы:</source>
        <translation>Analog inputs:</translation>
    </message>
    <message>
        <source>Аналоговый вход</source>
        <translation>Analog input</translation>
    </message>
    <message>
        <source>Безопасность</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Беспроводные термодатчики</source>
        <translation>Wireless temperature sensors</translation>
    </message>
    <message>
        <source>Блок расширения</source>
        <translation>Expansion block</translation>
    </message>
    <message>
        <source>Весы тензо-м</source>
        <translation>Tenzo-M scales</translation>
    </message>
    <message>
        <source>Внешняя плата расширения</source>
        <translation>External expansion board</translation>
    </message>
    <message>
        <source>Входы/выходы</source>
        <translation>Inputs/outputs</translation>
    </message>
    <message>
        <source>Геозоны</source>
        <translation>Geozones</translation>
    </message>
    <message>
        <source>Геозоны:</source>
        <translation>Geozones:</translation>
    </message>
    <message>
        <source>Датчик 10:</source>
        <translation>Sensor 10:</translation>
    </message>
    <message>
        <source>Датчик 1:</source>
        <translation>Sensor 1:</translation>
    </message>
    <message>
        <source>Датчик 2:</source>
        <translation>Sensor 2:</translation>
    </message>
    <message>
        <source>Датчик 3:</source>
        <translation>Sensor 3:</translation>
    </message>
    <message>
        <source>Датчик 4:</source>
        <translation>Sensor 4:</translation>
    </message>
    <message>
        <source>Датчик 5:</source>
        <translation>Sensor 5:</translation>
    </message>
    <message>
        <source>Датчик 6:</source>
        <translation>Sensor 6:</translation>
    </message>
    <message>
        <source>Датчик 7:</source>
        <translation>Sensor 7:</translation>
    </message>
    <message>
        <source>Датчик 8:</source>
        <translation>Sensor 8:</translation>
    </message>
    <message>
        <source>Датчик 9:</source>
        <translation>Sensor 9:</translation>
    </message>
    <message>
        <source>Датчик авторизации</source>
        <translation>Authorisation sensor</translation>
    </message>
    <message>
        <source>Датчик движения GPS</source>
        <translation>GPS movement sensor</translation>
    </message>
    <message>
        <source>Датчик движения акселерометра</source>
        <translation>Accelerometer movement sensor</translation>
    </message>
    <message>
        <source>Датчик зажигания</source>
        <translation>Ignition sensor</translation>
    </message>
    <message>
        <source>Датчик моточасов</source>
        <translation>Engine hours sensor</translation>
    </message>
    <message>
        <source>Датчик температуры внешний Х (шина dallas)</source>
        <translation>External temperature sensor X (Dallas bus)</translation>
    </message>
    <message>
        <source>Датчик уровня топлива Х</source>
        <translation>Fuel level sensor X</translation>
    </message>
    <message>
        <source>Датчики температуры:</source>
        <translation>Temperature sensors:</translation>
    </message>
    <message>
        <source>Датчики уровня топлива:</source>
        <translation>Fuel level sensors:</translation>
    </message>
    <message>
        <source>Датчики</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>Двигатель выключен</source>
        <translation>Engine off</translation>
    </message>
    <message>
        <source>Длительность нажатия тревожной кнопки</source>
        <translation>Alarm button press duration</translation>
    </message>
    <message>
        <source>Импульсные входы:</source>
        <translation>Pulse inputs:</translation>
    </message>
    <message>
        <source>Импульсный вход Х</source>
        <translation>Pulse input X</translation>
    </message>
    <message>
        <source>Импульсный вход</source>
        <translation>Pulse input</translation>
    </message>
    <message>
        <source>Инкрементировать одометр только при включенном зажигании</source>
        <translation>Count the odometer only with the ignition on</translation>
    </message>
    <message>
        <source>Интерфейс к которому подключен терморегистратор</source>
        <translation>Interface of the temperature recorder</translation>
    </message>
    <message>
        <source>Интерфейс к которому подключена внешняя плата расширения</source>
        <translation>Interface of the external expansion board</translation>
    </message>
    <message>
        <source>Интерфейс, к которому подключен считыватель датчиков</source>
        <translation>Interface of the sensor reader</translation>
    </message>
    <message>
        <source>Интерфейс, к которому подключен считыватель радиометок</source>
        <translation>Interface of the radio tag reader</translation>
    </message>
    <message>
        <source>Интерфейс, к которому подключены весы</source>
        <translation>Interface of the scales</translation>
    </message>
    <message>
        <source>Информация о загрузке CAN</source>
        <translation>CAN boot information</translation>
    </message>
    <message>
        <source>Использовать авторизацию на сервере</source>
        <translation>Use authorisation on the server</translation>
    </message>
    <message>
        <source>Использовать инерциальную навигацию</source>
        <translation>Use inertial navigation</translation>
    </message>
    <message>
        <source>Использовать парольный доступ</source>
        <translation>Use password access</translation>
    </message>
    <message>
        <source>Использовать показания зажигания с CAN-шины автомобиля</source>
        <translation>Take the ignition from the vehicle CAN bus</translation>
    </message>
    <message>
        <source>Код запроса баланса</source>
        <translation>Balance request code</translation>
    </message>
    <message>
        <source>Количество записей в черных ящиках:</source>
        <translation>Black box records:</translation>
    </message>
    <message>
        <source>На связи</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Навигация</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Нагрев</source>
        <translation>Heating</translation>
    </message>
    <message>
        <source>Настройка сценария Х</source>
        <translation>Scenario X settings</translation>
    </message>
    <message>
        <source>Настройки CAN-процессора</source>
        <translation>CAN processor settings</translation>
    </message>
    <message>
        <source>Настройки геозоны Х</source>
        <translation>Geozone X settings</translation>
    </message>
    <message>
        <source>Настройки мультифункциональных входов</source>
        <translation>Multifunction input settings</translation>
    </message>
    <message>
        <source>Настройки регулярной передачи информации с датчиков на сервер</source>
        <translation>Regular transmission of sensor data to the server</translation>
    </message>
    <message>
        <source>Настройки энергосбережения</source>
        <translation>Power saving settings</translation>
    </message>
    <message>
        <source>Не используется</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Не найден</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Неизвестное значение</source>
        <translation>Unknown value</translation>
    </message>
    <message>
        <source>Неизвестный тип</source>
        <translation>Unknown type</translation>
    </message>
    <message>
        <source>Отключен в настройках</source>
        <translation>Disabled in settings</translation>
    </message>
    <message>
        <source>Оттайка</source>
        <translation>Defrost</translation>
    </message>
    <message>
        <source>Охлаждение</source>
        <translation>Cooling</translation>
    </message>
    <message>
        <source>ПИН-код для авторизации на сервере</source>
        <translation>PIN for authorisation on the server</translation>
    </message>
    <message>
        <source>Параметры записи трека</source>
        <translation>Track recording parameters</translation>
    </message>
    <message>
        <source>Передавать последнюю валидную координату даже если нет решения</source>
        <translation>Send the last valid position when there is no fix</translation>
    </message>
    <message>
        <source>Период опроса терморегистратора</source>
        <translation>Temperature recorder polling period</translation>
    </message>
    <message>
        <source>Пин-код  доступа к устройству</source>
        <translation>Device access PIN</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 1</source>
        <translation>Multifunction input 1 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 10</source>
        <translation>Multifunction input 10 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 11</source>
        <translation>Multifunction input 11 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 12</source>
        <translation>Multifunction input 12 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 13</source>
        <translation>Multifunction input 13 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 14</source>
        <translation>Multifunction input 14 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 15</source>
        <translation>Multifunction input 15 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 2</source>
        <translation>Multifunction input 2 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 3</source>
        <translation>Multifunction input 3 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 4</source>
        <translation>Multifunction input 4 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 5</source>
        <translation>Multifunction input 5 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 6</source>
        <translation>Multifunction input 6 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 7</source>
        <translation>Multifunction input 7 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 8</source>
        <translation>Multifunction input 8 polarity</translation>
    </message>
    <message>
        <source>Полярность мультифункционального входа 9</source>
        <translation>Multifunction input 9 polarity</translation>
    </message>
    <message>
        <source>Просыпаться по активности на CAN-шине</source>
        <translation>Wake up on CAN bus activity</translation>
    </message>
    <message>
        <source>Протокол терморегистратора</source>
        <translation>Temperature recorder protocol</translation>
    </message>
    <message>
        <source>Радио- реле и метки</source>
        <translation>Radio relays and tags</translation>
    </message>
    <message>
        <source>Радиометки</source>
        <translation>Radio tags</translation>
    </message>
    <message>
        <source>Режим добавления новых датчиков температуры</source>
        <translation>Add new temperature sensors mode</translation>
    </message>
    <message>
        <source>Режим добавления новых ключей</source>
        <translation>Add new keys mode</translation>
    </message>
    <message>
        <source>Сбрасывать одометр GPS на стоянках</source>
        <translation>Reset the GPS odometer at stops</translation>
    </message>
    <message>
        <source>Серийный номер устройства</source>
        <translation>Device serial number</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Система</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Соединение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Состояние соединений:</source>
        <translation>Connection states:</translation>
    </message>
    <message>
        <source>Сценарии</source>
        <translation>Scenarios</translation>
    </message>
    <message>
        <source>Считыватель датчиков LoRa</source>
        <translation>LoRa sensor reader</translation>
    </message>
    <message>
        <source>Технология доступа:</source>
        <translation>Access technology:</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 1</source>
        <translation>Multifunction input 1 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 10</source>
        <translation>Multifunction input 10 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 11</source>
        <translation>Multifunction input 11 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 12</source>
        <translation>Multifunction input 12 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 13</source>
        <translation>Multifunction input 13 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 14</source>
        <translation>Multifunction input 14 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 15</source>
        <translation>Multifunction input 15 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 2</source>
        <translation>Multifunction input 2 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 3</source>
        <translation>Multifunction input 3 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 4</source>
        <translation>Multifunction input 4 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 5</source>
        <translation>Multifunction input 5 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 6</source>
        <translation>Multifunction input 6 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 7</source>
        <translation>Multifunction input 7 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 8</source>
        <translation>Multifunction input 8 type</translation>
    </message>
    <message>
        <source>Тип мультифункционального входа 9</source>
        <translation>Multifunction input 9 type</translation>
    </message>
    <message>
        <source>Тип устройства</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Тип фотокамеры</source>
        <translation>Camera type</translation>
    </message>
    <message>
        <source>Трафик сервер 1:</source>
        <translation>Server 1 traffic:</translation>
    </message>
    <message>
        <source>Трафик сервер 2:</source>
        <translation>Server 2 traffic:</translation>
    </message>
    <message>
        <source>Трафик сервер 3:</source>
        <translation>Server 3 traffic:</translation>
    </message>
    <message>
        <source>Трафик сервер 4:</source>
        <translation>Server 4 traffic:</translation>
    </message>
    <message>
        <source>Тревожная кнопка</source>
        <translation>Alarm button</translation>
    </message>
    <message>
        <source>Трек</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Фильтрация трека на стоянках</source>
        <translation>Track filtering at stops</translation>
    </message>
    <message>
        <source>Фильтрация трека по HDOP</source>
        <translation>Track filtering by HDOP</translation>
    </message>
    <message>
        <source>Фотокамера</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Цифровой вход</source>
        <translation>Digital input</translation>
    </message>
    <message>
        <source>Цифровые входы</source>
        <translation>Digital inputs</translation>
    </message>
    <message>
        <source>Цифровые входы:</source>
        <translation>Digital inputs:</translation>
    </message>
    <message>
        <source>Частотные входы:</source>
        <translation>Frequency inputs:</translation>
    </message>
    <message>
        <source>Частотные выходы:</source>
        <translation>Frequency outputs:</translation>
    </message>
    <message>
        <source>Частотный вход X</source>
        <translation>Frequency input X</translation>
    </message>
    <message>
        <source>Частотный вход</source>
        <translation>Frequency input</translation>
    </message>
    <message>
        <source>Частотный выход Х</source>
        <translation>Frequency output X</translation>
    </message>
    <message>
        <source>Энергосбережение</source>
        <translation>Power saving</translation>
    </message>
    <message>
        <source>дверь закрыта</source>
        <translation>door closed</translation>
    </message>
    <message>
        <source>дверь открыта</source>
        <translation>door open</translation>
    </message>
    <message>
        <source>режим постоянной работы</source>
        <translation>continuous mode</translation>
    </message>
    <message>
        <source>режим с остановкой двигателя</source>
        <translation>engine stop mode</translation>
    </message>
    <message>
        <source>связи нет</source>
        <translation>no link</translation>
    </message>
    <message>
        <source>связь есть</source>
        <translation>link up</translation>
    </message>
    <message>
        <source>Мультифункциональные входы</source>
        <translation>Multifunction inputs</translation>
    </message>
    <message>
        <source>Мультифункциональный вход</source>
        <translation>Multifunction input</translation>
    </message>
    <message>
        <source>Цифровые выходы</source>
        <translation>Digital outputs</translation>
    </message>
    <message>
        <source>Цифровой выход</source>
        <translation>Digital output</translation>
    </message>
    <message>
        <source>Частотные выходы</source>
        <translation>Frequency outputs</translation>
    </message>
    <message>
        <source>Частотный выход</source>
        <translation>Frequency output</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Датчики уровня топлива</source>
        <translation>Fuel level sensors</translation>
    </message>
    <message>
        <source>Датчик уровня топлива</source>
        <translation>Fuel level sensor</translation>
    </message>
    <message>
        <source>польз. код</source>
        <translation>user code</translation>
    </message>
    <message>
        <source>Датчики температуры 1-Wire</source>
        <translation>1-Wire temperature sensors</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Датчики вскрытия корпуса</source>
        <translation>Case opening sensors</translation>
    </message>
    <message>
        <source>Корпус вскрыт!</source>
        <translation>Case opened!</translation>
    </message>
    <message>
        <source>Корпус закрыт</source>
        <translation>Case closed</translation>
    </message>
    <message>
        <source>Выкл.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Оси акселерометра</source>
        <translation>Accelerometer axes</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>Норма</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Авария</source>
        <translation>Crash</translation>
    </message>
    <message>
        <source>Эвакуация</source>
        <translation>Evacuation</translation>
    </message>
    <message>
        <source>Стоянка</source>
        <translation>Parking</translation>
    </message>
    <message>
        <source>Движение</source>
        <translation>Moving</translation>
    </message>
    <message>
        <source>Тревога</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Не пройдена</source>
        <translation>Not passed</translation>
    </message>
    <message>
        <source>Пройдена</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>CMainViewAproach_uint8_t</name>
    <message>
        <source>Неизвестное значение</source>
        <translation>Unknown value</translation>
    </message>
</context>
<context>
    <name>CMainViewAproach_uint16_t</name>
    <message>
        <source>Неизвестное значение</source>
        <translation>Unknown value</translation>
    </message>
</context>
<context>
    <name>CMainViewAproach_uint32_t</name>
    <message>
        <source>Неизвестное значение</source>
        <translation>Unknown value</translation>
    </message>
</context>
<context>
    <name>ComStateViewAproach</name>
    <message>
        <source>Не найден</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Найден</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>Отключен в настройках</source>
        <translation>Disabled in settings</translation>
    </message>
</context>
<context>
    <name>tPrintDsrStateAproach</name>
    <message>
        <source>System in initialization</source>
        <translation>System in initialization</translation>
    </message>
    <message>
        <source>Serial port not configured to work with VPRS</source>
        <translation>Serial port not configured to work with VPRS</translation>
    </message>
    <message>
        <source>Variables value are valid</source>
        <translation>Variables value are valid</translation>
    </message>
    <message>
        <source>Timeout, variable not refreshed for more than 30 seconds </source>
        <translation>Timeout, variable not refreshed for more than 30 seconds</translation>
    </message>
</context>
<context>
    <name>tPrintDsrModeViewAproach</name>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Heat</source>
        <translation>Heat</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Cool</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Cycle</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Defrost</source>
        <translation>Defrost</translation>
    </message>
    <message>
        <source>Idle_C</source>
        <translation>Idle_C</translation>
    </message>
    <message>
        <source>Idle_H</source>
        <translation>Idle_H</translation>
    </message>
    <message>
        <source>Winter defrost</source>
        <translation>Winter defrost</translation>
    </message>
    <message>
        <source>Zone 1 disable</source>
        <translation>Zone 1 disable</translation>
    </message>
</context>
<context>
    <name>tPrintDsrInxConfigAproach</name>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Switch (ON/OFF)</source>
        <translation>Switch (ON/OFF)</translation>
    </message>
    <message>
        <source>State (OPEN/CLOSE)</source>
        <translation>State (OPEN/CLOSE)</translation>
    </message>
    <message>
        <source>Open door (OPEN/CLOSE)</source>
        <translation>Open door (OPEN/CLOSE)</translation>
    </message>
    <message>
        <source>Defrost (ON/OFF)</source>
        <translation>Defrost (ON/OFF)</translation>
    </message>
    <message>
        <source>TK NTC</source>
        <translation>TK NTC</translation>
    </message>
    <message>
        <source>Humidity sensor</source>
        <translation>Humidity sensor</translation>
    </message>
    <message>
        <source>Reefer</source>
        <translation>Reefer</translation>
    </message>
</context>
<context>
    <name>tPrintDsrStatusViewAproach</name>
    <message>
        <source>Turned off by the key</source>
        <translation>Turned off by the key</translation>
    </message>
    <message>
        <source>Evacuation mode</source>
        <translation>Evacuation mode</translation>
    </message>
    <message>
        <source>Manual off</source>
        <translation>Manual off</translation>
    </message>
    <message>
        <source>Alarm off</source>
        <translation>Alarm off</translation>
    </message>
    <message>
        <source>On, null</source>
        <translation>On, null</translation>
    </message>
    <message>
        <source>On, heat or cool</source>
        <translation>On, heat or cool</translation>
    </message>
    <message>
        <source>Defrost</source>
        <translation>Defrost</translation>
    </message>
    <message>
        <source>Winter defrost</source>
        <translation>Winter defrost</translation>
    </message>
</context>
<context>
    <name>tPrintDOutStateAproach</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>tPrintDsrInputViewAproach</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>tPrintAlrmStatusViewAproach</name>
    <message>
        <source>Тревога!</source>
        <translation>Alarm!</translation>
    </message>
    <message>
        <source>Норма</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>tPrintMuliSensorViewAproach</name>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>---</source>
        <translation>---</translation>
    </message>
    <message>
        <source>Switch %1</source>
        <translation>Switch %1</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>State %1</source>
        <translation>State %1</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>OPEN</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>Open door %1</source>
        <translation>Open door %1</translation>
    </message>
    <message>
        <source>Defrost %1</source>
        <translation>Defrost %1</translation>
    </message>
    <message>
        <source>Reefer</source>
        <translation>Reefer</translation>
    </message>
</context>
<context>
    <name>IBoxModeViewAproach</name>
    <message>
        <source>Питание выключено</source>
        <translation>Power off</translation>
    </message>
    <message>
        <source>Охлаждение</source>
        <translation>Freezing</translation>
    </message>
    <message>
        <source>Нагрев</source>
        <translation>Heating</translation>
    </message>
    <message>
        <source>Разморозка</source>
        <translation>Defrosting</translation>
    </message>
    <message>
        <source>Предрейсовый</source>
        <translation>Pretrip</translation>
    </message>
    <message>
        <source>Сон</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Резерв</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>Недействительный</source>
        <translation>Invalid</translation>
    </message>
</context>
<context>
    <name>IBoxAlarmTypeViewAproach</name>
    <message>
        <source>No Alarm</source>
        <translation>No Alarm</translation>
    </message>
    <message>
        <source>Level 0 Alarm (Log-Stored / Routine Maintenance Required)</source>
        <translation>Level 0 Alarm (Log-Stored / Routine Maintenance Required)</translation>
    </message>
    <message>
        <source>Level 1 Alarm (Low Fuel)</source>
        <translation>Level 1 Alarm (Low Fuel)</translation>
    </message>
    <message>
        <source>Level 2 Alarm (Maintenance Past Due)</source>
        <translation>Level 2 Alarm (Maintenance Past Due)</translation>
    </message>
    <message>
        <source>Level 7 Alarm (Check / Immediate Attention Required)</source>
        <translation>Level 7 Alarm (Check / Immediate Attention Required)</translation>
    </message>
    <message>
        <source>Level 14 Alarm (Shutdown or Catastrophic System Failure)</source>
        <translation>Level 14 Alarm (Shutdown or Catastrophic System Failure)</translation>
    </message>
    <message>
        <source>Level %1 Alarm (Reserved for Future Use)</source>
        <translation>Level %1 Alarm (Reserved for Future Use)</translation>
    </message>
</context>
<context>
    <name>IBoxActiveZonesViewAproach</name>
    <message>
        <source>Не указано</source>
        <translation>Not specified</translation>
    </message>
</context>
<context>
    <name>IBoxDoorViewAproach</name>
    <message>
        <source>Открыта</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>Закрыта</source>
        <translation>Closed</translation>
    </message>
</context>
<context>
    <name>IBoxWorkModeViewAproach</name>
    <message>
        <source>Непрерывный</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>Циклический</source>
        <translation>Cyclical</translation>
    </message>
</context>
<context>
    <name>IBoxDiselModeViewAproach</name>
    <message>
        <source>Дизель</source>
        <translation>Diesel</translation>
    </message>
    <message>
        <source>Электро</source>
        <translation>Electro</translation>
    </message>
</context>
<context>
    <name>IBoxEngineModeViewAproach</name>
    <message>
        <source>Включен</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>IQFreezeConfViewAproach</name>
    <message>
        <source>Start/Stop - режим с остановкой двигателя</source>
        <translation>Start/Stop mode</translation>
    </message>
    <message>
        <source>режим постоянной работы</source>
        <translation>continuous mode</translation>
    </message>
</context>
<context>
    <name>IQFreezeDevTypeViewAproach</name>
    <message>
        <source>Без функционала регистратора</source>
        <translation>Without registrar functionality</translation>
    </message>
    <message>
        <source>Двухдатчиковый регистратор</source>
        <translation>Two-sensor recorder</translation>
    </message>
    <message>
        <source>Шестидатчиковый регистратор</source>
        <translation>Six-sensor recorder</translation>
    </message>
</context>
<context>
    <name>IQFreezeStateViewAproach</name>
    <message>
        <source>Двигатель выключен</source>
        <translation>Engine off</translation>
    </message>
    <message>
        <source>Нагрев</source>
        <translation>Heating</translation>
    </message>
</context>
<context>
    <name>IqFreezeDoorStateViewAproach</name>
    <message>
        <source>Открыта</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>Закрыта</source>
        <translation>Closed</translation>
    </message>
</context>
<context>
    <name>IqFreezeErrorViewAproach</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Нет ошибки</source>
        <translation>No error</translation>
    </message>
</context>
<context>
    <name>IBoxDigitSensViewAproach</name>
    <message>
        <source>Датчик отключен</source>
        <translation>Sensor is off</translation>
    </message>
</context>
<context>
    <name>IBoxAnalogSensViewAproach</name>
    <message>
        <source>Датчик отключен</source>
        <translation>Sensor is off</translation>
    </message>
</context>
<context>
    <name>IBoxAlarmCodeViewAproach</name>
    <message>
        <source>Неизвестное значение</source>
        <translation>Unknown value</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Конфигуратор 1.6</source>
        <translation>Configurator 1.6</translation>
    </message>
    <message>
        <source>Система</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Навигация</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Входы/выходы</source>
        <translation>Inputs/outputs</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>GSM network</translation>
    </message>
    <message>
        <source>Настройки конфигуратора</source>
        <translation>Configurator settings</translation>
    </message>
    <message>
        <source>Загрузить настройки ZK из файла</source>
        <translation>Download ZK settings from file</translation>
    </message>
    <message>
        <source>Сохранить настройки ZK в файл</source>
        <translation>Save ZK settings to file</translation>
    </message>
    <message>
        <source>Соединение</source>
        <comment>settings tab</comment>
        <translation>Server connection</translation>
    </message>
    <message>
        <source>Передача</source>
        <translation>Data transmission</translation>
    </message>
    <message>
        <source>Трек</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Энергосбережение</source>
        <translation>Power saving</translation>
    </message>
    <message>
        <source>Безопасность</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Геозоны</source>
        <translation>Geofencing</translation>
    </message>
    <message>
        <source>Сценарии</source>
        <translation>Scenaries</translation>
    </message>
    <message>
        <source>Считать LOG</source>
        <translation>Read LOG</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Очистить окно</source>
        <translation>Clear window</translation>
    </message>
    <message>
        <source>Запустить тесты</source>
        <translation>Start tests</translation>
    </message>
    <message>
        <source>Настройки принтера</source>
        <translation>Printer settings</translation>
    </message>
    <message>
        <source>Этикетка</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Диагностика</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Обновление</source>
        <translation>FW update</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Get settings</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Соединиться</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Отключиться</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Соединение не установлено</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Идет загрузка вкладок ...</source>
        <translation>Loading tabs ...</translation>
    </message>
    <message>
        <source>Конфигуратор </source>
        <translation>Configurator </translation>
    </message>
    <message>
        <source>:/icons/Kelm_logo.png</source>
        <translation>:/icons/Kelm_logo.png</translation>
    </message>
    <message>
        <source>Устройство подключено</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>Устройство отключено</source>
        <translation>Device disconnected</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Текущий тип программы &quot;Конфигуратор&quot; не подходит для выбранного типа блока мониторинга, и может работать не корректно.</source>
        <translation>The current type of the &quot;Configurator&quot; program does not suit the selected type of monitoring unit and may not work correctly.</translation>
    </message>
    <message>
        <source>Соединение</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>Устройства не найдены</source>
        <translation>No devices found</translation>
    </message>
    <message>
        <source>В данный момент к серверу не подключено ни одно устройство</source>
        <translation>No device is connected to the server at the moment</translation>
    </message>
    <message>
        <source>Введите pin-код</source>
        <translation>Enter the PIN code</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Потеряно соединение с устройством, проверьте подключение</source>
        <translation>The connection to the device is lost, check the connection</translation>
    </message>
    <message>
        <source>Не удалось выполнить команду</source>
        <translation>Failed to execute the command</translation>
    </message>
    <message>
        <source>Дождитесь окончания выполнения другой операции</source>
        <translation>Wait until the other operation is finished</translation>
    </message>
    <message>
        <source>Не выполнено соединение с устройством</source>
        <translation>No connection to the device</translation>
    </message>
    <message>
        <source>Результат выполнения операции</source>
        <translation>Operation result</translation>
    </message>
    <message>
        <source>Данную операцию нельзя прерывать</source>
        <translation>This operation cannot be interrupted</translation>
    </message>
    <message>
        <source>Дождитесь окончания данной операции</source>
        <translation>Wait until this operation is finished</translation>
    </message>
    <message>
        <source>Версия процессора</source>
        <translation>Processor version</translation>
    </message>
    <message>
        <source>Дата прошивки</source>
        <translation>Firmware date</translation>
    </message>
    <message>
        <source>Серийный номер: </source>
        <translation>Serial number: </translation>
    </message>
    <message>
        <source>Текущий номер программы</source>
        <translation>Current program number</translation>
    </message>
    <message>
        <source>Текущий интервал между кадрами</source>
        <translation>Current interval between frames</translation>
    </message>
    <message>
        <source>Процент обновления ПО CAN процессора</source>
        <translation>CAN processor firmware update percent</translation>
    </message>
    <message>
        <source>Информация о CAN-процессоре</source>
        <translation>CAN processor information</translation>
    </message>
    <message>
        <source>Отсутствует</source>
        <translation>Absent</translation>
    </message>
    <message>
        <source>Версия прошивки:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Версия прошивки модема:</source>
        <translation>Modem firmware version:</translation>
    </message>
    <message>
        <source>Версия прошивки GPS приемника:</source>
        <translation>GPS receiver firmware version:</translation>
    </message>
    <message>
        <source>ICCID SIM 1:</source>
        <translation>ICCID SIM 1:</translation>
    </message>
    <message>
        <source>ICCID SIM 2:</source>
        <translation>ICCID SIM 2:</translation>
    </message>
    <message>
        <source>Текущее время:</source>
        <translation>Current time:</translation>
    </message>
    <message>
        <source>Время с последней перезагрузки:</source>
        <translation>Time since last restart:</translation>
    </message>
    <message>
        <source>сек.</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Количество записей в черных ящиках:</source>
        <translation>Records in the black boxes:</translation>
    </message>
    <message>
        <source>Состояние соединений:</source>
        <translation>Connection state:</translation>
    </message>
    <message>
        <source>Сервер </source>
        <translation>Server </translation>
    </message>
    <message>
        <source>шт.</source>
        <translation>pcs</translation>
    </message>
    <message>
        <source>на связи</source>
        <translation>online</translation>
    </message>
    <message>
        <source>нет соединения</source>
        <translation>no connection</translation>
    </message>
    <message>
        <source>Управление блоком:</source>
        <translation>Unit control:</translation>
    </message>
    <message>
        <source>Управление фотокамерой:</source>
        <translation>Camera control:</translation>
    </message>
    <message>
        <source>Управление по CAN-шине:</source>
        <translation>Control over the CAN bus:</translation>
    </message>
    <message>
        <source>Рестарт блока</source>
        <translation>Restart the unit</translation>
    </message>
    <message>
        <source>Очистка черного ящика</source>
        <translation>Clear the black box</translation>
    </message>
    <message>
        <source>Сброс к заводским настройкам</source>
        <translation>Reset to factory settings</translation>
    </message>
    <message>
        <source>Все записи черного ящика будут удалены без возможности восстановления. Продолжить?</source>
        <translation>All black box records will be deleted for good. Continue?</translation>
    </message>
    <message>
        <source>Все настройки терминала будут сброшены к заводским без возможности восстановления. Продолжить?</source>
        <translation>All terminal settings will be reset to factory defaults for good. Continue?</translation>
    </message>
    <message>
        <source>Из файла взято настроек: %1, пропущено: %2</source>
        <translation>Settings taken from the file: %1, skipped: %2</translation>
    </message>
    <message>
        <source>Файл настроек</source>
        <translation>Settings file</translation>
    </message>
    <message>
        <source>Файл не содержит настроек для выбранного типа устройства</source>
        <translation>The file holds no settings for the selected device type</translation>
    </message>
    <message>
        <source>Настройки программы повреждены</source>
        <translation>The program preferences are damaged</translation>
    </message>
    <message>
        <source>Файл настроек программы %1 повреждён, используются настройки по умолчанию. Повреждённый файл сохранён как %2.</source>
        <translation>The program preferences file %1 is damaged; the defaults are in use. The damaged file is kept as %2.</translation>
    </message>
    <message>
        <source>Файл настроек программы %1 повреждён, используются настройки по умолчанию. Сохранить его копию как %2 не удалось, поэтому при выходе файл %1 не перезаписывается.</source>
        <translation>The program preferences file %1 is damaged; the defaults are in use. It could not be kept as %2, so %1 is not overwritten at exit.</translation>
    </message>
    <message>
        <source>Не удается открыть файл %1: это не обычный файл</source>
        <translation>Can't open file %1: it is not a regular file</translation>
    </message>
    <message>
        <source>Файл %1 слишком велик для файла настроек, он не загружен</source>
        <translation>The file %1 is too large to be a settings file; it was not loaded</translation>
    </message>
    <message>
        <source>Сделать фото</source>
        <translation>Take a photo</translation>
    </message>
    <message>
        <source>Моргнуть поворотниками</source>
        <translation>Flash the turn signals</translation>
    </message>
    <message>
        <source>Открыть двери</source>
        <translation>Open the doors</translation>
    </message>
    <message>
        <source>Закрыть двери</source>
        <translation>Close the doors</translation>
    </message>
    <message>
        <source>Открыть дверь водителя</source>
        <translation>Open the driver's door</translation>
    </message>
    <message>
        <source>Клаксон</source>
        <translation>Horn</translation>
    </message>
    <message>
        <source>Открыть багажник</source>
        <translation>Open the trunk</translation>
    </message>
    <message>
        <source>Остановить двигатель</source>
        <translation>Stop the engine</translation>
    </message>
    <message>
        <source>Запустить двигатель</source>
        <translation>Start the engine</translation>
    </message>
    <message>
        <source>Запустить вебасто</source>
        <translation>Start the Webasto heater</translation>
    </message>
    <message>
        <source>Остановить вебасто</source>
        <translation>Stop the Webasto heater</translation>
    </message>
    <message>
        <source>Эмуляция двери водителя</source>
        <translation>Emulate the driver's door</translation>
    </message>
    <message>
        <source>Габариты и клаксон</source>
        <translation>Marker lights and horn</translation>
    </message>
    <message>
        <source>Закрытие окон 3 секунды</source>
        <translation>Close the windows for 3 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 7 секунд</source>
        <translation>Close the windows for 7 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 11 секунд</source>
        <translation>Close the windows for 11 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 15 секунд</source>
        <translation>Close the windows for 15 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 19 секунд</source>
        <translation>Close the windows for 19 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 23 секунды</source>
        <translation>Close the windows for 23 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 29 секунд</source>
        <translation>Close the windows for 29 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 3 секунды</source>
        <translation>Open the windows for 3 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 7 секунд</source>
        <translation>Open the windows for 7 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 11 секунд</source>
        <translation>Open the windows for 11 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 15 секунд</source>
        <translation>Open the windows for 15 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 19 секунд</source>
        <translation>Open the windows for 19 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 23 секунды</source>
        <translation>Open the windows for 23 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 29 секунд</source>
        <translation>Open the windows for 29 seconds</translation>
    </message>
    <message>
        <source>Записывать трек по времени, сек:</source>
        <translation>Record the track by time, s:</translation>
    </message>
    <message>
        <source>Записывать трек по расстоянию, м:</source>
        <translation>Record the track by distance, m:</translation>
    </message>
    <message>
        <source>Записывать трек по курсу</source>
        <translation>Record the track by course</translation>
    </message>
    <message>
        <source>Фильтровать трек при остановках</source>
        <translation>Filter the track at stops</translation>
    </message>
    <message>
        <source>Фильтровать трек по HDOP:</source>
        <translation>Filter the track by HDOP:</translation>
    </message>
    <message>
        <source>Использовать инерциальную навигацию</source>
        <translation>Use inertial navigation</translation>
    </message>
    <message>
        <source>Сбрасывать одометр на стоянках</source>
        <translation>Reset the odometer at stops</translation>
    </message>
    <message>
        <source>Считать пробег только при включенном зажигании</source>
        <translation>Count mileage only while the ignition is on</translation>
    </message>
    <message>
        <source>Запоминать последние координаты</source>
        <translation>Remember the last coordinates</translation>
    </message>
    <message>
        <source>Если галочка установлена, то точки трека будут
записываться через заданный промежутокк времени</source>
        <translation>If checked, track points are
recorded at the given time interval</translation>
    </message>
    <message>
        <source>Если галочка установлена, то точки трека будут
записываться при прохождении заданного расстояния</source>
        <translation>If checked, track points are
recorded after the given distance</translation>
    </message>
    <message>
        <source>Если галочка установлена, то точки трека будут
записываться при изменении курса на заданную величину</source>
        <translation>If checked, track points are
recorded when the course changes by the given amount</translation>
    </message>
    <message>
        <source>Если галочка установлена, то на остановках
выбросы трека будут игнорироваться</source>
        <translation>If checked, track outliers
at stops are ignored</translation>
    </message>
    <message>
        <source>Если галочка установлена, то при превышени HDOP
заданного значения трек записываться не будет</source>
        <translation>If checked, no track is recorded
while HDOP exceeds the given value</translation>
    </message>
    <message>
        <source>Если галочка установлена, то блок будет пытаться достроить трек даже при отсутствии спутников</source>
        <translation>If checked, the unit tries to continue the track even without satellites</translation>
    </message>
    <message>
        <source>Если галочка установлена, то при фиксации остановки
встроенный одометр будет сброшен</source>
        <translation>If checked, the built-in odometer
is reset when a stop is detected</translation>
    </message>
    <message>
        <source>Если галочка установлена, то показания встроенного одометра будут увеличиваться только при подключенном зажигании</source>
        <translation>If checked, the built-in odometer counts only while the ignition is on</translation>
    </message>
    <message>
        <source>Если галочка установлена, то при невозможности решения навигационной задачи будет использоваться последняя валидная координата</source>
        <translation>If checked, the last valid coordinate is used when no navigation fix is possible</translation>
    </message>
    <message>
        <source>Данная операция не доступна для выбранного блока мониторинга из-за несоответствия его типа. Для выбранного блока мониторинга используйте другой тип программы &quot;Конфигуратор&quot;.</source>
        <translation>This operation is not available for the selected monitoring unit because its type does not match. Use another type of the &quot;Configurator&quot; program for the selected monitoring unit.</translation>
    </message>
    <message>
        <source>Попытка передачи пустых настроек. Загрузите настройки, прежде чем их записывать.</source>
        <translation>Attempt to send empty settings. Read or load the settings before writing them.</translation>
    </message>
    <message>
        <source>Загрузка невозможна</source>
        <translation>Upload impossible</translation>
    </message>
    <message>
        <source>Для загрузки ПО необходимо подключить устройство</source>
        <translation>Connect a device to upload the firmware</translation>
    </message>
    <message>
        <source>Выберите файл прошивки</source>
        <translation>Choose the firmware file</translation>
    </message>
    <message>
        <source>Файлы прошивок Kelm (*.kbf)</source>
        <translation>Kelm firmware files (*.kbf)</translation>
    </message>
    <message>
        <source>Укажите место сохранения</source>
        <translation>Choose save directory</translation>
    </message>
    <message>
        <source>Файлы LOG (*.log)</source>
        <translation>LOG files (*.log)</translation>
    </message>
    <message>
        <source>Error file opening</source>
        <translation>Error file opening</translation>
    </message>
    <message>
        <source>Не удается открыть файл, возможно он открыт в другом приложении</source>
        <translation>Can't open the file, it may be open in another application</translation>
    </message>
    <message>
        <source>Не удается открыть файл</source>
        <translation>Can't open file</translation>
    </message>
    <message>
        <source>Выберите файл настроек</source>
        <translation>Choose settings file</translation>
    </message>
    <message>
        <source>Файлы настроек (*.ksf)</source>
        <translation>Settings files (*.ksf)</translation>
    </message>
    <message>
        <source>Добавление невозможно</source>
        <translation>Adding impossible</translation>
    </message>
    <message>
        <source>Для добавления датчиков необходимо подключить устройство</source>
        <translation>Connect a device to add sensors</translation>
    </message>
    <message>
        <source>Режим добавления датчиков</source>
        <translation>Sensor adding mode</translation>
    </message>
    <message>
        <source>Включен режим добавления. Подключите новые датчики к устройству, затем нажмите ОК. Датчики будут добавлены автоматически.</source>
        <translation>Adding mode is on. Connect the new sensors to the device, then press OK. The sensors are added automatically.</translation>
    </message>
    <message>
        <source>Для добавления ключей необходимо подключить устройство</source>
        <translation>Connect a device to add keys</translation>
    </message>
    <message>
        <source>Режим добавления ключей</source>
        <translation>Key adding mode</translation>
    </message>
    <message>
        <source>Включен режим добавления. Подключите новые ключи к устройству по одному, затем нажмите ОК. Ключи будут добавлены автоматически.</source>
        <translation>Adding mode is on. Connect the new keys to the device one at a time, then press OK. The keys are added automatically.</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите добавить реле?</source>
        <translation>Are you sure you want to add the relay?</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите удалить реле?</source>
        <translation>Are you sure you want to remove the relay?</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите добавить метку?</source>
        <translation>Are you sure you want to add the tag?</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите удалить метку?</source>
        <translation>Are you sure you want to remove the tag?</translation>
    </message>
    <message>
        <source>Сервер ПО CAN-процессора</source>
        <translation>CAN MCU firmware server</translation>
    </message>
    <message>
        <source>Адрес сервера:</source>
        <translation>Server address:</translation>
    </message>
    <message>
        <source>Недопустимый адрес сервера или учётная запись</source>
        <translation>Invalid server address or account</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Загрузка ПО CAN-процессора с сервера, попытка %1 из %2</source>
        <translation>Downloading the CAN MCU firmware from the server, attempt %1 of %2</translation>
    </message>
    <message>
        <source>Обновление ПО CAN-процессора загружено</source>
        <translation>CAN MCU firmware update downloaded</translation>
    </message>
    <message>
        <source>Ошибка авторизации, неправильный логин или пароль</source>
        <translation>Authorization error, wrong login or password</translation>
    </message>
    <message>
        <source>Ошибка ID CAN-процессора</source>
        <translation>CAN MCU ID error</translation>
    </message>
    <message>
        <source>Ошибка подключения к серверу RUV-EZU</source>
        <translation>Error connecting to the RUV-EZU server</translation>
    </message>
    <message>
        <source>Для данного процессора обновления отсутствуют</source>
        <translation>No updates for this MCU</translation>
    </message>
    <message>
        <source>Ошибка памяти во время обновления</source>
        <translation>Memory error during the update</translation>
    </message>
    <message>
        <source>Обновление ПО CAN-процессора отменено</source>
        <translation>CAN MCU firmware update cancelled</translation>
    </message>
    <message>
        <source>Неизвестная ошибка во время загрузки ПО</source>
        <translation>Unknown error while downloading the firmware</translation>
    </message>
    <message>
        <source>Настройки серверов мониторинга</source>
        <translation>Monitoring server settings</translation>
    </message>
    <message>
        <source>Настройки сети</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>&lt;b&gt;Настройки SIM-карты %1&lt;/b&gt;</source>
        <translation>&lt;b&gt;SIM card %1 settings&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Имя пользователя:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Датчик температуры %1</source>
        <translation>Temperature sensor %1</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Добавить датчики</source>
        <translation>Add sensors</translation>
    </message>
    <message>
        <source>Цифровой</source>
        <translation>Digital</translation>
    </message>
    <message>
        <source>Частотный</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Импульсный</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>Аналоговый</source>
        <translation>Analogue</translation>
    </message>
    <message>
        <source>Низкий</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Высокий</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Тип входа:</source>
        <translation>Input type:</translation>
    </message>
    <message>
        <source>Выберите тип входа</source>
        <translation>Choose the input type</translation>
    </message>
    <message>
        <source>Активный уровень:</source>
        <translation>Active level:</translation>
    </message>
    <message>
        <source>При подаче на вход активного уровня состояние датчика станет равно 1</source>
        <translation>When the active level is applied to the input, the sensor state becomes 1</translation>
    </message>
    <message>
        <source>Использовать для этого датчика цифровой вход №:</source>
        <translation>Use digital input No. for this sensor:</translation>
    </message>
    <message>
        <source>Время, через которое фиксируется остановка, с:</source>
        <translation>Time after which a stop is detected, s:</translation>
    </message>
    <message>
        <source>Интерфейс подключения</source>
        <translation>Connection interface</translation>
    </message>
    <message>
        <source>Импульстный вход %1</source>
        <translation>Pulse input %1</translation>
    </message>
    <message>
        <source>Если галочка снята, импульсный датчик выключен</source>
        <translation>If unchecked, the pulse sensor is off</translation>
    </message>
    <message>
        <source>Частотный вход %1</source>
        <translation>Frequency input %1</translation>
    </message>
    <message>
        <source>Если галочка снята, частотный вход выключен</source>
        <translation>If unchecked, the frequency input is off</translation>
    </message>
    <message>
        <source>Мультифункциональный вход %1</source>
        <translation>Multifunction input %1</translation>
    </message>
    <message>
        <source>Частотный выход %1</source>
        <translation>Frequency output %1</translation>
    </message>
    <message>
        <source>Использовать для этого датчика цифровой выход №:</source>
        <translation>Use digital output No. for this sensor:</translation>
    </message>
    <message>
        <source>Если галочка снята, частотный выход выключен</source>
        <translation>If unchecked, the frequency output is off</translation>
    </message>
    <message>
        <source>Датчик уровня топлива %1</source>
        <translation>Fuel level sensor %1</translation>
    </message>
    <message>
        <source>Тип датчика:</source>
        <translation>Sensor type:</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>RS-485</source>
        <translation>RS-485</translation>
    </message>
    <message>
        <source>выберите тип подключенного датчика</source>
        <translation>choose the type of the connected sensor</translation>
    </message>
    <message>
        <source>Адрес на шине RS-485:</source>
        <translation>Address on the RS-485 bus:</translation>
    </message>
    <message>
        <source>Настройка используется только для варианта датчика &quot;RS-485&quot;</source>
        <translation>The setting is used only for the &quot;RS-485&quot; sensor variant</translation>
    </message>
    <message>
        <source>Внешние датчики температуры</source>
        <translation>External temperature sensors</translation>
    </message>
    <message>
        <source>Датчик зажигания</source>
        <translation>Ignition sensor</translation>
    </message>
    <message>
        <source>Если галочка снята, датчик выключен</source>
        <translation>If unchecked, the sensor is off</translation>
    </message>
    <message>
        <source>Использовать для этого датчика показания CAN-шины автомобиля:</source>
        <translation>Use the vehicle's CAN bus data for this sensor:</translation>
    </message>
    <message>
        <source>Если галочка установлена, для определения подключенного зажигания будут
 использованы даные CAN-шины</source>
        <translation>If checked, the CAN bus data will be used
 to detect the ignition</translation>
    </message>
    <message>
        <source>Датчик движения акселерометра</source>
        <translation>Accelerometer motion sensor</translation>
    </message>
    <message>
        <source>Датчик движения GPS</source>
        <translation>GPS motion sensor</translation>
    </message>
    <message>
        <source>Тревожная кнопка</source>
        <translation>Alarm button</translation>
    </message>
    <message>
        <source>Датчик авторизации</source>
        <translation>Authorisation sensor</translation>
    </message>
    <message>
        <source>Сбрасывать авторизацию после остановки через, мин.:</source>
        <translation>Reset the authorisation after a stop in, min.:</translation>
    </message>
    <message>
        <source>Сбрасывать авторизацию при выключении зажигания</source>
        <translation>Reset the authorisation when the ignition is switched off</translation>
    </message>
    <message>
        <source>Датчик моточасов</source>
        <translation>Engine hours sensor</translation>
    </message>
    <message>
        <source>Работать по напряжению бортовой сети</source>
        <translation>Work by the on-board voltage</translation>
    </message>
    <message>
        <source>Если галочка снята, датчик работает по зажиганию</source>
        <translation>If unchecked, the sensor works by the ignition</translation>
    </message>
    <message>
        <source>Фотокамера</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Выключена</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>RS-232</source>
        <translation>RS-232</translation>
    </message>
    <message>
        <source>Если выбрано Выключена - камера не используется</source>
        <translation>If Off is chosen, the camera is not used</translation>
    </message>
    <message>
        <source>Тип камеры</source>
        <translation>Camera type</translation>
    </message>
    <message>
        <source>OV528</source>
        <translation>OV528</translation>
    </message>
    <message>
        <source>QQZM</source>
        <translation>QQZM</translation>
    </message>
    <message>
        <source>QQZM 2</source>
        <translation>QQZM 2</translation>
    </message>
    <message>
        <source>VC0706</source>
        <translation>VC0706</translation>
    </message>
    <message>
        <source>Делать снимки через промежуток времени, мин:</source>
        <translation>Take photos at an interval, min:</translation>
    </message>
    <message>
        <source>Если галочка снята, снимки по времени делаться не будут</source>
        <translation>If unchecked, no photos are taken by time</translation>
    </message>
    <message>
        <source>Разрешение камеры</source>
        <translation>Camera resolution</translation>
    </message>
    <message>
        <source>Цифровой вход %1</source>
        <translation>Digital input %1</translation>
    </message>
    <message>
        <source>Инвертировать</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Если галочка установлена, показания входа инвертируются</source>
        <translation>If checked, the input readings are inverted</translation>
    </message>
    <message>
        <source>Внешняя плата расширения</source>
        <translation>External expansion board</translation>
    </message>
    <message>
        <source>Если выбрано Выключена - внешняя плата расширения не используется</source>
        <translation>If Off is chosen, the external expansion board is not used</translation>
    </message>
    <message>
        <source>Внешний мультифункциональный вход %1</source>
        <translation>External multifunction input %1</translation>
    </message>
    <message>
        <source>Автомобильные весы Тензо-М</source>
        <translation>Tenzo-M vehicle scales</translation>
    </message>
    <message>
        <source>Выключены</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Если выбрано Выключена - весы не используются</source>
        <translation>If Off is chosen, the scales are not used</translation>
    </message>
    <message>
        <source>Адрес весов на интерфейсе</source>
        <translation>Scales address on the interface</translation>
    </message>
    <message>
        <source>Настройки голосовой связи</source>
        <translation>Voice communication settings</translation>
    </message>
    <message>
        <source>Громкость динамика</source>
        <translation>Speaker volume</translation>
    </message>
    <message>
        <source>Усиление микрофона</source>
        <translation>Microphone gain</translation>
    </message>
    <message>
        <source>Широта:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <source>Долгота:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Курс:</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>Высота:</source>
        <translation>Altitude:</translation>
    </message>
    <message>
        <source>м.</source>
        <translation>m</translation>
    </message>
    <message>
        <source>HDOP:</source>
        <translation>HDOP:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
    <message>
        <source>VDOP:</source>
        <translation>VDOP:</translation>
    </message>
    <message>
        <source>Видимых спутников GPS:</source>
        <translation>GPS satellites in view:</translation>
    </message>
    <message>
        <source>Видимых спутников ГЛОНАСС:</source>
        <translation>GLONASS satellites in view:</translation>
    </message>
    <message>
        <source>Используемых спутников:</source>
        <translation>Satellites used:</translation>
    </message>
    <message>
        <source>Одометр GPS:</source>
        <translation>GPS odometer:</translation>
    </message>
    <message>
        <source>км.</source>
        <translation>km</translation>
    </message>
    <message>
        <source>Датчик движения GPS:</source>
        <translation>GPS motion sensor:</translation>
    </message>
    <message>
        <source>движение</source>
        <translation>moving</translation>
    </message>
    <message>
        <source>стоянка</source>
        <translation>parked</translation>
    </message>
    <message>
        <source>Счетчик поездок:</source>
        <translation>Trip counter:</translation>
    </message>
    <message>
        <source>Геозоны:</source>
        <translation>Geozones:</translation>
    </message>
    <message>
        <source>Геозона </source>
        <translation>Geozone </translation>
    </message>
    <message>
        <source>внутри</source>
        <translation>inside</translation>
    </message>
    <message>
        <source>снаружи</source>
        <translation>outside</translation>
    </message>
    <message>
        <source>Датчик глушения GPS:</source>
        <translation>GPS jamming sensor:</translation>
    </message>
    <message>
        <source>глушение</source>
        <translation>jammed</translation>
    </message>
    <message>
        <source>норма</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Датчик подмены GPS сигнала:</source>
        <translation>GPS spoofing sensor:</translation>
    </message>
    <message>
        <source>Приёмник активен:</source>
        <translation>Receiver active:</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Аналоговый вход </source>
        <translation>Analog input </translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Аналоговый выход </source>
        <translation>Analog output </translation>
    </message>
    <message>
        <source>Цифровой вход </source>
        <translation>Digital input </translation>
    </message>
    <message>
        <source>вкл.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл.</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Цифровой выход </source>
        <translation>Digital output </translation>
    </message>
    <message>
        <source>Импульсный вход </source>
        <translation>Pulse input </translation>
    </message>
    <message>
        <source>имп.</source>
        <translation>pulses</translation>
    </message>
    <message>
        <source>Частотный вход </source>
        <translation>Frequency input </translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Частотный выход </source>
        <translation>Frequency output </translation>
    </message>
    <message>
        <source>Датчики уровня топлива:</source>
        <translation>Fuel level sensors:</translation>
    </message>
    <message>
        <source>Датчик уровня топлива </source>
        <translation>Fuel level sensor </translation>
    </message>
    <message>
        <source>польз. код</source>
        <translation>user code</translation>
    </message>
    <message>
        <source>Датчики температуры 1-Wire:</source>
        <translation>1-Wire temperature sensors:</translation>
    </message>
    <message>
        <source>Датчик температуры </source>
        <translation>Temperature sensor </translation>
    </message>
    <message>
        <source>Датчики вскрытия корпуса:</source>
        <translation>Case opening sensors:</translation>
    </message>
    <message>
        <source>Датчик вскрытия </source>
        <translation>Opening sensor </translation>
    </message>
    <message>
        <source>вскрытие</source>
        <translation>opened</translation>
    </message>
    <message>
        <source>Зажигание:</source>
        <translation>Ignition:</translation>
    </message>
    <message>
        <source>Текущий ключ 1-Wire:</source>
        <translation>Current 1-Wire key:</translation>
    </message>
    <message>
        <source>Ось акселерометра Х:</source>
        <translation>Accelerometer axis X:</translation>
    </message>
    <message>
        <source>Ось акселерометра Y:</source>
        <translation>Accelerometer axis Y:</translation>
    </message>
    <message>
        <source>Ось акселерометра Z:</source>
        <translation>Accelerometer axis Z:</translation>
    </message>
    <message>
        <source>Датчик движения акселерометра:</source>
        <translation>Accelerometer motion sensor:</translation>
    </message>
    <message>
        <source>Датчик температуры внутренний:</source>
        <translation>Internal temperature sensor:</translation>
    </message>
    <message>
        <source>Тревожная кнопка:</source>
        <translation>Alarm button:</translation>
    </message>
    <message>
        <source>тревога</source>
        <translation>alarm</translation>
    </message>
    <message>
        <source>Напряжение бортовой сети:</source>
        <translation>Vehicle supply voltage:</translation>
    </message>
    <message>
        <source>Напряжение встроенного аккумулятора:</source>
        <translation>Built-in battery voltage:</translation>
    </message>
    <message>
        <source>Заряд встроенного аккумулятора:</source>
        <translation>Built-in battery charge:</translation>
    </message>
    <message>
        <source>Датчик авторизации:</source>
        <translation>Authorisation sensor:</translation>
    </message>
    <message>
        <source>пройдена</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>не пройдена</source>
        <translation>not passed</translation>
    </message>
    <message>
        <source>Текущий авторизованный ключ:</source>
        <translation>Current authorised key:</translation>
    </message>
    <message>
        <source>Моточасы:</source>
        <translation>Machine hours:</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выкл.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Уровень сигнала:</source>
        <translation>Signal level:</translation>
    </message>
    <message>
        <source>serving_cells:</source>
        <translation>Serving cells:</translation>
    </message>
    <message>
        <source>Трафик сервер %1:</source>
        <translation>Server %1 traffic:</translation>
    </message>
    <message>
        <source>Отправлено:</source>
        <translation>Sent:</translation>
    </message>
    <message>
        <source>Принято:</source>
        <translation>Received:</translation>
    </message>
    <message>
        <source>кБ</source>
        <translation>kB</translation>
    </message>
    <message>
        <source>Технология доступа:</source>
        <translation>Access technology:</translation>
    </message>
    <message>
        <source>CAN числовые</source>
        <translation>CAN numeric</translation>
    </message>
    <message>
        <source>CAN приборы</source>
        <translation>CAN instruments</translation>
    </message>
    <message>
        <source>CAN охрана</source>
        <translation>CAN security</translation>
    </message>
    <message>
        <source>CAN спецтехника</source>
        <translation>CAN special machinery</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Блок расширения</source>
        <translation>Expansion block</translation>
    </message>
    <message>
        <source>Плата расширения</source>
        <translation>Expansion board</translation>
    </message>
    <message>
        <source>Импульсные вход </source>
        <translation>Pulse input </translation>
    </message>
    <message>
        <source>Радиометки</source>
        <translation>Radio tags</translation>
    </message>
    <message>
        <source>Беспроводные термодатчики</source>
        <translation>Wireless temperature sensors</translation>
    </message>
    <message>
        <source>Радио- реле и метки</source>
        <translation>Radio relays and tags</translation>
    </message>
    <message>
        <source>Засыпать после выключения зажигания через, мин:</source>
        <translation>Sleep after the ignition is switched off, min:</translation>
    </message>
    <message>
        <source>Засыпать после остановки через, мин:</source>
        <translation>Sleep after a stop, min:</translation>
    </message>
    <message>
        <source>Засыпать после пробуждения через, мин:</source>
        <translation>Sleep again after waking, min:</translation>
    </message>
    <message>
        <source>Засыпать при выполнении всех выбранных условий</source>
        <translation>Sleep only when all the chosen conditions hold</translation>
    </message>
    <message>
        <source>Если галочка установлена, то устройство перейдет в спящий режим
только при одновременном выполнении всех выбранных выше условий.
Если галочка сброшена, то срабатывание любого из условий приведет к
переходу в спящий режим</source>
        <translation>If ticked, the device goes to sleep
only when all the conditions chosen above hold at once.
If unticked, any one of the conditions
puts the device to sleep</translation>
    </message>
    <message>
        <source>Просыпаться по включению зажигания</source>
        <translation>Wake when the ignition is switched on</translation>
    </message>
    <message>
        <source>Если галочка установлена, то устройство проснется при включени зажигания</source>
        <translation>If ticked, the device wakes when the ignition is switched on</translation>
    </message>
    <message>
        <source>Просыпаться по движению</source>
        <translation>Wake on motion</translation>
    </message>
    <message>
        <source>Если галочка установлена, то устройство проснется при наличии движения</source>
        <translation>If ticked, the device wakes when it moves</translation>
    </message>
    <message>
        <source>Просыпаться по времени, мин:</source>
        <translation>Wake by time, min:</translation>
    </message>
    <message>
        <source>Если галочка установлена, то устройство проснется через заданное количество
минут после перехода в спящий режим, даже если отсутствует движение и зажигание выключено</source>
        <translation>If ticked, the device wakes the given number of
minutes after falling asleep, even without motion and with the ignition off</translation>
    </message>
    <message>
        <source>Просыпаться по активности на CAN-шине</source>
        <translation>Wake on CAN bus activity</translation>
    </message>
    <message>
        <source>Если галочка установлена, то устройство проснется при наличии активности на CAN-шине автомобиля</source>
        <translation>If ticked, the device wakes on activity on the vehicle's CAN bus</translation>
    </message>
    <message>
        <source>Защитить устройство пин-кодом при использовании USB, Bluetooth, SMS-команд:</source>
        <translation>Protect the device with the PIN for USB, Bluetooth and SMS commands:</translation>
    </message>
    <message>
        <source>Пин-код доступа к устройству:</source>
        <translation>Device access PIN:</translation>
    </message>
    <message>
        <source>Авторизованные телефоны</source>
        <translation>Authorised phones</translation>
    </message>
    <message>
        <source>Номер телефона %1:</source>
        <translation>Phone number %1:</translation>
    </message>
    <message>
        <source>Авторизованные ключи</source>
        <translation>Authorised keys</translation>
    </message>
    <message>
        <source>Ключ %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>Добавить ключи</source>
        <translation>Add keys</translation>
    </message>
    <message>
        <source>Наименование геозоны</source>
        <translation>Geofence name</translation>
    </message>
    <message>
        <source>Широта</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Долгота</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Радиус, м.</source>
        <translation>Radius, m</translation>
    </message>
    <message>
        <source>Геозона %1:</source>
        <translation>Geofence %1:</translation>
    </message>
    <message>
        <source>Номер программы CAN:</source>
        <translation>CAN program number:</translation>
    </message>
    <message>
        <source>Интервал времени между кадрами CAN, сек.:</source>
        <translation>Interval between CAN frames, s:</translation>
    </message>
    <message>
        <source>Данные с CAN-шины автомобиля будут выдаваться с этим интервалом</source>
        <translation>Data from the vehicle's CAN bus is passed on at this interval</translation>
    </message>
    <message>
        <source>Обновить ПО CAN-процессора</source>
        <translation>Update CAN MCU firmware</translation>
    </message>
    <message>
        <source>CAN</source>
        <translation>CAN</translation>
    </message>
    <message>
        <source>Настройки считаны с другого устройства. Считайте настройки этого устройства или загрузите их из файла, прежде чем записывать.</source>
        <translation>These settings were read from another device. Read this device's settings or load them from a file before writing them.</translation>
    </message>
</context>
<context>
    <name>connection_window</name>
    <message>
        <source>Выбор соединения</source>
        <translation>Connection details</translation>
    </message>
    <message>
        <source>Соединиться через USB</source>
        <translation>Connect through USB</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Соединиться по TCP</source>
        <translation>Connect through TCP</translation>
    </message>
    <message>
        <source>Адрес:</source>
        <translation>IP-address:</translation>
    </message>
    <message>
        <source>Соединиться</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Конфигурация устройств изменилась</source>
        <translation>Device configuration has changed</translation>
    </message>
</context>
<context>
    <name>select_device_dialog</name>
    <message>
        <source>Выберите устройство (найдено %1 устройств)</source>
        <translation>Select a device (found %1 devices)</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>choose_canupd_dialog</name>
    <message>
        <source>Варианты обновления</source>
        <translation>Update options</translation>
    </message>
    <message>
        <source>Поднять версию ПО CAN-процессора</source>
        <translation>Upgrade CAN MCU version</translation>
    </message>
    <message>
        <source>Обновить ПО CAN-процессора</source>
        <translation>Update CAN MCU firmware</translation>
    </message>
</context>
<context>
    <name>login_password_dialog</name>
    <message>
        <source>Авторизация</source>
        <translation>Authorisation</translation>
    </message>
    <message>
        <source>Логин</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Kelm ZK-конфигуратор</source>
        <translation>KELM ZK-configurator</translation>
    </message>
    <message>
        <source>Контакты технической поддержки</source>
        <translation>Technical support contacts</translation>
    </message>
    <message>
        <source>Версия программы</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>Дата сборки программы</source>
        <translation>Build date</translation>
    </message>
    <message>
        <source>в</source>
        <translation>at</translation>
    </message>
</context>
<context>
    <name>SettngsConfiguratorWidget</name>
    <message>
        <source>Настройки конфигуратора</source>
        <translation>Configurator settings</translation>
    </message>
    <message>
        <source>Кол-во одновр. параметров для загрузки</source>
        <translation>Number of simultaneous parameters for downloading</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>норма</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>подмена</source>
        <translation>substitution</translation>
    </message>
    <message>
        <source>множественная подмена</source>
        <translation>multiple substitution</translation>
    </message>
    <message>
        <source>GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>Unknown (reset state)</source>
        <translation>Unknown (reset state)</translation>
    </message>
    <message>
        <source>UTRAN</source>
        <translation>UTRAN</translation>
    </message>
    <message>
        <source>GSM w/EGPRS</source>
        <translation>GSM w/EGPRS</translation>
    </message>
    <message>
        <source>UTRAN w/HSDPA</source>
        <translation>UTRAN w/HSDPA</translation>
    </message>
    <message>
        <source>UTRAN w/HSUPA</source>
        <translation>UTRAN w/HSUPA</translation>
    </message>
    <message>
        <source>UTRAN w/HSDPA and w/HSUPA</source>
        <translation>UTRAN w/HSDPA and w/HSUPA</translation>
    </message>
    <message>
        <source>E-UTRAN</source>
        <translation>E-UTRAN</translation>
    </message>
    <message>
        <source>нет связи</source>
        <translation>no link</translation>
    </message>
    <message>
        <source>на связи</source>
        <translation>online</translation>
    </message>
    <message>
        <source>отключен(а) в настройках</source>
        <translation>disabled in settings</translation>
    </message>
</context>
<context>
    <name>Can_loader</name>
    <message>
        <source>Выбор прошивки</source>
        <translation>Firmware choice</translation>
    </message>
    <message>
        <source>Выберите прошивку:</source>
        <translation>Choose the firmware:</translation>
    </message>
</context>
<context>
    <name>TranslationSettingsWidget</name>
    <message>
        <source>&lt;b&gt;Наименование датчика&lt;/b&gt;</source>
        <translation>&lt;b&gt;Sensor name&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Передача с треком&lt;/b&gt;</source>
        <translation>&lt;b&gt;Sent with the track&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Передача с периодом&lt;/b&gt;</source>
        <translation>&lt;b&gt;Sent with a period&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Передача при изменении&lt;/b&gt;</source>
        <translation>&lt;b&gt;Sent on change&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Системные датчики&lt;/b&gt;</source>
        <translation>&lt;b&gt;System sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Радиореле и радиометки&lt;/b&gt;</source>
        <translation>&lt;b&gt;Radio relay and radio tags&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Навигационные датчики&lt;/b&gt;</source>
        <translation>&lt;b&gt;Navigation sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Входы/выходы&lt;/b&gt;</source>
        <translation>&lt;b&gt;Inputs/outputs&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики сотовой сети&lt;/b&gt;</source>
        <translation>&lt;b&gt;Cellular network sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики CAN-шины&lt;/b&gt;</source>
        <translation>&lt;b&gt;CAN bus sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Беспроводные датчики&lt;/b&gt;</source>
        <translation>&lt;b&gt;Wireless sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики Carrier DataCold&lt;/b&gt;</source>
        <translation>&lt;b&gt;Carrier DataCold sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики Радиометок&lt;/b&gt;</source>
        <translation>&lt;b&gt;Radio tag sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики весов Тензо-М&lt;/b&gt;</source>
        <translation>&lt;b&gt;Tenzo-M scales sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики iQFreeze&lt;/b&gt;</source>
        <translation>&lt;b&gt;iQFreeze sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики TOUCHPRINT&lt;/b&gt;</source>
        <translation>&lt;b&gt;TOUCHPRINT sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчики i-Box&lt;/b&gt;</source>
        <translation>&lt;b&gt;i-Box sensors&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Если галочка установлена, показания датчика будут передаваться с каждой новой точкой трека</source>
        <translation>If checked, the sensor value is sent with every new track point</translation>
    </message>
    <message>
        <source>Если галочка установлена, показания датчика будут передаваться с фиксированным периодом, в секундах</source>
        <translation>If checked, the sensor value is sent with a fixed period, in seconds</translation>
    </message>
    <message>
        <source>Если галочка установлена, показания датчика будут передаваться при изменении более чем на указанную величину</source>
        <translation>If checked, the sensor value is sent when it changes by more than the given amount</translation>
    </message>
</context>
<context>
    <name>ServerSettingsWidget</name>
    <message>
        <source>&lt;b&gt;Настройки сервера %1&lt;/b&gt;</source>
        <translation>&lt;b&gt;Server %1 settings&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Протокол обмена данными с сервером</source>
        <translation>Data exchange protocol with the server</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Адрес сервера:</source>
        <translation>Server address:</translation>
    </message>
    <message>
        <source>В формате 255.255.255.255:65535 или </source>
        <translation>In the format 255.255.255.255:65535 or </translation>
    </message>
    <message>
        <source>Выходить на связь с периодом, мин.</source>
        <translation>Connect with a period, min.</translation>
    </message>
    <message>
        <source>Если галочка установлена, устройство будет связываться
с сервером с заданным периодом в секундах, если снята,
соединение будет поддерживаться постоянно</source>
        <translation>If checked, the device connects
to the server with the given period in seconds; if unchecked,
the connection is kept permanently</translation>
    </message>
    <message>
        <source>Идентификатор терминала на сервере</source>
        <translation>Terminal ID on the server</translation>
    </message>
    <message>
        <source>Данный идентификатор использутся в протоколах EGTS, NDTP и WIALON COMBINE (если не 0)</source>
        <translation>This ID is used in the EGTS, NDTP and WIALON COMBINE protocols (if not 0)</translation>
    </message>
    <message>
        <source>Использовать PIN для этого сервера:</source>
        <translation>Use a PIN for this server:</translation>
    </message>
</context>
<context>
    <name>NRFBeaconsStateWidget</name>
    <message>
        <source>Состояние неизвестно</source>
        <translation>State unknown</translation>
    </message>
    <message>
        <source>Сканер меток: </source>
        <translation>Tag scanner: </translation>
    </message>
    <message>
        <source>В зоне видимости есть авторизованные метки: </source>
        <translation>Authorised tags in range: </translation>
    </message>
    <message>
        <source>Радиометка %1 </source>
        <translation>Radio tag %1 </translation>
    </message>
    <message>
        <source>не в зоне видимости</source>
        <translation>out of range</translation>
    </message>
    <message>
        <source>батарея ок</source>
        <translation>battery OK</translation>
    </message>
    <message>
        <source>на связи</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>отключен в настройках</source>
        <translation>disabled in settings</translation>
    </message>
    <message>
        <source>нет связи</source>
        <translation>no connection</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>в зоне видимости</source>
        <translation>in range</translation>
    </message>
    <message>
        <source>батарея разряжена</source>
        <translation>battery low</translation>
    </message>
</context>
<context>
    <name>IntNrfStateWidget</name>
    <message>
        <source>С/Н реле</source>
        <translation>Relay S/N</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Текущее состояние реле</source>
        <translation>Current relay state</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Заданное состояние реле</source>
        <translation>Commanded relay state</translation>
    </message>
    <message>
        <source>---</source>
        <translation>---</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выкл.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Готовность к приему команд</source>
        <translation>Ready for commands</translation>
    </message>
    <message>
        <source>С/Н радиометки</source>
        <translation>Radio tag S/N</translation>
    </message>
    <message>
        <source>--------</source>
        <translation>--------</translation>
    </message>
    <message>
        <source>не в зоне видимости</source>
        <translation>out of range</translation>
    </message>
    <message>
        <source>батарея ок</source>
        <translation>battery OK</translation>
    </message>
    <message>
        <source>включить</source>
        <translation>switch on</translation>
    </message>
    <message>
        <source>выключить</source>
        <translation>switch off</translation>
    </message>
    <message>
        <source>выключено</source>
        <translation>off</translation>
    </message>
    <message>
        <source>включено</source>
        <translation>on</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>готово</source>
        <translation>ready</translation>
    </message>
    <message>
        <source>занято</source>
        <translation>busy</translation>
    </message>
    <message>
        <source>в зоне видимости</source>
        <translation>in range</translation>
    </message>
    <message>
        <source>батарея разряжена</source>
        <translation>battery low</translation>
    </message>
</context>
<context>
    <name>lorasensstatewidget</name>
    <message>
        <source>Состояние радиошлюза: </source>
        <translation>Radio gateway state: </translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчик %1&lt;/b&gt;</source>
        <translation>&lt;b&gt;Sensor %1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Сбросить тревоги датчиков</source>
        <translation>Reset sensor alarms</translation>
    </message>
    <message>
        <source>Температура: %1</source>
        <translation>Temperature: %1</translation>
    </message>
    <message>
        <source>Последняя связь %1 минут назад</source>
        <translation>Last contact %1 minutes ago</translation>
    </message>
    <message>
        <source>Заряд батареи: %1%</source>
        <translation>Battery charge: %1%</translation>
    </message>
    <message>
        <source>Внешний датчик замыкания</source>
        <translation>External closure sensor</translation>
    </message>
    <message>
        <source>Ось X</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>Ось Y</source>
        <translation>Y axis</translation>
    </message>
    <message>
        <source>Ось Z</source>
        <translation>Z axis</translation>
    </message>
    <message>
        <source>Ось не определена</source>
        <translation>Axis not determined</translation>
    </message>
    <message>
        <source>Температура: обрыв датчика температуры</source>
        <translation>Temperature: sensor open circuit</translation>
    </message>
    <message>
        <source>Температура: КЗ датчика температуры</source>
        <translation>Temperature: sensor short circuit</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Уровень сигнала, дБм</source>
        <translation>Signal level, dBm</translation>
    </message>
    <message>
        <source>Датчик Холла 1</source>
        <translation>Hall sensor 1</translation>
    </message>
    <message>
        <source>Датчик Холла 2</source>
        <translation>Hall sensor 2</translation>
    </message>
    <message>
        <source>Вскрытие корпуса</source>
        <translation>Case opened</translation>
    </message>
    <message>
        <source>Датчик отрыва</source>
        <translation>Tear-off sensor</translation>
    </message>
    <message>
        <source>Идентификатор рабочей оси акселерометра</source>
        <translation>Accelerometer working axis</translation>
    </message>
    <message>
        <source>На связи</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Не на связи</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Отключен в настрйоках</source>
        <translation>Disabled in settings</translation>
    </message>
    <message>
        <source>Последняя связь</source>
        <translation>Last contact</translation>
    </message>
    <message>
        <source>минут назад</source>
        <translation>minutes ago</translation>
    </message>
    <message>
        <source>Заряд батареи</source>
        <translation>Battery charge</translation>
    </message>
    <message>
        <source>Внешний геркон</source>
        <translation>External reed switch</translation>
    </message>
</context>
<context>
    <name>TouchPrintStateVidget</name>
    <message>
        <source>Основное</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Конфигурация датчиков</source>
        <translation>Sensor configuration</translation>
    </message>
    <message>
        <source>Датчики</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>Холодильная установка</source>
        <translation>Refrigeration unit</translation>
    </message>
    <message>
        <source>Отсек №1</source>
        <translation>Compartment 1</translation>
    </message>
    <message>
        <source>Отсек №2</source>
        <translation>Compartment 2</translation>
    </message>
    <message>
        <source>DSR</source>
        <translation>DSR</translation>
    </message>
    <message>
        <source>Тревоги ХОУ</source>
        <translation>Refrigeration unit alarms</translation>
    </message>
    <message>
        <source>DISTDBY electric standby</source>
        <translation>DISTDBY electric standby</translation>
    </message>
    <message>
        <source>DIACC vehicle running</source>
        <translation>DIACC vehicle running</translation>
    </message>
    <message>
        <source>DIEX1 switch 1</source>
        <translation>DIEX1 switch 1</translation>
    </message>
    <message>
        <source>DIDSW1 door switch 1</source>
        <translation>DIDSW1 door switch 1</translation>
    </message>
    <message>
        <source>DIDK3 coil high temperature protection</source>
        <translation>DIDK3 coil high temperature protection</translation>
    </message>
    <message>
        <source>DIOL over load electric motor protector</source>
        <translation>DIOL over load electric motor protector</translation>
    </message>
    <message>
        <source>DILPCO low pressure cut-out switch</source>
        <translation>DILPCO low pressure cut-out switch</translation>
    </message>
    <message>
        <source>DIDK1 defrost termination</source>
        <translation>DIDK1 defrost termination</translation>
    </message>
    <message>
        <source>DIDSW2 door switch 2</source>
        <translation>DIDSW2 door switch 2</translation>
    </message>
    <message>
        <source>DIEX2 switch 2</source>
        <translation>DIEX2 switch 2</translation>
    </message>
    <message>
        <source>DIDK2 defrost termination</source>
        <translation>DIDK2 defrost termination</translation>
    </message>
    <message>
        <source>DIDK4 coil high temperature protection</source>
        <translation>DIDK4 coil high temperature protection</translation>
    </message>
    <message>
        <source>DITH3 eutectic plates thermostat</source>
        <translation>DITH3 eutectic plates thermostat</translation>
    </message>
    <message>
        <source>ALM_SOF Сбой программы</source>
        <translation>ALM_SOF Program failure</translation>
    </message>
    <message>
        <source>ALM_OL Перегрузка электродвигателя</source>
        <translation>ALM_OL Electric motor overload</translation>
    </message>
    <message>
        <source>ALM_DAL1 Отклонение температуры в 1-м отсеке</source>
        <translation>ALM_DAL1 Temperature deviation in compartment 1</translation>
    </message>
    <message>
        <source>ALM_DAL2 Отклонение температуры во 2-м отсеке</source>
        <translation>ALM_DAL2 Temperature deviation in compartment 2</translation>
    </message>
    <message>
        <source>ALM_ST1 Неисправность датчика температуры в 1-м отсеке</source>
        <translation>ALM_ST1 Temperature sensor fault in compartment 1</translation>
    </message>
    <message>
        <source>ALM_ST2  Неисправность датчика температуры во 2-м отсеке</source>
        <translation>ALM_ST2  Temperature sensor fault in compartment 2</translation>
    </message>
    <message>
        <source>ALM_SP1 Неисправен датчик высокого давления</source>
        <translation>ALM_SP1 High pressure sensor fault</translation>
    </message>
    <message>
        <source>ALM_SV1 Не используется</source>
        <translation>ALM_SV1 Not used</translation>
    </message>
    <message>
        <source>ALM_BAT Низкое напряжение батареи</source>
        <translation>ALM_BAT Low battery voltage</translation>
    </message>
    <message>
        <source>ALM_LP Сигнал о падении давления</source>
        <translation>ALM_LP Low pressure signal</translation>
    </message>
    <message>
        <source>ALM_HP Сигнал о превышении давления</source>
        <translation>ALM_HP High pressure signal</translation>
    </message>
    <message>
        <source>ALM_TEP1 Сигнал тепловой защиты1</source>
        <translation>ALM_TEP1 Thermal protection signal 1</translation>
    </message>
    <message>
        <source>ALM_TEP2 Сигнал тепловой защиты2</source>
        <translation>ALM_TEP2 Thermal protection signal 2</translation>
    </message>
    <message>
        <source>ALM_DR1 Открыта дверь 1</source>
        <translation>ALM_DR1 Door 1 open</translation>
    </message>
    <message>
        <source>ALM_DR2 Открыта дверь 2</source>
        <translation>ALM_DR2 Door 2 open</translation>
    </message>
    <message>
        <source>ALM_BOTHVCC Включение зажигания при работе от электросети</source>
        <translation>ALM_BOTHVCC Ignition on while running on mains power</translation>
    </message>
</context>
<context>
    <name>NRFBeaconsSettingsWidget</name>
    <message>
        <source>Интерфейс подключения считывателя радиометок</source>
        <translation>Radio tag reader interface</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Радиометка %1</source>
        <translation>Radio tag %1</translation>
    </message>
</context>
<context>
    <name>lorasenssettingswidget</name>
    <message>
        <source>Интерфейс подключения считывателя датчиков температуры</source>
        <translation>Temperature sensor reader interface</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>&lt;b&gt;Датчик %1:&lt;/b&gt; Адрес</source>
        <translation>&lt;b&gt;Sensor %1:&lt;/b&gt; Address</translation>
    </message>
    <message>
        <source>Период выхода на связь</source>
        <translation>Reporting period</translation>
    </message>
    <message>
        <source>Мощность передатчика</source>
        <translation>Transmitter power</translation>
    </message>
    <message>
        <source>Чувствит. датчика отрыва</source>
        <translation>Tear-off sensitivity</translation>
    </message>
</context>
<context>
    <name>action_dialog</name>
    <message>
        <source>Настройки сценария %1</source>
        <translation>Scenario %1 settings</translation>
    </message>
    <message>
        <source>На время, с:</source>
        <translation>For a time, s:</translation>
    </message>
    <message>
        <source>Звонок на авторизованный номер</source>
        <translation>Call an authorised number</translation>
    </message>
    <message>
        <source>Включить цифровой выход:</source>
        <translation>Switch on digital output:</translation>
    </message>
    <message>
        <source>Выключить цифровой выход:</source>
        <translation>Switch off digital output:</translation>
    </message>
    <message>
        <source>Включить внешний цифровой выход:</source>
        <translation>Switch on external digital output:</translation>
    </message>
    <message>
        <source>Выключить внешний цифровой выход:</source>
        <translation>Switch off external digital output:</translation>
    </message>
    <message>
        <source>Сделать фото</source>
        <translation>Take a photo</translation>
    </message>
    <message>
        <source>Вспышка поворотников</source>
        <translation>Flash the turn signals</translation>
    </message>
    <message>
        <source>Закрыть все двери</source>
        <translation>Lock all doors</translation>
    </message>
    <message>
        <source>Открыть все двери</source>
        <translation>Unlock all doors</translation>
    </message>
    <message>
        <source>Открыть дверь водителя</source>
        <translation>Unlock the driver&apos;s door</translation>
    </message>
    <message>
        <source>Подать сигнал клаксона</source>
        <translation>Sound the horn</translation>
    </message>
    <message>
        <source>Открыть багажник</source>
        <translation>Open the trunk</translation>
    </message>
    <message>
        <source>Запустить двигатель</source>
        <translation>Start the engine</translation>
    </message>
    <message>
        <source>Остановить двигатель</source>
        <translation>Stop the engine</translation>
    </message>
    <message>
        <source>Запустить webasto</source>
        <translation>Start webasto</translation>
    </message>
    <message>
        <source>Остановить webasto</source>
        <translation>Stop webasto</translation>
    </message>
    <message>
        <source>Эмуляция открытия двери водителя</source>
        <translation>Emulate opening of the driver&apos;s door</translation>
    </message>
    <message>
        <source>Вспышка поворотникоов и клаксон</source>
        <translation>Flash the turn signals and sound the horn</translation>
    </message>
    <message>
        <source>Закрытие окон 3 секунды</source>
        <translation>Close the windows for 3 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 7 секунд</source>
        <translation>Close the windows for 7 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 11 секунд</source>
        <translation>Close the windows for 11 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 15 секунд</source>
        <translation>Close the windows for 15 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 19 секунд</source>
        <translation>Close the windows for 19 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 23 секунды</source>
        <translation>Close the windows for 23 seconds</translation>
    </message>
    <message>
        <source>Закрытие окон 29 секунд</source>
        <translation>Close the windows for 29 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 3 секунды</source>
        <translation>Open the windows for 3 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 7 секунд</source>
        <translation>Open the windows for 7 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 11 секунд</source>
        <translation>Open the windows for 11 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 15 секунд</source>
        <translation>Open the windows for 15 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 19 секунд</source>
        <translation>Open the windows for 19 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 23 секунды</source>
        <translation>Open the windows for 23 seconds</translation>
    </message>
    <message>
        <source>Открытие окон 29 секунд</source>
        <translation>Open the windows for 29 seconds</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Отправить СМС на номер</source>
        <translation>Send an SMS to number</translation>
    </message>
    <message>
        <source>Отправка СМС на один из авторизованных телефонных номеров</source>
        <translation>Sends an SMS to one of the authorised phone numbers</translation>
    </message>
    <message>
        <source>Не отправлять</source>
        <translation>Do not send</translation>
    </message>
    <message>
        <source>Текст СМС:</source>
        <translation>SMS text:</translation>
    </message>
</context>
<context>
    <name>scenario_widget</name>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Датчик 1:</source>
        <translation>Sensor 1:</translation>
    </message>
    <message>
        <source>Показания:</source>
        <translation>Readings:</translation>
    </message>
    <message>
        <source>И</source>
        <translation>And</translation>
    </message>
    <message>
        <source>Датчик 2:</source>
        <translation>Sensor 2:</translation>
    </message>
    <message>
        <source>Изменились</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Стали меньше</source>
        <translation>Became less</translation>
    </message>
    <message>
        <source>Стали больше</source>
        <translation>Became greater</translation>
    </message>
    <message>
        <source>Стали равны</source>
        <translation>Became equal</translation>
    </message>
</context>
<context>
    <name>LabelPrinter</name>
    <message>
        <source>Январь</source>
        <translation>January</translation>
    </message>
    <message>
        <source>Февраль</source>
        <translation>February</translation>
    </message>
    <message>
        <source>Март</source>
        <translation>March</translation>
    </message>
    <message>
        <source>Апрель</source>
        <translation>April</translation>
    </message>
    <message>
        <source>Май</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Июнь</source>
        <translation>June</translation>
    </message>
    <message>
        <source>Июль</source>
        <translation>July</translation>
    </message>
    <message>
        <source>Август</source>
        <translation>August</translation>
    </message>
    <message>
        <source>Сентябрь</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Октябрь</source>
        <translation>October</translation>
    </message>
    <message>
        <source>Ноябрь</source>
        <translation>November</translation>
    </message>
    <message>
        <source>Декабрь</source>
        <translation>December</translation>
    </message>
    <message>
        <source>Сделано в России</source>
        <translation>Made in Russia</translation>
    </message>
    <message>
        <source>IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>Выпущено</source>
        <translation>Released</translation>
    </message>
    <message>
        <source>Блок АСК</source>
        <translation>Block ACK</translation>
    </message>
    <message>
        <source>Напряжение питания 12/24 В</source>
        <translation>Supply voltage 12/24 V</translation>
    </message>
    <message>
        <source>Блок функций А-6150</source>
        <translation>Блок функций А-6150</translation>
    </message>
    <message>
        <source>:/labels/rst2.png</source>
        <translation>:/labels/rst2.png</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Не заданы настройки принтера для печати больших этикеток</source>
        <translation>The printer settings for large labels are not set</translation>
    </message>
    <message>
        <source>Устройство не подключено</source>
        <translation>The device is not connected</translation>
    </message>
    <message>
        <source>Дождитесь пока будет считан IMEI</source>
        <translation>Wait until the IMEI has been read</translation>
    </message>
    <message>
        <source>Дождитесь пока будет считан ICCID1</source>
        <translation>Wait until ICCID1 has been read</translation>
    </message>
    <message>
        <source>Дождитесь пока будет считан ICCID2</source>
        <translation>Wait until ICCID2 has been read</translation>
    </message>
    <message>
        <source>Не удалось напечатать этикетку</source>
        <translation>The label could not be printed</translation>
    </message>
</context>
</TS>
