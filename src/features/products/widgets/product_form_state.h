#pragma once

#include "price_margin.h"
#include "product_form_data.h"

#include "core/network/shown_text.h"
#include "domain/shop_tax.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AuthProvider;

// What the screen hands the product form besides its start values.
struct ProductFormOptions {
    // The stored product's barcode is server-made: the auto-generate switch is inert.
    bool hasCustomBarcode = false;
    bool isEdit = false;
    // The submit button's translation key: its text is read in the language of the moment.
    QString submitLabelKey;
    // The screen offers a camera scan for the barcode field.
    bool canScan = false;
    // The screen shows its barcode manager in place of the barcode field.
    bool hasBarcodeManager = false;
};

// The screen's create or update; it throws to report a failure.
using ProductSubmit = std::function<QCoro::Task<void>(std::shared_ptr<ProductFormData>)>;

// The state and rules of the one product editor: the payload being edited, the texts of its
// fields as typed, whether anything changed since it opened, the required name, the unit,
// tax and auto-generate rules and the submit. The start values are read once; a screen that
// needs a fresh form makes a new state.
class ProductFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen.")

    // The texts the form opened with; later changes come from the fields themselves, except
    // where the state replaces a text (announced by textsReplaced).
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(QString barcodeText READ barcodeText NOTIFY changed)
    Q_PROPERTY(QString stockText READ stockText NOTIFY changed)
    Q_PROPERTY(QString thresholdText READ thresholdText NOTIFY changed)
    Q_PROPERTY(QString taxRateText READ taxRateText NOTIFY changed)

    Q_PROPERTY(double costPrice READ costPrice NOTIFY changed)
    Q_PROPERTY(double sellingPrice READ sellingPrice NOTIFY changed)
    Q_PROPERTY(QString unit READ unit NOTIFY changed)
    Q_PROPERTY(bool isLooseGood READ isLooseGood NOTIFY changed)
    Q_PROPERTY(bool isCustomBarcode READ isCustomBarcode NOTIFY changed)
    Q_PROPERTY(bool hasCustomBarcode READ hasCustomBarcode CONSTANT)
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(bool canScan READ canScan NOTIFY changed)
    Q_PROPERTY(bool hasBarcodeManager READ hasBarcodeManager CONSTANT)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

    Q_PROPERTY(QString nameCounter READ nameCounter NOTIFY changed)
    // A PriceRules margin map, or null.
    Q_PROPERTY(QVariant margin READ marginValue NOTIFY changed)
    // { before, amount, after } while the margin is a profit; else null.
    Q_PROPERTY(QVariant profitLine READ profitLine NOTIFY changed)
    Q_PROPERTY(bool lossShown READ lossShown NOTIFY changed)
    Q_PROPERTY(QString currentStockLabel READ currentStockLabel NOTIFY changed)
    Q_PROPERTY(bool looseRowShown READ looseRowShown NOTIFY changed)
    Q_PROPERTY(QString looseHint READ looseHint NOTIFY changed)
    Q_PROPERTY(bool taxShown READ taxShown NOTIFY changed)
    Q_PROPERTY(QString taxTitle READ taxTitle NOTIFY changed)
    Q_PROPERTY(QString taxRateLabel READ taxRateLabel NOTIFY changed)
    // [{ label, rate (null for the shop default), selected }].
    Q_PROPERTY(QVariantList taxChips READ taxChips NOTIFY changed)
    Q_PROPERTY(int nameMaxLength READ nameMaxLength CONSTANT)

public:
    static constexpr int kNameMaxLength = 60;
    // The wide layout (cancel beside submit) from this width.
    static constexpr int kWideFrom = 640;

    // `initial` is edited in place; none starts from the defaults. The session gives the
    // shop's tax settings, followed as they change.
    ProductFormState(AuthProvider *session, std::shared_ptr<ProductFormData> initial, ProductFormOptions options,
                     ProductSubmit submit, QObject *parent = nullptr);

    const std::shared_ptr<ProductFormData> &form() const { return m_form; }

    QString nameText() const { return m_nameText; }
    QString barcodeText() const { return m_barcodeText; }
    QString stockText() const { return m_stockText; }
    QString thresholdText() const { return m_thresholdText; }
    QString taxRateText() const { return m_taxRateText; }
    double costPrice() const { return m_form->costPrice; }
    double sellingPrice() const { return m_form->sellingPrice; }
    QString unit() const { return m_form->unit; }
    bool isLooseGood() const { return m_form->isLooseGood; }
    bool isCustomBarcode() const { return m_form->isCustomBarcode; }
    bool hasCustomBarcode() const { return m_options.hasCustomBarcode; }
    bool isEdit() const { return m_options.isEdit; }
    bool canScan() const { return m_options.canScan; }
    bool hasBarcodeManager() const { return m_options.hasBarcodeManager; }
    QString submitLabel() const;
    bool submitting() const { return m_submitting; }
    QString error() const { return m_error.text(); }
    int nameMaxLength() const { return kNameMaxLength; }

    QString nameCounter() const;
    QVariant marginValue() const;
    QVariant profitLine() const;
    bool lossShown() const;
    QString currentStockLabel() const;
    bool looseRowShown() const;
    QString looseHint() const;
    bool taxShown() const { return taxSettings().has_value(); }
    QString taxTitle() const;
    QString taxRateLabel() const;
    QVariantList taxChips() const;

    // The payload and the fields' texts as one text; the form is dirty while it differs from
    // the one taken when it opened.
    QString snapshot() const;
    Q_INVOKABLE bool isDirty() const { return snapshot() != m_pristine; }

    // The name field refuses an edit that grows the text beyond the limit, but never shortens
    // a longer name it was given.
    Q_INVOKABLE static QString admitName(const QString &previous, const QString &next);

    // The fields' callbacks.
    Q_INVOKABLE void setNameText(const QString &text);
    Q_INVOKABLE void setCostPrice(double value);
    Q_INVOKABLE void setSellingPrice(double value);
    Q_INVOKABLE void setStockText(const QString &text);
    Q_INVOKABLE void setThresholdText(const QString &text);
    Q_INVOKABLE void setBarcodeText(const QString &text);
    Q_INVOKABLE void selectUnit(const QString &code);
    Q_INVOKABLE void setLooseGood(bool on);
    // A chip: a rate, or null for the shop default.
    Q_INVOKABLE void pickTaxRate(const QVariant &rate);
    Q_INVOKABLE void typeTaxRate(const QString &text);
    Q_INVOKABLE void toggleAutoGenerate(bool on);

    // The submit button and the keyboard save; nothing while the screen's request runs.
    Q_INVOKABLE void submit();
    QCoro::Task<void> handleSubmit();
    Q_INVOKABLE void cancel() { emit cancelRequested(); }
    Q_INVOKABLE void scanBarcode()
    {
        if (m_options.canScan && !m_form->isCustomBarcode)
            emit scanRequested();
    }

    // The screen's busy flag.
    void setSubmitting(bool submitting);
    // The screen offers the camera only on narrow windows.
    void setCanScan(bool canScan);

    // "" for the shop default, else the rate as typed by hand ("5", "7.5").
    static QString rateText(const std::optional<double> &rate);

signals:
    void changed();
    // The state replaced the text of the barcode or tax field (auto-generate, a tax chip).
    void textsReplaced();
    void cancelRequested();
    void scanRequested();

private:
    std::optional<ShopTaxSettings> taxSettings() const;
    std::optional<Margin> margin() const;
    void setError(ShownText error);

    QPointer<AuthProvider> m_session;
    std::shared_ptr<ProductFormData> m_form;
    ProductFormOptions m_options;
    ProductSubmit m_submit;
    QString m_nameText;
    QString m_barcodeText;
    QString m_stockText;
    QString m_thresholdText;
    QString m_taxRateText;
    QString m_pristine;
    ShownText m_error;
    bool m_submitting = false;
};

} // namespace tillora
