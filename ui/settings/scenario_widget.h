// scenario_widget: edits the trigger part (bytes 0 to 14) of one scenario record: two sensors, their conditions and values.
#pragma once

#include <QWidget>

#include <cstdint>

struct CSystem;
class IObjDataExchange;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QMutex;
class QPushButton;
class QStandardItemModel;

class scenario_widget : public QWidget {
    Q_OBJECT
public:
    // The sensor list the device offers, as a model of one column whose item data
    // (Qt::UserRole) is the state parameter id; the dash row carries none. A page
    // builds it once and hands it to each of its editors: the walk over the
    // dictionary is the same for every scenario, and the lists only read it.
    static QStandardItemModel *sensorModel(QMutex *mutex, CSystem *block, IObjDataExchange *exchange,
                                           uint8_t language, QObject *parent);

    // `sensors` null: the editor walks the dictionary itself.
    scenario_widget(QMutex *mutex, CSystem *block, IObjDataExchange *exchange, uint8_t language, uint8_t n,
                    QWidget *parent = nullptr, QStandardItemModel *sensors = nullptr);

public slots:
    void Get_data();

private slots:
    void Update_setting();
    void update_events1();
    void update_events2();
    void update_and_case();
    void update_values1();
    void update_values2();
    void enable_action_dialog();

private:
    void selectSensor(QComboBox *list, uint16_t id);
    bool sensorType(uint16_t id, uint8_t &type) const;
    void updateEvents(QComboBox *sensors, QComboBox *conditions, QDoubleSpinBox *value);
    void loadConditions(uint16_t sensor, QComboBox *conditions, QDoubleSpinBox *value);
    void addConditions(QComboBox *conditions, bool changedOnly);
    static void updateValues(QComboBox *conditions, QDoubleSpinBox *value);

    QMutex *m_mutex;
    CSystem *m_block;
    uint8_t m_n;
    uint8_t *m_record = nullptr;
    // Row of the dash entry in both sensor lists.
    int m_noSensorRow = 0;
    // Set while Get_data loads the widgets: their cascade must not write a half-loaded record.
    bool m_loading = false;

    QComboBox *m_sensor1 = nullptr;
    QComboBox *m_sensor2 = nullptr;
    QComboBox *m_condition1 = nullptr;
    QComboBox *m_condition2 = nullptr;
    QDoubleSpinBox *m_value1 = nullptr;
    QDoubleSpinBox *m_value2 = nullptr;
    QCheckBox *m_and = nullptr;
    QPushButton *m_action = nullptr;
};
