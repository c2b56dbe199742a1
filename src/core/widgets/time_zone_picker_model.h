#pragma once

#include "core/utils/time_zones.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The rows of the shop time-zone picker: an optional "Recommended" automatic choice, the zones
// of the shop's country, then the other zones, each with the section header the situation
// calls for, all narrowed by a search in the zone ids and the names shown. In English a zone shows
// its id; in another language its place in that language. The automatic choice stands for the
// empty zone id. The selection belongs to the caller, which passes it in.
class TimeZonePickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString selectedZoneId READ selectedZoneId WRITE setSelectedZoneId NOTIFY selectedZoneIdChanged)
    Q_PROPERTY(QString automaticZone READ automaticZone WRITE setAutomaticZone NOTIFY automaticZoneChanged)
    // The interface language the places are shown in (views bind it to Translations.locale).
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // The zones as ids from the zone table, for views; C++ callers may pass the rows.
    Q_PROPERTY(QStringList countryZoneIds READ countryZoneIds WRITE setCountryZoneIds NOTIFY zonesChanged)
    Q_PROPERTY(QStringList otherZoneIds READ otherZoneIds WRITE setOtherZoneIds NOTIFY zonesChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY rowsChanged)

public:
    enum class Kind { Header, Automatic, Zone };
    Q_ENUM(Kind)
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, SubtitleRole, ValueRole, SelectedRole };

    struct Row {
        Kind kind;
        QString title;
        QString subtitle;
        QString value;
        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit TimeZonePickerModel(QObject *parent = nullptr);

    QString search() const { return m_search; }
    void setSearch(const QString &search);
    QString selectedZoneId() const { return m_selected; }
    void setSelectedZoneId(const QString &zoneId);
    QString automaticZone() const { return m_automatic; }
    void setAutomaticZone(const QString &zone);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    void setZones(const QList<ShopTimeZone> &countryZones, const QList<ShopTimeZone> &otherZones);

    QStringList countryZoneIds() const;
    void setCountryZoneIds(const QStringList &ids);
    QStringList otherZoneIds() const;
    void setOtherZoneIds(const QStringList &ids);

    const QList<Row> &rows() const { return m_rows; }
    int count() const { return static_cast<int>(m_rows.size()); }
    // Nothing to choose: "No timezone found" shows.
    bool isEmpty() const { return m_rows.isEmpty(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void searchChanged();
    void selectedZoneIdChanged();
    void automaticZoneChanged();
    void languageChanged();
    void zonesChanged();
    void rowsChanged();

private:
    void rebuild();

    QString m_search;
    QString m_selected;
    QString m_automatic;
    QString m_language;
    QList<ShopTimeZone> m_countryZones;
    QList<ShopTimeZone> m_otherZones;
    QList<Row> m_rows;
};

} // namespace tillora
