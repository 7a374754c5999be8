// The setting name table: name and group of every setting id, in ascending id order.
#include "csystemdataobj.h"

#include "modellog.h"

#include <QDebug>

// An id already in the table is logged and left as it was, so the first call for an id wins. The
// path takes the levels in order up to the first empty one: levels A, empty, C give the path [A],
// and C is dropped. An empty name stores an entry with an empty name and an empty path, whatever
// levels are passed.
void CSystemDataObj::AddSettingName(uint16_t id, const QString &name, const QString &level1,
                                    const QString &level2, const QString &level3, const QString &level4,
                                    const QString &level5)
{
    // The lookup is by id alone; the name text is not compared.
    if (m_settingNames.contains(id)) {
        qCCritical(lcModel).noquote() << QStringLiteral("Ошибка Возникла в методе CSystemDataObj::AddSettingName")
                + QStringLiteral("элемент с адресом %1 уже существует").arg(id);
        return;
    }
    SettingName_t entry;
    if (!name.isEmpty()) {
        entry.name = name;
        // The braced list holds copies of the five levels.
        for (const QString &level : {level1, level2, level3, level4, level5}) {
            if (level.isEmpty())
                break;
            entry.path.append(level);
        }
    }
    // The entry is stored even when the name is empty, so the id counts as taken and a later call
    // for it is refused.
    m_settingNames.insert(id, entry);
}

// Clears the table first, so a repeated call rebuilds it instead of hitting the duplicate check
// for every id. Every entry gets a one-level path made of one of the group titles below. Entries
// are added in ascending id order, but the hash itself keeps no order.
void CSystemDataObj::fillSettingNames()
{
    m_settingNames.clear();
    // Group titles are translated once and shared by every entry of their group.
    const QString connection = tr("Соединение");
    const QString track = tr("Трек");
    const QString power = tr("Энергосбережение");
    const QString security = tr("Безопасность");
    const QString geozones = tr("Геозоны");
    const QString sensors = tr("Датчики");
    const QString scenarios = tr("Сценарии");
    const QString extBoard = tr("Внешняя плата расширения");
    const QString dataCold = tr("Carrier data cold 600");
    const QString radioTags = tr("Радиометки");
    const QString scales = tr("Весы тензо-м");
    const QString lora = tr("Считыватель датчиков LoRa");
    const QString iqFreeze = tr("iQFreeze");

    // Connection settings occupy 3001 to 3007.
    AddSettingName(3001, tr("Адрес сервера"), connection);
    AddSettingName(3002, tr("APN"), connection);
    AddSettingName(3003, tr("Код запроса баланса"), connection);
    AddSettingName(3004, tr("Настройки регулярной передачи информации с датчиков на сервер"), connection);
    AddSettingName(3005, tr("Серийный номер устройства"), connection);
    AddSettingName(3006, tr("Использовать авторизацию на сервере"), connection);
    AddSettingName(3007, tr("ПИН-код для авторизации на сервере"), connection);
    // Track settings occupy 3101 to 3107.
    AddSettingName(3101, tr("Параметры записи трека"), track);
    AddSettingName(3102, tr("Фильтрация трека на стоянках"), track);
    AddSettingName(3103, tr("Использовать инерциальную навигацию"), track);
    AddSettingName(3104, tr("Фильтрация трека по HDOP"), track);
    AddSettingName(3105, tr("Сбрасывать одометр GPS на стоянках"), track);
    AddSettingName(3106, tr("Передавать последнюю валидную координату даже если нет решения"), track);
    AddSettingName(3107, tr("Инкрементировать одометр только при включенном зажигании"), track);
    // Power saving uses 3201 and 3202; security follows at 3251 to 3254.
    AddSettingName(3201, tr("Настройки энергосбережения"), power);
    AddSettingName(3202, tr("Просыпаться по активности на CAN-шине"), power);
    AddSettingName(3251, tr("Пин-код  доступа к устройству"), security);
    AddSettingName(3252, tr("Использовать парольный доступ"), security);
    AddSettingName(3253, tr("Авторизованные телефоны"), security);
    AddSettingName(3254, tr("Авторизованные ключи"), security);
    // Geozones and scenarios each get one entry: 3301 here and 4001 below.
    AddSettingName(3301, tr("Настройки геозоны Х"), geozones);
    // Sensor settings run from 3351 to 3372, with no entries for 3355 and 3358.
    AddSettingName(3351, tr("Импульсный вход Х"), sensors);
    AddSettingName(3352, tr("Частотный вход X"), sensors);
    AddSettingName(3353, tr("Частотный выход Х"), sensors);
    AddSettingName(3354, tr("Датчик уровня топлива Х"), sensors);
    AddSettingName(3356, tr("Датчик температуры внешний Х (шина dallas)"), sensors);
    AddSettingName(3357, tr("Датчик зажигания"), sensors);
    AddSettingName(3359, tr("Датчик движения акселерометра"), sensors);
    AddSettingName(3360, tr("Датчик движения GPS"), sensors);
    AddSettingName(3361, tr("Тревожная кнопка"), sensors);
    AddSettingName(3362, tr("Использовать показания зажигания с CAN-шины автомобиля"), sensors);
    AddSettingName(3363, tr("Датчик авторизации"), sensors);
    AddSettingName(3364, tr("Датчик моточасов"), sensors);
    AddSettingName(3365, tr("Фотокамера"), sensors);
    AddSettingName(3366, tr("Тип фотокамеры"), sensors);
    AddSettingName(3367, tr("Цифровые входы"), sensors);
    AddSettingName(3368, tr("Режим добавления новых датчиков температуры"), sensors);
    AddSettingName(3369, tr("Режим добавления новых ключей"), sensors);
    AddSettingName(3370, tr("Настройки CAN-процессора"), sensors);
    AddSettingName(3371, tr("Настройки мультифункциональных входов"), sensors);
    AddSettingName(3372, tr("Длительность нажатия тревожной кнопки"), sensors);
    AddSettingName(4001, tr("Настройка сценария Х"), scenarios);
    // Input type settings: the id is 5000 plus the input number, so input 1 is 5001 and input 15
    // is 5015.
    AddSettingName(5001, tr("Тип мультифункционального входа 1"), extBoard);
    AddSettingName(5002, tr("Тип мультифункционального входа 2"), extBoard);
    AddSettingName(5003, tr("Тип мультифункционального входа 3"), extBoard);
    AddSettingName(5004, tr("Тип мультифункционального входа 4"), extBoard);
    AddSettingName(5005, tr("Тип мультифункционального входа 5"), extBoard);
    AddSettingName(5006, tr("Тип мультифункционального входа 6"), extBoard);
    AddSettingName(5007, tr("Тип мультифункционального входа 7"), extBoard);
    AddSettingName(5008, tr("Тип мультифункционального входа 8"), extBoard);
    AddSettingName(5009, tr("Тип мультифункционального входа 9"), extBoard);
    AddSettingName(5010, tr("Тип мультифункционального входа 10"), extBoard);
    AddSettingName(5011, tr("Тип мультифункционального входа 11"), extBoard);
    AddSettingName(5012, tr("Тип мультифункционального входа 12"), extBoard);
    AddSettingName(5013, tr("Тип мультифункционального входа 13"), extBoard);
    AddSettingName(5014, tr("Тип мультифункционального входа 14"), extBoard);
    AddSettingName(5015, tr("Тип мультифункционального входа 15"), extBoard);
    // Polarity settings: the id is 5015 plus the input number, so input 7 is 5022 and input 15 is
    // 5030.
    AddSettingName(5016, tr("Полярность мультифункционального входа 1"), extBoard);
    AddSettingName(5017, tr("Полярность мультифункционального входа 2"), extBoard);
    AddSettingName(5018, tr("Полярность мультифункционального входа 3"), extBoard);
    AddSettingName(5019, tr("Полярность мультифункционального входа 4"), extBoard);
    AddSettingName(5020, tr("Полярность мультифункционального входа 5"), extBoard);
    AddSettingName(5021, tr("Полярность мультифункционального входа 6"), extBoard);
    AddSettingName(5022, tr("Полярность мультифункционального входа 7"), extBoard);
    AddSettingName(5023, tr("Полярность мультифункционального входа 8"), extBoard);
    AddSettingName(5024, tr("Полярность мультифункционального входа 9"), extBoard);
    AddSettingName(5025, tr("Полярность мультифункционального входа 10"), extBoard);
    AddSettingName(5026, tr("Полярность мультифункционального входа 11"), extBoard);
    AddSettingName(5027, tr("Полярность мультифункционального входа 12"), extBoard);
    AddSettingName(5028, tr("Полярность мультифункционального входа 13"), extBoard);
    AddSettingName(5029, tr("Полярность мультифункционального входа 14"), extBoard);
    AddSettingName(5030, tr("Полярность мультифункционального входа 15"), extBoard);
    // 5031 closes the expansion board group; the ids after it each belong to one attached-device
    // group.
    AddSettingName(5031, tr("Интерфейс к которому подключена внешняя плата расширения"), extBoard);
    // 5032 and 5040 carry the same name text under different groups; only ids are checked for
    // repeats, so repeated names are kept.
    AddSettingName(5032, tr("Интерфейс к которому подключен терморегистратор"), dataCold);
    AddSettingName(5033, tr("Протокол терморегистратора"), dataCold);
    // Radio tag reader settings use 5034 and 5035.
    AddSettingName(5034, tr("Интерфейс, к которому подключен считыватель радиометок"), radioTags);
    AddSettingName(5035, tr("ID радиометки"), radioTags);
    // Scales settings use 5036 and 5037.
    AddSettingName(5036, tr("Интерфейс, к которому подключены весы"), scales);
    AddSettingName(5037, tr("Адрес весов на интерфейсе"), scales);
    // LoRa sensor reader settings use 5038 and 5039.
    AddSettingName(5038, tr("Интерфейс, к которому подключен считыватель датчиков"), lora);
    AddSettingName(5039, tr("Адрес считывателя датчиков на интерфейсе"), lora);
    // 5040 and 5041 end the table; no id above 5041 gets a name.
    AddSettingName(5040, tr("Интерфейс к которому подключен терморегистратор"), iqFreeze);
    AddSettingName(5041, tr("Период опроса терморегистратора"), iqFreeze);
}
