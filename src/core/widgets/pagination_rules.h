#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The decisions of the pagination bar under server-paged lists. QML reaches them as the
// singleton "PaginationRules".
class PaginationRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int labelsFrom MEMBER m_labelsFrom CONSTANT)

public:
    // Back and next carry their words from this window width.
    static constexpr int kLabelsFrom = 768;
    // Stands for one gap of page numbers in pageItems().
    static constexpr int kEllipsis = 0;

    explicit PaginationRules(QObject *parent = nullptr);

    // The first page, the last and those next to the current one; one kEllipsis per gap.
    static QList<int> pageItems(int page, int totalPages);
    Q_INVOKABLE static QVariantList items(int page, int totalPages);
    Q_INVOKABLE static bool shown(int totalPages) { return totalPages > 1; }
    Q_INVOKABLE static bool canGoBack(int page, bool disabled) { return !disabled && page > 1; }
    Q_INVOKABLE static bool canGoForward(int page, int totalPages, bool disabled)
    {
        return !disabled && page < totalPages;
    }
    Q_INVOKABLE static bool showsLabels(double windowWidth) { return windowWidth >= kLabelsFrom; }
    // The page number in the interface language's digits.
    Q_INVOKABLE static QString pageText(int page, const QString &language);

private:
    int m_labelsFrom = kLabelsFrom;
};

} // namespace tillora
