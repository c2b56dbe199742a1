/*
 * Holds one product payload together with its field texts and derives from them what the editor's
 * sections show. Field callbacks store the typed text and its parsed value side by side, so
 * half-typed input survives while the payload keeps a usable number. Getters compute on each read,
 * and the changed signal makes bindings read them again. The payload is shared by pointer with the
 * submit callback, which is awaited and whose failure becomes the shown error. Dirtiness is found
 * by comparing a fresh snapshot with the one taken at construction.
 */
#include "product_form_state.h"

#include "core/services/follow_language.h"
#include "unit_picker_rules.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/units.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <algorithm>

namespace tillora {

ProductFormState::ProductFormState(AuthProvider *session, std::shared_ptr<ProductFormData> initial,
                                   ProductFormOptions options, ProductSubmit submit, QObject *parent)
    : QObject(parent), m_session(session), m_form(initial ? std::move(initial) : std::make_shared<ProductFormData>()),
      m_options(std::move(options)), m_submit(std::move(submit))
{
    // The profit line, the hints, the tax chips and the submit label are written when read, in the interface language.
    followLanguage(this, &ProductFormState::changed);
    m_nameText = m_form->name;
    m_barcodeText = m_form->barcode;
    // A stock of 0 opens as an empty text, and so does a threshold of 0.
    m_stockText = m_form->stock == 0 ? QString() : formatJsNumber(m_form->stock);
    m_thresholdText = m_form->lowStockThreshold == 0 ? QString() : QString::number(m_form->lowStockThreshold);
    m_taxRateText = rateText(m_form->taxRate);
    // Must come after the texts above are filled, since the snapshot contains them; taken earlier,
    // an untouched form would already count as dirty.
    m_pristine = snapshot();
    if (m_session)
        connect(m_session, &AuthProvider::changed, this, &ProductFormState::changed);
}

QString ProductFormState::submitLabel() const
{
    // The UTF-8 temporary lives until the end of the full expression, so the pointer stays valid
    // during the tr call.
    return m_options.submitLabelKey.isEmpty() ? QString() : tr(m_options.submitLabelKey.toUtf8().constData());
}

QString ProductFormState::rateText(const std::optional<double> &rate)
{
    return rate ? formatJsNumber(*rate) : QString();
}

QString ProductFormState::snapshot() const
{
    // The texts are added because different inputs can share one parsed value: thresholds "" and
    // "x" both store 0. The tax text is not among them, so a tax edit counts only through the
    // stored rate.
    OrderedJson json = m_form->toJson();
    json.insert(QStringLiteral("stockText"), m_stockText);
    json.insert(QStringLiteral("thresholdText"), m_thresholdText);
    json.insert(QStringLiteral("barcodeText"), m_barcodeText);
    json.insert(QStringLiteral("nameText"), m_nameText);
    return json.toJsonString();
}

QString ProductFormState::admitName(const QString &previous, const QString &next)
{
    // The edit is refused whole, not cut: going from 58 to 65 characters keeps the 58. A
    // 70-character name may shrink to 69 or be changed at equal length, but not grow.
    if (next.size() > kNameMaxLength && next.size() > previous.size())
        return previous;
    return next;
}

// ---- what the sections show

QString ProductFormState::nameCounter() const
{
    return QString::number(m_form->name.size()) + QLatin1Char('/') + QString::number(kNameMaxLength);
}

std::optional<Margin> ProductFormState::margin() const
{
    return computeMargin(m_form->costPrice, m_form->sellingPrice);
}

QVariant ProductFormState::marginValue() const
{
    return PriceRules::margin(m_form->costPrice, m_form->sellingPrice);
}

QVariant ProductFormState::profitLine() const
{
    const std::optional<Margin> m = margin();
    if (!m || m->isLoss || m->isZero)
        return QVariant::fromValue(nullptr);
    // The translation is cut at its placeholder so the amount can be shown as its own piece.
    // Without a placeholder, the whole text lands in "before" and "after" is empty.
    const QStringList parts = tr("product.profitPerUnit").split(QStringLiteral("{{amount}}"));
    return QVariantMap{{QStringLiteral("before"), parts.value(0)},
                       {QStringLiteral("amount"), currencySymbol() + QString::number(m->profit, 'f', 2)},
                       {QStringLiteral("after"), parts.value(1)}};
}

bool ProductFormState::lossShown() const
{
    const std::optional<Margin> m = margin();
    return m && m->isLoss;
}

QString ProductFormState::currentStockLabel() const
{
    // Uses the text as typed, not the parsed stock, with "0" standing in for a blank one.
    const QString stock = m_stockText.trimmed();
    return (stock.isEmpty() ? QStringLiteral("0") : stock) + QLatin1Char(' ') + unitDisplayName(m_form->unit);
}

bool ProductFormState::looseRowShown() const
{
    const std::optional<Unit> unit = unitByCode(m_form->unit);
    return unit && unit->divisible;
}

QString ProductFormState::looseHint() const
{
    const std::optional<Unit> unit = unitByCode(m_form->unit);
    if (!unit || !unit->divisible)
        return {};
    const QString key = QStringLiteral("product.looseHint.") + unitFamilyName(unit->family);
    // A unit without a hint amount of its own uses 1.
    return trParams(key, {{QStringLiteral("amount"), formatNumber(unit->hint.value_or(1), interfaceLanguage())},
                     {QStringLiteral("unit"), unitDisplayName(unit->code)}});
}

std::optional<ShopTaxSettings> ProductFormState::taxSettings() const
{
    // The session is a guarded pointer, so one that has been destroyed reads as null here and
    // counts as having no tax settings.
    if (!m_session || !m_session->user())
        return std::nullopt;
    const std::optional<ShopTaxSettings> &tax = m_session->user()->organizationTax;
    // Disabled tax is treated like absent tax, which empties the title and the chips and turns
    // taxShown off.
    if (!tax || !tax->enabled)
        return std::nullopt;
    return tax;
}

QString ProductFormState::taxTitle() const
{
    const std::optional<ShopTaxSettings> tax = taxSettings();
    return tax ? tax->label : QString();
}

QString ProductFormState::taxRateLabel() const
{
    return trParams(QStringLiteral("product.taxRate"), {{QStringLiteral("label"), taxTitle()}});
}

QVariantList ProductFormState::taxChips() const
{
    const std::optional<ShopTaxSettings> tax = taxSettings();
    if (!tax)
        return {};
    const QString lang = interfaceLanguage();
    QVariantList chips;
    // The shop default comes first, with a null rate, and is selected only while the product has
    // no rate of its own. An explicit rate equal to the default selects its own chip instead, and
    // a typed rate outside the list selects none.
    chips.append(QVariantMap{
        {QStringLiteral("label"),
         trParams(QStringLiteral("product.taxRateShopDefault"), {{QStringLiteral("rate"), formatNumber(tax->defaultRate, lang)}})},
        {QStringLiteral("rate"), QVariant::fromValue(nullptr)},
        {QStringLiteral("selected"), !m_form->taxRate.has_value()}});
    for (const double rate : tax->rates) {
        chips.append(QVariantMap{{QStringLiteral("label"), formatNumber(rate, lang) + QLatin1Char('%')},
                                 {QStringLiteral("rate"), rate},
                                 {QStringLiteral("selected"), m_form->taxRate.has_value() && *m_form->taxRate == rate}});
    }
    return chips;
}

// ---- the fields' callbacks

void ProductFormState::setNameText(const QString &text)
{
    m_nameText = text;
    m_form->name = text;
    emit changed();
}

void ProductFormState::setCostPrice(double value)
{
    m_form->costPrice = value;
    emit changed();
}

void ProductFormState::setSellingPrice(double value)
{
    m_form->sellingPrice = value;
    emit changed();
}

void ProductFormState::setStockText(const QString &text)
{
    m_stockText = text;
    // Text that does not parse stores 0, while the text itself stays as typed.
    m_form->stock = parseDecimal(text).value_or(0);
}

void ProductFormState::setThresholdText(const QString &text)
{
    m_thresholdText = text;
    // A checked conversion: digits beyond the integer range do not parse.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // "7" stores 7, while "", "12.5" and "-3" all store 0.
    m_form->lowStockThreshold = ok && value >= 0 ? value : 0;
}

void ProductFormState::setBarcodeText(const QString &text)
{
    m_barcodeText = text;
    m_form->barcode = text;
}

void ProductFormState::selectUnit(const QString &code)
{
    // Picking the current unit again must not reach the lines below, which would overwrite a
    // loose-goods choice made through setLooseGood.
    if (code == m_form->unit)
        return;
    m_form->unit = code;
    m_form->isLooseGood = isDivisibleUnit(code);
    emit changed();
}

void ProductFormState::setLooseGood(bool on)
{
    m_form->isLooseGood = on;
    emit changed();
}

void ProductFormState::pickTaxRate(const QVariant &rate)
{
    if (rate.isNull() || !rate.isValid())
        m_form->taxRate = std::nullopt;
    else
        m_form->taxRate = rate.toDouble();
    // The field did not type this text itself, so it is rewritten from the stored rate and
    // announced through textsReplaced.
    m_taxRateText = rateText(m_form->taxRate);
    emit textsReplaced();
    emit changed();
}

void ProductFormState::typeTaxRate(const QString &text)
{
    m_taxRateText = text;
    const std::optional<double> value = parseDecimal(text.trimmed());
    // Only the payload is limited: typing "150" stores 100 but leaves the text at "150". Blank or
    // unparsable text means the shop default.
    if (value)
        m_form->taxRate = std::clamp(*value, 0.0, 100.0);
    else
        m_form->taxRate = std::nullopt;
    emit changed();
}

void ProductFormState::toggleAutoGenerate(bool on)
{
    if (m_options.hasCustomBarcode)
        return;
    m_form->isCustomBarcode = on;
    // Payload and text are cleared together so they stay in step. Switching off again does not
    // bring the old barcode back.
    if (on) {
        m_form->barcode.clear();
        m_barcodeText.clear();
        emit textsReplaced();
    }
    emit changed();
}

// ---- submit

void ProductFormState::setSubmitting(bool submitting)
{
    if (submitting == m_submitting)
        return;
    m_submitting = submitting;
    emit changed();
}

void ProductFormState::setCanScan(bool canScan)
{
    if (canScan == m_options.canScan)
        return;
    m_options.canScan = canScan;
    emit changed();
}

void ProductFormState::setError(ShownText error)
{
    // Only empty over empty is skipped; setting the same failure twice notifies twice.
    if (error.isEmpty() && m_error.isEmpty())
        return;
    m_error = std::move(error);
    emit changed();
}

void ProductFormState::submit()
{
    // The flag is the screen's, set through setSubmitting; this class only reads it.
    if (m_submitting)
        return;
    runDetached(handleSubmit(), QStringLiteral("ProductForm.submit"));
}

QCoro::Task<void> ProductFormState::handleSubmit()
{
    // The form may be destroyed while the request is awaited, so this guard is checked before the
    // object is touched again.
    QPointer<ProductFormState> self(this);
    setError({});
    // Trimming serves the check alone: a name of spaces is refused, but an accepted name is
    // submitted with its spaces.
    if (m_form->name.trimmed().isEmpty()) {
        // The field's own label and the shared required-field text, each in the current language.
        setError(ShownText::written([] { return tr("product.name") + QLatin1Char(' ') + tr("validation.required"); }));
        co_return;
    }
    if (!m_submit)
        co_return;
    std::exception_ptr failure;
    try {
        // The callback gets a shared pointer to the live payload, not a copy, so edits made during
        // the request are visible through it.
        QCoro::Task<void> task = m_submit(m_form);
        co_await std::move(task);
    } catch (...) {
        // Kept in a local so that reporting and display happen after the handler has ended.
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Reported before the guard is checked, so a failure is recorded even when the form is gone
    // and cannot show it.
    ErrorReporter::report(failure, QStringLiteral("ProductForm.submit"));
    if (self)
        self->setError(ShownText::failure(failure, QStringLiteral("product.saveFailed")));
}

} // namespace tillora
