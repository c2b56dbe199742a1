#pragma once

#include "core/printing/printer_profile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class PrintService;
class PrinterPrefs;

// What the printers card works through; unset members fall back to the app's.
struct PrintersCardServices {
    PrinterPrefs *prefs = nullptr;
    PrintService *printService = nullptr;
    // The set-up wizard: the saved profile, or none when it was closed without saving.
    std::function<QCoro::Task<std::optional<PrinterProfile>>(QObject *context, std::optional<PrinterProfile> existing)>
        openWizard;
    // The delete question: true only for an explicit yes.
    std::function<QCoro::Task<bool>(QObject *context, QString name)> confirmDelete;
    // The interface language the test page is printed in.
    std::function<QString()> language;
};

// The subtitle of a printer row: role, size and the stored address, joined by " · ".
QString printerRowSubtitle(const PrinterProfile &profile);
// The card's footnote: the default receipt and label printers that name a loaded profile, receipt first, joined by
// " · "; empty when neither does.
QString printersFootnote(const QList<PrinterProfile> &profiles, const std::optional<QString> &receiptId,
                         const std::optional<QString> &labelId);

// The printers card: every stored printer profile with the default of each role, and adding, test printing, making
// default, editing and deleting. It reads and writes through PrinterPrefs only and follows its revision counter, so
// every change, from here or any other screen, loads the list again.
class PrintersCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{ id, name, subtitle, transport, role, isDefault, testing }] in stored order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)
    Q_PROPERTY(QString testingId READ testingIdText NOTIFY changed)

public:
    explicit PrintersCardState(QObject *parent = nullptr);
    PrintersCardState(PrintersCardServices services, QObject *parent = nullptr);

    QVariantList rows() const;
    bool isEmpty() const { return m_profiles.isEmpty(); }
    QString footnote() const { return printersFootnote(m_profiles, m_defaultReceipt, m_defaultLabel); }
    const std::optional<QString> &testingId() const { return m_testingId; }
    QString testingIdText() const { return m_testingId.value_or(QString()); }
    const QList<PrinterProfile> &profiles() const { return m_profiles; }
    bool isDefault(const PrinterProfile &profile) const;
    int loads() const { return m_loads; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void add();
    Q_INVOKABLE void testPrint(const QString &id);
    Q_INVOKABLE void makeDefault(const QString &id);
    Q_INVOKABLE void edit(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void viewGone() { m_viewGone = true; }

    QCoro::Task<void> runAdd();
    QCoro::Task<void> runTestPrint(PrinterProfile profile);
    QCoro::Task<void> runEdit(PrinterProfile profile);
    QCoro::Task<void> runRemove(PrinterProfile profile);

signals:
    void changed();

private:
    std::optional<PrinterProfile> profileOf(const QString &id) const;
    bool shown() const { return !m_viewGone; }

    PrintersCardServices m_services;
    QList<PrinterProfile> m_profiles;
    std::optional<QString> m_defaultReceipt;
    std::optional<QString> m_defaultLabel;
    std::optional<QString> m_testingId;
    bool m_viewGone = false;
    int m_loads = 0;
};

} // namespace tillora
