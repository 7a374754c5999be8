/*
 * Edits one monitoring server's settings. The constructor finds each field's bytes in the global
 * System's settings and builds a combo editor, a line editor and two check editors over them, plus
 * a check box and a PIN editor. Get_data has each editor reload and then shows the stored PIN-use
 * flag, and Set_use_pin writes that flag back when the box changes. The widget's own reads and
 * writes of the flag lock the shared data mutex.
 */
#include "serversettingswidget.h"

#include "check_edit_widget.h"
#include "combo_widget.h"
#include "csystem.h"
#include "line_edit_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QVBoxLayout>

namespace {

// The storage of `width` bytes at `offset` of a setting element, or null when the element is shorter.
uint8_t *field(QMutex *mutex, uint16_t id, uint16_t index, int offset, int width)
{
    QMutexLocker lock(mutex);
    uint8_t *storage = nullptr;
    // Example: an element of 3001 shorter than 35 bytes gives null for the protocol byte at offset
    // 34, while the address at bytes 0..30 still resolves if the element has 31 bytes.
    const uint16_t size = System.Find_setting(id, index, &storage);
    if (!storage || size < offset + width)
        return nullptr;
    return storage + offset;
}

} // namespace

ServerSettingsWidget::ServerSettingsWidget(QMutex *mutex, uint8_t server, QWidget *parent)
    : QWidget(parent), m_mutex(mutex), m_server(server)
{
    // One byte of setting 3006 per server; showPinUse treats values above 1 as "PIN used".
    m_usePin = field(m_mutex, 3006, server, 0, 1);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(new QLabel(tr("<b>Настройки сервера %1</b>").arg(int(server) + 1), this));

    m_protocolDescr.label = tr("Протокол обмена данными с сервером");
    m_protocolDescr.tooltip = tr("Описание");
    m_protocolDescr.data_type = 1;
    // Eight entries, bound to the single byte at offset 34 of the server's 3001 element.
    m_protocolDescr.items = QStringList{tr("Выключен"),        QStringLiteral("EGTS"),
                                        QStringLiteral("WIALON IPS"), QStringLiteral("KELM"),
                                        QStringLiteral("NDTP"),       QStringLiteral("WIALON COMBINE"),
                                        QStringLiteral("TACHO ARM"),  QStringLiteral("NAVIS-TRACK")};
    m_protocolDescr.value = field(m_mutex, 3001, server, 34, 1);
    m_protocol = new combo_widget(m_mutex, m_protocolDescr, this);
    m_layout->addWidget(m_protocol);

    m_addressDescr.label = tr("Адрес сервера:");
    m_addressDescr.tooltip = tr("В формате 255.255.255.255:65535 или ") + QStringLiteral("example.com:5555");
    m_addressDescr.size = 31;
    m_addressDescr.kind = 0;
    m_addressDescr.value = field(m_mutex, 3001, server, 0, 31);
    m_address = new line_edit_widget(m_mutex, m_addressDescr, this);
    m_layout->addWidget(m_address);

    m_periodDescr.label = tr("Выходить на связь с периодом, мин.");
    m_periodDescr.tooltip = tr("Если галочка установлена, устройство будет связываться\nс сервером с заданным "
                               "периодом в секундах, если снята,\nсоединение будет поддерживаться постоянно");
    m_periodDescr.data_type = 2;
    m_periodDescr.min = 1;
    m_periodDescr.max = 65000;
    m_periodDescr.has_check_box = true;
    m_periodDescr.has_spin_box = true;
    // Bytes 32..33, between the 31-byte address and the protocol byte.
    m_periodDescr.value = field(m_mutex, 3001, server, 32, 2);
    m_period = new check_edit_widget(m_mutex, m_periodDescr, this);
    m_layout->addWidget(m_period);

    m_idDescr.label = tr("Идентификатор терминала на сервере");
    m_idDescr.tooltip = tr("Данный идентификатор использутся в протоколах EGTS, NDTP и WIALON COMBINE (если не 0)");
    m_idDescr.data_type = 3;
    m_idDescr.min = 0;
    m_idDescr.max = 2000000000;
    m_idDescr.has_check_box = false;
    m_idDescr.has_spin_box = true;
    m_idDescr.value = field(m_mutex, 3005, server, 0, 4);
    m_id = new check_edit_widget(m_mutex, m_idDescr, this);
    m_layout->addWidget(m_id);

    m_pinDescr.label = tr("Использовать PIN для этого сервера:");
    m_pinDescr.size = 4;
    m_pinDescr.kind = 0;
    m_pinDescr.validator_regexp = QStringLiteral("[0-9]{1,4}");
    m_pinDescr.value = field(m_mutex, 3007, server, 0, 4);
    m_pinBox = new QCheckBox(this);
    m_pin = new line_edit_widget(m_mutex, m_pinDescr, this);
    // The PIN is a secret: shown as dots until the user edits it.
    m_pin->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    m_pinLayout = new QHBoxLayout;
    m_pinLayout->addWidget(m_pinBox);
    m_pinLayout->addWidget(m_pin);
    m_layout->addLayout(m_pinLayout);

    // The connection is made before any setChecked call, so a state change caused by showPinUse
    // also runs Set_use_pin and writes the flag back.
    connect(m_pinBox, &QCheckBox::stateChanged, this, &ServerSettingsWidget::Set_use_pin);
    m_pinBox->setChecked(false);
    m_pin->setEnabled(false);
    // Pages are rebuilt without a reload, so the box shows the stored flag from the start.
    showPinUse();
}

void ServerSettingsWidget::Get_data()
{
    // Each child editor reloads its own bytes, and the box is refreshed last from the flag.
    m_protocol->Get_data();
    m_address->Get_data();
    m_period->Get_data();
    m_id->Get_data();
    m_pin->Get_data();
    showPinUse();
}

void ServerSettingsWidget::showPinUse()
{
    uint8_t use = 0;
    if (m_usePin) {
        QMutexLocker lock(m_mutex);
        use = *m_usePin;
    }
    // Only values above 1 check the box: a stored 2 checks it, while 0 or 1 leaves it clear. A
    // null flag reads as 0.
    m_pinBox->setChecked(use > 1);
    m_pin->setEnabled(m_pinBox->isChecked());
}

void ServerSettingsWidget::Set_use_pin(int use)
{
    // use is a Qt::CheckState value: unchecked (0) stores 1 and checked (2) stores 2. The editor
    // follows the box even when the flag is null.
    if (m_usePin) {
        QMutexLocker lock(m_mutex);
        *m_usePin = use ? 2 : 1;
    }
    m_pin->setEnabled(use != 0);
}
