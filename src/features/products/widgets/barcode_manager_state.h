#pragma once

#include "domain/product_barcode.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class HttpClient;
class ProductsApiService;

// What the barcode manager works with; unset members fall back to the app's.
struct BarcodeManagerServices {
    HttpClient *client = nullptr; // null: the shared client
    std::function<void(const QString &)> successToast;
    std::function<void(const QString &)> errorToast;
    // The delete question; runs `action` while it shows busy and answers whether it confirmed.
    std::function<QCoro::Task<bool>(QObject *context, QString title, QString message,
                                    std::function<QCoro::Task<void>()> action)>
        confirmDelete;
};

// The barcodes of an existing product: listed in server order, added (typed, scanned or
// generated), edited, made primary and deleted. It reports nothing to the product form around
// it and touches neither the form's barcode nor the local catalogue.
class BarcodeManagerState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString productId READ productId WRITE setProductId NOTIFY changed)
    Q_PROPERTY(bool isCustomBarcode READ isCustomBarcode WRITE setCustomBarcode NOTIFY changed)
    // [{ id, barcode, label, isPrimary, isGenerated, canDelete, canPrint, codeReadOnly }].
    Q_PROPERTY(QVariantList barcodes READ barcodeRows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Only before the first read ends.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString editingId READ editingId NOTIFY changed)

public:
    explicit BarcodeManagerState(QObject *parent = nullptr);
    BarcodeManagerState(BarcodeManagerServices services, QObject *parent = nullptr);

    QString productId() const { return m_productId; }
    void setProductId(const QString &id);
    bool isCustomBarcode() const { return m_custom; }
    void setCustomBarcode(bool custom);
    const QList<ProductBarcode> &list() const { return m_barcodes; }
    QVariantList barcodeRows() const;
    int count() const { return static_cast<int>(m_barcodes.size()); }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString editingId() const { return m_editingId; }

    // A row's rules.
    bool canDelete(const ProductBarcode &barcode) const;
    bool canPrint(const ProductBarcode &barcode) const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void startEdit(const QString &barcodeId) { setEditing(barcodeId); }
    Q_INVOKABLE void cancelEdit() { setEditing(QString()); }
    // The add panel: a draft (trimmed), a label (trimmed, none when empty), primary or not.
    Q_INVOKABLE void add(const QString &draft, const QString &label, bool makePrimary, bool generate);
    Q_INVOKABLE void saveEdit(const QString &barcodeId, const QString &code, const QString &label);
    Q_INVOKABLE void setPrimary(const QString &barcodeId);
    Q_INVOKABLE void confirmDelete(const QString &barcodeId);

    QCoro::Task<void> fetch();
    // True when the add went through (the panel then resets).
    QCoro::Task<bool> handleAdd(QString draft, QString label, bool makePrimary, bool generate);
    // True when the editor may close.
    QCoro::Task<bool> handleSaveEdit(QString barcodeId, QString code, QString label);
    QCoro::Task<void> handleSetPrimary(QString barcodeId);
    QCoro::Task<void> handleDelete(QString barcodeId);
    QCoro::Task<void> runDelete(QString barcodeId);

signals:
    void changed();
    // The add went through: the panel resets its draft.
    void added();

private:
    void setBusy(bool busy);
    // One change the user asked for: busy while `call` runs. A failure is reported under `where`
    // and toasted (the server's message first when serverMessage, else failureText). Answers true
    // once the change went through and the manager is still there.
    QCoro::Task<bool> change(std::function<QCoro::Task<ProductBarcode>(ProductsApiService &)> call, QString where,
                             QString failureText, bool serverMessage);
    void setEditing(const QString &id);

    BarcodeManagerServices m_services;
    QString m_productId;
    bool m_custom = false;
    QList<ProductBarcode> m_barcodes;
    bool m_started = false;
    bool m_loading = true;
    bool m_busy = false;
    QString m_editingId;
    quint64 m_readRun = 0;
};

} // namespace tillora
