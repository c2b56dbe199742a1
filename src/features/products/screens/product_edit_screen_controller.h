#pragma once

#include "core/network/shown_text.h"
#include "product_screen_services.h"

#include "domain/product.h"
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


// The form's start values for a stored product: its texts as stored, none as "".
std::shared_ptr<ProductFormData> productFormDataFor(const Product &product);
// The update body: the form's payload without "stock", which only adjustments change.
OrderedJson productUpdateBody(const ProductFormData &data);

// "/products/:id/edit": loads one product, edits it in the product form and saves it.
class ProductEditScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString productId READ productId WRITE setProductId NOTIFY stateChanged)
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    // tr("common.edit") + ": " + the name as loaded.
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    // The loaded product, for the barcode manager (undefined before it is there).
    Q_PROPERTY(QVariant product READ productValue NOTIFY stateChanged)
    Q_PROPERTY(tillora::ProductFormState *form READ form NOTIFY formChanged)

public:
    explicit ProductEditScreenController(QObject *parent = nullptr);
    explicit ProductEditScreenController(ProductScreenServices services, QObject *parent = nullptr);
    ~ProductEditScreenController() override;

    QString productId() const { return m_id; }
    void setProductId(const QString &id);
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    bool loading() const { return m_loading; }
    QString error() const { return m_error.text(); }
    bool submitting() const { return m_formSlot.submitting(); }
    QString title() const;
    QVariant productValue() const;
    ProductFormState *form() const { return m_formSlot.form(); }

    // The first load; the error view's retry loads again.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void handleCancel();

    QCoro::Task<void> fetch();
    QCoro::Task<void> cancel();
    QCoro::Task<void> handleSubmit(std::shared_ptr<ProductFormData> data);

signals:
    void stateChanged();
    void formChanged();

private:
    void buildForm();
    void setSubmitting(bool submitting);
    void leave();

    ProductScreenServices m_services;
    QString m_id;
    QPointer<QQuickItem> m_view;
    bool m_started = false;
    bool m_loading = true;
    ShownText m_error;
    std::optional<Product> m_product;
    quint64 m_fetchRun = 0;
    ProductFormSlot m_formSlot;
};

} // namespace tillora
