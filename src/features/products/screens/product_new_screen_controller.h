#pragma once

#include "product_screen_services.h"

#include "features/products/widgets/product_form_state.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tillora {


// Where the new-product screen sends the user. A "returnTo" counts only as an application
// path; anything else is "/products".
QString newProductBackTarget(const std::optional<QString> &returnTo);
// After a create: the back target with "addBarcode=<the encoded barcode>" joined to its query,
// or "/products" when there is no (usable) return path.
QString newProductCreatedTarget(const std::optional<QString> &returnTo, const QString &barcode);
// The page again for a scanned code, keeping the return path and the clone.
QString newProductScanLocation(const QString &code, const std::optional<QString> &returnTo,
                               const std::optional<QString> &clone);
// The form's identity: the barcode, else the clone, else "new".
QString newProductFormKey(const std::optional<QString> &barcode, const std::optional<QString> &clone);

// "/products/new": creates a product, prefilled from a barcode look-up or copied from another
// product, takes scans, and goes back to the page that sent the user with the new barcode.
class ProductNewScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The route's query values, decoded once by the router; null when absent.
    Q_PROPERTY(QVariant barcode READ barcodeValue WRITE setBarcodeValue NOTIFY parametersChanged)
    Q_PROPERTY(QVariant clone READ cloneValue WRITE setCloneValue NOTIFY parametersChanged)
    Q_PROPERTY(QVariant returnTo READ returnToValue WRITE setReturnToValue NOTIFY parametersChanged)
    // The screen's view: the dirty-form question is asked about it.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    // Desktop width: no camera scan.
    Q_PROPERTY(bool desktop READ desktop WRITE setDesktop NOTIFY stateChanged)
    // The desktop width, for the view: QML sees no static C++ constant of a created type.
    Q_PROPERTY(int desktopFrom READ desktopFrom CONSTANT)

    Q_PROPERTY(bool loadingPrefill READ loadingPrefill NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    Q_PROPERTY(bool scannerOpen READ scannerOpen WRITE setScannerOpen NOTIFY stateChanged)
    Q_PROPERTY(tillora::ProductFormState *form READ form NOTIFY formChanged)
    Q_PROPERTY(QString formKey READ formKey NOTIFY formChanged)
    Q_PROPERTY(QString backTarget READ backTarget NOTIFY parametersChanged)

public:
    static constexpr int kDesktopFrom = 1024;

    explicit ProductNewScreenController(QObject *parent = nullptr);
    explicit ProductNewScreenController(ProductScreenServices services, QObject *parent = nullptr);
    ~ProductNewScreenController() override;

    QVariant barcodeValue() const { return optionalValue(m_barcode); }
    QVariant cloneValue() const { return optionalValue(m_clone); }
    QVariant returnToValue() const { return optionalValue(m_returnTo); }
    void setBarcodeValue(const QVariant &value);
    void setCloneValue(const QVariant &value);
    void setReturnToValue(const QVariant &value);
    // All three at once (a navigation that kept the screen).
    void setParameters(std::optional<QString> barcode, std::optional<QString> clone, std::optional<QString> returnTo);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    bool desktop() const { return m_desktop; }
    int desktopFrom() const { return kDesktopFrom; }
    void setDesktop(bool desktop);

    bool loadingPrefill() const { return m_loadingPrefill; }
    bool submitting() const { return m_formSlot.submitting(); }
    bool scannerOpen() const { return m_scannerOpen; }
    void setScannerOpen(bool open);
    ProductFormState *form() const { return m_formSlot.form(); }
    QString formKey() const { return m_formKey; }
    QString backTarget() const { return newProductBackTarget(m_returnTo); }

    // The screen is shown: the first prefill runs; later parameter changes run it again.
    Q_INVOKABLE void start();
    // The wedge scanner's collected keys.
    Q_INVOKABLE void onWedgeScan(const QString &code);
    // A camera detection.
    Q_INVOKABLE void handleCameraScan(const QString &code);
    // The header's back and the form's cancel.
    Q_INVOKABLE void handleCancel();

    QCoro::Task<void> loadPrefill();
    QCoro::Task<void> cancel();
    QCoro::Task<void> handleSubmit(std::shared_ptr<ProductFormData> data);

signals:
    void parametersChanged();
    void viewChanged();
    void stateChanged();
    void formChanged();

private:
    static QVariant optionalValue(const std::optional<QString> &value);
    void parametersSet(bool prefillInputsChanged);
    void applyScannedBarcode(const QString &code);
    void buildForm(std::shared_ptr<ProductFormData> prefill);
    void setSubmitting(bool submitting);

    ProductScreenServices m_services;
    std::optional<QString> m_barcode;
    std::optional<QString> m_clone;
    std::optional<QString> m_returnTo;
    QPointer<QQuickItem> m_view;
    bool m_desktop = false;
    bool m_started = false;
    bool m_loadingPrefill = false;
    bool m_scannerOpen = false;
    // Each prefill run takes a number; a run that is no longer the latest drops its answer.
    quint64 m_prefillRun = 0;
    ProductFormSlot m_formSlot;
    QString m_formKey;
};

} // namespace tillora
