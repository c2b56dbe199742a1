#include "country_picker_model.h"

namespace tillora {

QString pickerSearchQuery(const QString &text)
{
    return text.toLower().trimmed();
}

CountryPickerModel::CountryPickerModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_rows(kMarketsInDisplayOrder())
{
}

QString CountryPickerModel::flagEmoji(const QString &code)
{
    const QString upper = code.toUpper();
    if (upper.size() != 2)
        return QStringLiteral("\U0001F30D");
    // Regional indicator A is U+1F1E6, 127397 above "A".
    char32_t points[2];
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
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
}

QStringList CountryPickerModel::names() const
{
    QStringList out;
    for (const Market &m : m_rows)
        out.append(m.name);
    return out;
}

void CountryPickerModel::refilter()
{
    const QString query = pickerSearchQuery(m_search);
    QList<Market> rows;
    for (const Market &m : kMarketsInDisplayOrder()) {
        if (query.isEmpty() || m.name.toLower().contains(query))
            rows.append(m);
    }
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
    case Qt::DisplayRole:
        return m.name;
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
    return {{CodeRole, "code"}, {NameRole, "name"}, {FlagRole, "flag"}, {SelectedRole, "isSelected"}};
}

} // namespace tillora
