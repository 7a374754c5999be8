// TranslationSettingsWidget: per state parameter, how the terminal sends it to its servers (setting 3004).
#pragma once

#include <QWidget>

class IObjDataExchange;
class QGridLayout;
class QMutex;

class TranslationSettingsWidget : public QWidget {
    Q_OBJECT
public:
    // `mutex` guards the data block; every call of `exchange` is made holding it.
    TranslationSettingsWidget(QMutex *mutex, IObjDataExchange *exchange, QWidget *parent = nullptr);

signals:
    void update_set_views();

public slots:
    void GetData();

private:
    struct Walked;

    Walked walk(IObjDataExchange *exchange, uint16_t position) const;
    void addGroupTitle(QGridLayout *grid, const QString &title);
    void addParameterRow(QGridLayout *grid, const Walked &p);

    QMutex *m_mutex;
};
