#pragma once

#include "sticker_pdf.h"

#include "core/printing/printer_profile.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class LocationNavigator;
class PrintService;
class PrinterPrefs;
class SystemPrintService;

// What the sticker dialog prints with; unset members fall back to the app's.
struct StickerDialogServices {
    PrinterPrefs *prefs = nullptr;
    PrintService *printService = nullptr;
    SystemPrintService *system = nullptr;
    LocationNavigator *navigator = nullptr;
    // A floating note that hides itself.
    std::function<void(const QString &)> notice;
    // A failure that stays, with the way to the print dialog.
    std::function<void(const QString &text, std::function<void()> useSystemDialog)> failureNotice;
};

// The barcode sticker dialog: the preview, the printer line, print (label printer, system
// printer or the print dialog) and the PDF to save. The dialog stays open after a print.
class StickerDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString barcode READ barcode WRITE setBarcode NOTIFY changed)
    Q_PROPERTY(QString productName READ productName WRITE setProductName NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
    // A PNG of the sticker as a data address; empty until it is built.
    Q_PROPERTY(QString previewUrl READ previewUrl NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Shown after the first look-up of the label printer.
    Q_PROPERTY(bool printerKnown READ printerKnown NOTIFY changed)
    Q_PROPERTY(bool hasLabelPrinter READ hasLabelPrinter NOTIFY changed)
    Q_PROPERTY(QString printerLine READ printerLine NOTIFY changed)
    // "Prints a … sticker" with the size that is printed: the label printer's label (width x
    // height in mm) for a printer that gets the sticker as a picture, else the 2" x 1" page.
    Q_PROPERTY(QString sizeLine READ sizeLine NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)

public:
    explicit StickerDialogState(QObject *parent = nullptr);
    StickerDialogState(StickerDialogServices services, QObject *parent = nullptr);
    ~StickerDialogState() override;

    QString barcode() const { return m_content.barcode; }
    void setBarcode(const QString &code);
    QString productName() const { return m_content.name; }
    void setProductName(const QString &name);
    QString priceText() const { return m_content.priceText; }
    void setPriceText(const QString &text);
    QString previewUrl() const { return m_previewUrl; }
    bool ready() const { return !m_pdf.isEmpty(); }
    QString error() const { return m_error; }
    bool printerKnown() const { return m_printerKnown; }
    bool hasLabelPrinter() const { return m_labelPrinter.has_value(); }
    QString printerLine() const;
    QString sizeLine() const;
    QString fileName() const { return stickerFileName(m_content.barcode); }
    const QByteArray &pdf() const { return m_pdf; }
    const StickerContent &content() const { return m_content; }

    // Builds the preview once (the shop line from the active store).
    Q_INVOKABLE void start();
    Q_INVOKABLE void print();
    Q_INVOKABLE void printViaDialog();
    // The printers page, with the way back.
    Q_INVOKABLE void openPrinterSettings();
    // Writes the PDF to a file the user picked; false when it could not be written.
    Q_INVOKABLE bool saveTo(const QUrl &file);

    QCoro::Task<void> build();
    QCoro::Task<void> runPrint();
    QCoro::Task<void> runPrintDialog();
    void readPrinter();

signals:
    void changed();
    // The dialog closes (before the printers page opens).
    void closeRequested();

private:
    StickerDialogServices m_services;
    StickerContent m_content;
    QByteArray m_pdf;
    QString m_previewUrl;
    QString m_error;
    bool m_started = false;
    bool m_printerKnown = false;
    std::optional<PrinterProfile> m_labelPrinter;
    QMetaObject::Connection m_prefsConnection;
};

} // namespace tillora
