#pragma once

#include "features/settings/settings_sections.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The identity chip's initials: the first character of each of the first two words (words split at spaces, empty
// pieces skipped), upper-cased. A word starting outside the Basic Multilingual Plane gives its whole character.
QString settingsInitials(const QString &name);
// The section shown: the picked one while it is offered, else the first offered one ("" when none is).
QString shownSettingsSection(const QList<SettingsSectionDef> &sections, const QString &picked);
// The panel of a section: "workspace", "preferences" or "rules" for those ids, "account" for every other one.
QString settingsPanelFor(const QString &sectionId);

// The settings screen's state for its views: the picked section (kept as picked, "workspace" at first), the sections
// the signed-in user is offered, the shown one, and the identity chip's texts. It follows the session and the language.
class SettingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    // [{ id, title, description, icon }] for the signed-in user.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString shownId READ shownId NOTIFY changed)
    Q_PROPERTY(QString panel READ panel NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    // The name, "—" when empty.
    Q_PROPERTY(QString nameLine READ nameLine NOTIFY changed)
    Q_PROPERTY(QString rolesLine READ rolesLine NOTIFY changed)
    Q_PROPERTY(bool owner READ owner NOTIFY changed)
    // hasSecurityPin is exactly true.
    Q_PROPERTY(bool pinSet READ pinSet NOTIFY changed)
    // The active store's name ("TILLORA" without one), address and phone ("" when absent).
    Q_PROPERTY(QString storeName READ storeName NOTIFY changed)
    Q_PROPERTY(QString storeAddress READ storeAddress NOTIFY changed)
    Q_PROPERTY(QString storePhone READ storePhone NOTIFY changed)
    Q_PROPERTY(int showIdentityFrom READ showIdentityFrom CONSTANT)
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)
    Q_PROPERTY(int extraWideFrom READ extraWideFrom CONSTANT)

public:
    explicit SettingsScreenState(QObject *parent = nullptr);

    const QString &selectedId() const { return m_selected; }
    QVariantList sections() const;
    QString shownId() const;
    QString panel() const { return settingsPanelFor(shownId()); }
    QString initials() const;
    QString nameLine() const;
    QString rolesLine() const;
    bool owner() const;
    bool pinSet() const;
    QString storeName() const;
    QString storeAddress() const;
    QString storePhone() const;
    static int showIdentityFrom();
    static int wideFrom();
    static int extraWideFrom();

    // A tab was tapped (also the shown one).
    Q_INVOKABLE void select(const QString &sectionId);
    Q_INVOKABLE int pageMargin(double windowWidth) const;

signals:
    void changed();

private:
    QString m_selected = settings_sections::kWorkspace;
};

} // namespace tillora
