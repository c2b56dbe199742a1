#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// Texts of the dashboard's header for the views, in the home cards' digit language.
class HomeTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "2 not synced".
    Q_INVOKABLE static QString pendingChip(int count);
};

} // namespace tillora
