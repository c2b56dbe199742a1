#pragma once

#include "date_time.h"
#include "gadget_values.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

// A pending staff invitation. Roles stay the wire texts, never empty.
struct InvitationData {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QVariant name READ qmlName CONSTANT)
    Q_PROPERTY(QStringList roles MEMBER roles CONSTANT)
    Q_PROPERTY(QVariant storeName READ qmlStoreName CONSTANT)
    Q_PROPERTY(QDateTime expiresAt READ qmlExpiresAt CONSTANT)
    Q_PROPERTY(qint64 daysLeft READ daysLeft)

public:
    QString id;
    QString email;
    std::optional<QString> name;
    QStringList roles;
    std::optional<QString> storeName;
    DateTime expiresAt;

    // roles as for UserData, read before everything else. "expiresAt" must be a text if present;
    // without a zone it is the device's local time; a text that does not parse (or none) means
    // now, so such an invitation shows no days left.
    static InvitationData fromJson(const QJsonObject &json);

    // Whole days from now until the expiry, truncated toward zero (expired 30 hours ago: -1).
    qint64 daysLeft() const;
    qint64 daysLeft(const DateTime &now) const;

    bool operator==(const InvitationData &) const = default;

private:
    QVariant qmlName() const { return gadgetValue(name); }
    QVariant qmlStoreName() const { return gadgetValue(storeName); }
    QDateTime qmlExpiresAt() const { return gadgetValue(expiresAt); }
};

} // namespace tillora
