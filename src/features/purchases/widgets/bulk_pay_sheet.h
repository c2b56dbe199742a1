#pragma once

#include "core/widgets/text_choice_state.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

// The tenders a bulk payment may use: the market's purchase tenders in their order, without
// split payment (and so never credit, which purchase tenders do not offer).
QStringList bulkPayMethods(const std::optional<QString> &country);

// The bulk pay sheet's state: what the caller passed (unchanged while open) and the chosen
// tender, "CASH" at every opening. Answers the chosen code, or none when dismissed.
class BulkPaySheetState : public TextChoiceState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showBulkPaySheet.")
    Q_PROPERTY(QStringList methods READ methods CONSTANT)
    Q_PROPERTY(QString selected READ selected NOTIFY changed)
    // "3 purchases selected" and the total, in the caller's language.
    Q_PROPERTY(QString countText READ countText CONSTANT)
    Q_PROPERTY(QString totalText READ totalText CONSTANT)

public:
    BulkPaySheetState(int count, std::optional<QString> country, QString language, double total,
                      QObject *parent = nullptr);

    QStringList methods() const { return bulkPayMethods(m_country); }
    QString selected() const { return m_selected; }
    QString countText() const;
    QString totalText() const;

    Q_INVOKABLE void choose(const QString &code);
    Q_INVOKABLE void confirm() { answer(m_selected); }

signals:
    void changed();

private:
    int m_count = 0;
    std::optional<QString> m_country;
    QString m_language;
    double m_total = 0;
    QString m_selected = QStringLiteral("CASH");
};

// Asks how the selected purchases are paid: a bottom sheet over the window of `context`.
QCoro::Task<std::optional<QString>> showBulkPaySheet(QObject *context, int count, std::optional<QString> country,
                                                     QString language, double total);

} // namespace tillora
