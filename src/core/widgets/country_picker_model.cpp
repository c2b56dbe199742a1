/*
 * Narrows the fixed market list by a search text and serves the result to a view as a flat list.
 * Changes of search and language both go through refilter, which starts again from the whole
 * market list, so a shorter query brings rows back. Names pass through shown, whose cache holds
 * one language at a time. The selection changes only role data, not the rows.
 */
#include "country_picker_model.h"

#include "core/services/translations.h"
#include "core/utils/place_names.h"

namespace tillora {

QString pickerSearchQuery(const QString &text)
{
    return text.toLower().trimmed();
}

CountryPickerModel::CountryPickerModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_language(interfaceLanguage())
    , m_rows(kMarketsInDisplayOrder())
{
}

void CountryPickerModel::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    // Emptied before the signal and refilter, since both may read names and would get those of the
    // old language.
    m_shownByCode.clear();
    emit languageChanged();
    refilter();
    // refilter stays silent when the same rows match, yet their names have changed, so they are
    // announced here too.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {DisplayNameRole, Qt::DisplayRole});
}

QString CountryPickerModel::shown(const Market &market) const
{
    auto found = m_shownByCode.constFind(market.code);
    if (found == m_shownByCode.constEnd())
        found = m_shownByCode.insert(market.code, shownCountryName(market.code, market.name, m_language));
    return *found;
}

QString CountryPickerModel::shownName(const QString &country) const
{
    const Market *market = findMarket(country);
    return market ? shown(*market) : country;
}

QString CountryPickerModel::flagEmoji(const QString &code)
{
    const QString upper = code.toUpper();
    if (upper.size() != 2)
        return QStringLiteral("\U0001F30D");
    // Regional indicator A is U+1F1E6, 127397 above "A".
    char32_t points[2];
    // "BD" gives 66 + 127397 = U+1F1E7 and 68 + 127397 = U+1F1E9, which fonts draw together as one
    // flag.
    for (int i = 0; i < 2; ++i)
        points[i] = char32_t(upper.at(i).unicode()) + 127397;
    return QString::fromUcs4(points, 2);
}

void CountryPickerModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    emit searchChanged();
    refilter();
}

void CountryPickerModel::setSelectedCountry(const QString &name)
{
    if (name == m_selected)
        return;
    m_selected = name;
    emit selectedCountryChanged();
    // The whole range is announced because both the row that loses the mark and the one that gains
    // it change. Without rows there is no valid index to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
}

QStringList CountryPickerModel::names() const
{
    QStringList out;
    for (const Market &m : m_rows)
        out.append(shown(m));
    return out;
}

void CountryPickerModel::refilter()
{
    const QString query = pickerSearchQuery(m_search);
    QList<Market> rows;
    for (const Market &m : kMarketsInDisplayOrder()) {
        // The English name is tried first, so a match there needs no lookup of the shown name.
        if (query.isEmpty() || m.name.toLower().contains(query) || shown(m).toLower().contains(query))
            rows.append(m);
    }
    // With the same rows there is no reset, which would make a view drop its scroll position and
    // delegates.
    if (rows == m_rows)
        return;
    const int before = count();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (before != count())
        emit countChanged();
}

int CountryPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CountryPickerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Market &m = m_rows.at(index.row());
    switch (role) {
    case CodeRole:
        return m.code;
    case NameRole:
        return m.name;
    case DisplayNameRole:
    case Qt::DisplayRole:
        return shown(m);
    case FlagRole:
        return flagEmoji(m.code);
    case SelectedRole:
        return m.name == m_selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> CountryPickerModel::roleNames() const
{
    return {{CodeRole, "code"}, {NameRole, "name"}, {FlagRole, "flag"}, {SelectedRole, "isSelected"},
            {DisplayNameRole, "displayName"}};
}

} // namespace tillora
