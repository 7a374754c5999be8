/*
 * Lists every given row, narrows the list to rows that contain the filter text in any case, and
 * accepts only after a row is current. Each list item keeps its index in the full list under
 * Qt::UserRole. This lets chosenRow name the right row even while the filter hides others or two
 * texts repeat.
 */
#include "select_device_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

select_device_dialog::select_device_dialog(const QStringList& rows, QWidget* parent)
    : QDialog(parent)
    , m_rows(rows)
{
    setWindowTitle(tr("Выберите устройство (найдено %1 устройств)").arg(rows.size()));
    m_mainLayout = new QVBoxLayout(this);
    m_filter = new QLineEdit(this);
    m_list = new QListWidget(this);
    m_buttonLayout = new QHBoxLayout();
    m_okButton = new QPushButton(tr("Ok"), this);
    m_cancelButton = new QPushButton(tr("Отмена"), this);
    m_mainLayout->addWidget(m_filter);
    m_mainLayout->addWidget(m_list);
    m_buttonLayout->addWidget(m_okButton);
    m_buttonLayout->addWidget(m_cancelButton);
    m_mainLayout->addLayout(m_buttonLayout);

    m_filter->setFocus();
    // An empty filter matches every row. This fill runs before the signals are connected, so it
    // reaches no slot.
    filter_devs(QString());

    connect(m_okButton, &QPushButton::clicked, this, &select_device_dialog::accepted);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, &select_device_dialog::filter_devs);
    connect(m_list, &QListWidget::currentTextChanged, this, &select_device_dialog::select_device);
    // Rows may repeat the same text: the position in the full list tells them apart.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        m_chosenRow = item ? item->data(Qt::UserRole).toInt() : -1;
    });
    adjustSize();
}

void select_device_dialog::filter_devs(const QString& filterdata)
{
    m_list->clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows.at(i).contains(filterdata, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(m_rows.at(i), m_list);
        // With rows a, b, c and the filter c, the single item shows c and stores 2.
        item->setData(Qt::UserRole, i);
    }
}

void select_device_dialog::select_device(const QString& device)
{
    m_chosenDevice = device;
}

void select_device_dialog::accepted()
{
    // Pressing Ok with no device chosen leaves the dialog open.
    if (m_chosenDevice.isEmpty())
        return;
    accept();
}
