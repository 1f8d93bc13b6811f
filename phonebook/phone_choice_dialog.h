#pragma once
// Asks from which of the paired phones to import contacts, when KDE Connect
// has copied contacts from more than one. Phones are shown by the names KDE
// Connect knows them by; one it no longer lists shows as its id.

#include "sending/kde_connect.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;

class PhoneChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // deviceIds: the phones with copied contacts; known: the phones KDE
    // Connect lists, for their names.
    PhoneChoiceDialog(const QStringList& deviceIds, const QList<KdeConnect::Device>& known,
                      QWidget* parent = nullptr);

    QString chosenDeviceId() const;

private:
    QComboBox* phones_;
};
