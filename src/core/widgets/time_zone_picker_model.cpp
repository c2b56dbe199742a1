/*
 * Builds the flat rows of a time-zone picker from two zone lists, an automatic zone, a search text
 * and a language. A setter for one of these stores the value, emits its signal and then calls
 * rebuild(), which filters the zones, places the headers and resets the model if the rows differ.
 * The selection is not part of the rows, so changing it refreshes one role and causes no reset. Id
 * lists are first resolved to zone rows and then take the same path as lists passed from C++.
 */
#include "time_zone_picker_model.h"

#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/place_names.h"
#include "country_picker_model.h"

namespace tillora {

namespace {

// A zone id from the table keeps its row; one the table lacks still shows, with the offset
// the rest of the app would use for it.
ShopTimeZone zoneFor(const QString &id)
{
    for (const ShopTimeZone &zone : kShopTimeZones()) {
        if (zone.id == id)
            return zone;
    }
    return {id, QString(), zoneOffsetMinutes(id)};
}

// Keeps the order and any duplicates of `ids`, and drops none, since zoneFor() answers unknown ids
// too.
QList<ShopTimeZone> zonesFor(const QStringList &ids)
{
    QList<ShopTimeZone> out;
    for (const QString &id : ids)
        out.append(zoneFor(id));
    return out;
}

QStringList idsOf(const QList<ShopTimeZone> &zones)
{
    QStringList out;
    for (const ShopTimeZone &zone : zones)
        out.append(zone.id);
    return out;
}

// Only the zone's id and shown name are lowercased here, so `query` has to arrive in lower case:
// "paris" is found in "Europe/Paris", "Paris" is not. An empty query keeps the whole list.
QList<ShopTimeZone> matching(const QList<ShopTimeZone> &zones, const QString &query, const QString &language)
{
    if (query.isEmpty())
        return zones;
    QList<ShopTimeZone> out;
    for (const ShopTimeZone &zone : zones) {
        if (zone.id.toLower().contains(query) || shownZoneName(zone.id, language).toLower().contains(query))
            out.append(zone);
    }
    return out;
}

} // namespace

TimeZonePickerModel::TimeZonePickerModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_language(interfaceLanguage())
{
}

void TimeZonePickerModel::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    // A directly connected listener still sees the old rows here; rowsChanged tells when new ones
    // are in place.
    emit languageChanged();
    rebuild();
}

void TimeZonePickerModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    emit searchChanged();
    rebuild();
}

void TimeZonePickerModel::setSelectedZoneId(const QString &zoneId)
{
    if (zoneId == m_selected)
        return;
    m_selected = zoneId;
    emit selectedZoneIdChanged();
    // The whole range is announced, which covers both the row losing the selection and the one
    // gaining it. Without rows the last index would be -1, hence the check.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
}

void TimeZonePickerModel::setAutomaticZone(const QString &zone)
{
    if (zone == m_automatic)
        return;
    m_automatic = zone;
    emit automaticZoneChanged();
    rebuild();
}

void TimeZonePickerModel::setZones(const QList<ShopTimeZone> &countryZones, const QList<ShopTimeZone> &otherZones)
{
    if (countryZones == m_countryZones && otherZones == m_otherZones)
        return;
    m_countryZones = countryZones;
    m_otherZones = otherZones;
    emit zonesChanged();
    rebuild();
}

QStringList TimeZonePickerModel::countryZoneIds() const
{
    return idsOf(m_countryZones);
}

void TimeZonePickerModel::setCountryZoneIds(const QStringList &ids)
{
    // The other list is passed on as it stands, so each property can be set alone although both
    // share zonesChanged.
    setZones(zonesFor(ids), m_otherZones);
}

QStringList TimeZonePickerModel::otherZoneIds() const
{
    return idsOf(m_otherZones);
}

void TimeZonePickerModel::setOtherZoneIds(const QStringList &ids)
{
    setZones(m_countryZones, zonesFor(ids));
}

void TimeZonePickerModel::rebuild()
{
    const QString query = pickerSearchQuery(m_search);
    // Judged by the prepared query and not by m_search, so a text that leaves no query shows the
    // unfiltered picker.
    const bool searching = !query.isEmpty();
    const bool showAutomatic = !searching && !m_automatic.isEmpty();
    const QList<ShopTimeZone> country = matching(m_countryZones, query, m_language);
    const QList<ShopTimeZone> other = matching(m_otherZones, query, m_language);

    QList<Row> rows;
    auto addZones = [this, &rows](const QList<ShopTimeZone> &zones) {
        for (const ShopTimeZone &zone : zones)
            rows.append({Kind::Zone, shownZoneName(zone.id, m_language), formatUtcOffset(zone.utcOffsetMinutes), zone.id});
    };
    if (showAutomatic) {
        rows.append({Kind::Header, trParams(QStringLiteral("settings.tzRecommended")), {}, {}});
        rows.append({Kind::Automatic, trParams(QStringLiteral("settings.shopClockAuto"),
                                                     {{QStringLiteral("zone"), shownZoneName(m_automatic, m_language)}}),
                     trParams(QStringLiteral("settings.tzAutomatic")), QString()});
    }
    const bool countryShown = !country.isEmpty();
    if (countryShown) {
        // The first section goes without a header when nothing stands above it and no search runs.
        // With two country zones and three others that gives 2 + 1 + 3 = 6 rows; an automatic zone
        // adds its header, its own row and this header, making 9.
        if (showAutomatic || searching)
            rows.append({Kind::Header,
                         searching ? trParams(QStringLiteral("settings.tzMatchingCountry"))
                                   : trParams(QStringLiteral("settings.tzOtherInCountry")),
                         {}, {}});
        addZones(country);
    }
    if (!other.isEmpty()) {
        if (showAutomatic || searching || countryShown)
            rows.append({Kind::Header, trParams(QStringLiteral("settings.tzAll")), {}, {}});
        addZones(other);
    }

    // Skipping an equal result spares views a reset, which would make them drop their state, as
    // when another letter in the search leaves the same matches.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
    emit rowsChanged();
}

int TimeZonePickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TimeZonePickerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return int(row.kind);
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case ValueRole:
        return row.value;
    case SelectedRole:
        // Headers have an empty value too, so without the kind check they would show as selected
        // whenever the automatic choice, the empty id, is.
        return row.kind != Kind::Header && row.value == m_selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> TimeZonePickerModel::roleNames() const
{
    return {{KindRole, "kind"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {ValueRole, "value"},
            {SelectedRole, "isSelected"}};
}

} // namespace tillora
