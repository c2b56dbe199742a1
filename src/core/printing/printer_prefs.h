#pragma once

#include "platform/shared_instance.h"
#include "printer_profile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

class Preferences;

// The only reader and writer of the printer profiles and the two default printers. Every
// operation reads the store afresh and is synchronous, so a read-modify-write of the list can
// never interleave with another and two quick saves never lose one. Nothing stored can make a
// read fail: undecodable text and invalid elements are skipped.
//
// Setters answer whether every write reached the disk (the store keeps a failed write in
// memory and reports it). Each change raises `revision`, which open views follow.
class PrinterPrefs final : public QObject, public SharedInstance<PrinterPrefs> {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    QML_ELEMENT
    QML_SINGLETON
public:
    static inline const QString kProfilesKey = QStringLiteral("printer_profiles");
    static inline const QString kDefaultReceiptKey = QStringLiteral("default_receipt_printer");
    static inline const QString kDefaultLabelKey = QStringLiteral("default_label_printer");

    explicit PrinterPrefs(Preferences &preferences, QObject *parent = nullptr);

    int revision() const { return m_revision; }

    // Every valid stored profile, in stored order.
    QList<PrinterProfile> profiles() const;
    // The stored default id of the role, as stored (it may name no profile).
    std::optional<QString> defaultPrinterId(PrinterRole role) const;
    // The profile the stored id names, when it exists and has that role.
    std::optional<PrinterProfile> defaultPrinter(PrinterRole role) const;

    // Replaces the profile of the same id in place, else appends it; the first profile of a
    // role without a default becomes its default.
    bool saveProfile(const PrinterProfile &profile);
    // Stores the role's default, or removes it with nothing.
    bool setDefaultPrinter(PrinterRole role, const std::optional<QString> &id);
    // Removes the profile; a deleted default moves to the first remaining profile of its role.
    bool deleteProfile(const QString &id);

    static QString defaultKey(PrinterRole role);

signals:
    void revisionChanged();

private:
    bool writeProfiles(const QList<PrinterProfile> &profiles);
    void bump();

    Preferences &m_preferences;
    int m_revision = 0;
};

} // namespace tillora
