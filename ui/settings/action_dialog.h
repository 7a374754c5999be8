// action_dialog: the modal dialog that edits the actions (bytes 15 to 49) of one scenario record.
#pragma once

#include <QDialog>
#include <QVector>

#include <cstdint>

struct CSystem;
class QCheckBox;
class QMutex;

class action_dialog : public QDialog {
    Q_OBJECT
public:
    action_dialog(QMutex *mutex, CSystem *block, uint8_t n, QWidget *parent = nullptr);

public slots:
    // Stores the CAN actions and closes the dialog as accepted.
    void accepted();

private:
    QMutex *m_mutex;
    CSystem *m_block;
    uint8_t *m_record = nullptr;
    bool m_can = false;
    // In the order of the CAN action table.
    QVector<QCheckBox *> m_canBoxes;
};
