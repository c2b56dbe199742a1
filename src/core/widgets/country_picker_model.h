#pragma once

#include "core/utils/markets.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// What a picker searches for: the text lower-cased and trimmed; empty means "show everything".
QString pickerSearchQuery(const QString &text);

// The rows of the country picker: every market in display order, narrowed by a search in the
// country names only (the name shown in `language` or the English one). A row shows its country in
// `language` and stands for the market's English name, which is what the caller stores. The
// selection belongs to the caller, which passes it in.
class CountryPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString selectedCountry READ selectedCountry WRITE setSelectedCountry NOTIFY selectedCountryChanged)
    // The interface language the names are shown in (views bind it to Translations.locale).
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY countChanged)

public:
    // NameRole is the English name (the value), DisplayNameRole the name shown.
    enum Role { CodeRole = Qt::UserRole + 1, NameRole, FlagRole, SelectedRole, DisplayNameRole };

    explicit CountryPickerModel(QObject *parent = nullptr);

    // The flag of a two-letter code from its regional indicator symbols ("bd" and "BD" give
    // the same flag); a globe for a code of any other length.
    static QString flagEmoji(const QString &code);

    QString search() const { return m_search; }
    void setSearch(const QString &search);
    QString selectedCountry() const { return m_selected; }
    void setSelectedCountry(const QString &name);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    // The name shown for a stored country (English name or code); the text itself when it names no market.
    Q_INVOKABLE QString shownName(const QString &country) const;

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The country names shown, in order.
    QStringList names() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void searchChanged();
    void selectedCountryChanged();
    void languageChanged();
    void countChanged();

private:
    void refilter();
    QString shown(const Market &market) const;

    QString m_search;
    QString m_selected;
    QString m_language;
    // Shown names by market code for the current language: the locale data is read once per row.
    mutable QHash<QString, QString> m_shownByCode;
    QList<Market> m_rows;
};

} // namespace tillora
