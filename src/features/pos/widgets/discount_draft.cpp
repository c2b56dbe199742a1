/*
 * Turns what is typed into a discount field into an amount on the cart, and supplies the
 * percentage limit it is judged by. An edit goes through apply(), which converts and tests the
 * text, stores it and calls setDiscount on the cart; changes to the cart come back through
 * onCartChanged(), which corrects the field and refreshes the figures. The cart receives an amount
 * in either mode, so percent exists only in the draft. DiscountLimitLoader starts from a role
 * default and replaces it when its source answers; the draft does not load a limit itself but
 * takes one through setLimitPercent().
 */
#include "discount_draft.h"

#include "platform/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "platform/detached_task.h"
#include "core/utils/discount_policy.h"
#include "core/utils/i18n_params.h"
#include "core/utils/digits.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QRegularExpression>

#include <cmath>

namespace tillora {

namespace {

DiscountLimitLoader::Source &sharedSourceSlot()
{
    // Built on first use, so installing a source does not depend on the order in which static
    // objects are initialised.
    static DiscountLimitLoader::Source source;
    return source;
}

QString percentText(int percent)
{
    return QString::number(percent);
}

} // namespace

double discountAmountFor(const QString &text, DiscountMode mode, double subtotal)
{
    const std::optional<double> number = parseDecimal(text.trimmed());
    if (!number || *number < 0)
        return 0;
    // "10" on a subtotal of 450 gives 45 here and 10 in flat mode. Nothing is capped: "150"
    // percent of 200 gives 300, and exceeds() judges the result separately.
    if (mode == DiscountMode::percent)
        return *number / 100 * subtotal;
    return *number;
}

bool isDiscountFieldText(const QString &text)
{
    // Each part is optional, so the stages of typing pass: an empty field, "12." and ".5" match,
    // while "1.2.3" and "-5" do not.
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d*$"));
    // \d would take other scripts' digits too; the field takes ASCII ones.
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return pattern.match(text).hasMatch();
}

bool fieldShouldEmpty(double cartDiscount, const QString &fieldText)
{
    if (cartDiscount != 0)
        return false;
    const std::optional<double> number = parseDecimal(fieldText.trimmed());
    // Comparing the number and not the text lets "0." stay while someone is typing "0.5", although
    // the cart's discount is still 0.
    return number && *number != 0;
}

QString discountFieldTextFor(double cartDiscount)
{
    if (!std::isfinite(cartDiscount) || cartDiscount <= 0)
        return {};
    // 12.5 becomes "12.50" and then "12.5"; 100 becomes "100.00", then "100." and "100". The fixed
    // decimals ensure that the loop stops at the point and leaves the zeros of whole amounts
    // alone.
    QString text = QString::number(cartDiscount, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// ---- limit

DiscountLimitLoader::DiscountLimitLoader(QObject *parent) : QObject(parent)
{
    // Set before loading starts, so a usable limit is there before the source answers or if it
    // fails.
    m_limit = signedInAsOwnerOrAdmin() ? 100 : 10;
    start(sharedSource());
}

DiscountLimitLoader::DiscountLimitLoader(Source source, bool ownerOrAdmin, QObject *parent) : QObject(parent)
{
    m_limit = ownerOrAdmin ? 100 : 10;
    start(std::move(source));
}

void DiscountLimitLoader::setSharedSource(Source source)
{
    sharedSourceSlot() = std::move(source);
}

const DiscountLimitLoader::Source &DiscountLimitLoader::sharedSource()
{
    return sharedSourceSlot();
}

void DiscountLimitLoader::start(Source source)
{
    if (source)
        runDetached(load(std::move(source)), QStringLiteral("DiscountLimitLoader.load"));
}

// The source is taken by value, so the callable and its captures stay in this coroutine's frame
// while the request it started is running.
QCoro::Task<void> DiscountLimitLoader::load(Source source)
{
    QPointer<DiscountLimitLoader> self(this);
    try {
        QCoro::Task<int> request = source();
        const int limit = co_await std::move(request);
        if (!self)
            co_return;
        if (limit != m_limit) {
            m_limit = limit;
            emit limitPercentChanged();
        }
    } catch (...) {
        // Offline or refused: the role default stands, without a message.
    }
}

// ---- draft

DiscountDraft::DiscountDraft(QObject *parent) : QObject(parent)
{
    // The label and the shown text are derived from mode, text and language, so their signals are
    // chained to those of what they depend on.
    connect(this, &DiscountDraft::modeChanged, this, &DiscountDraft::modeLabelChanged);
    connect(this, &DiscountDraft::textChanged, this, &DiscountDraft::shownTextChanged);
    if (Translations *translations = Translations::shared()) {
        connect(translations, &Translations::localeChanged, this, &DiscountDraft::modeLabelChanged);
        connect(translations, &Translations::localeChanged, this, &DiscountDraft::shownTextChanged);
    }
}

DiscountDraft::~DiscountDraft()
{
    dispose();
}

CartProvider *DiscountDraft::cart() const
{
    return m_cart;
}

PosKeyboard *DiscountDraft::keyboard() const
{
    return m_keyboard;
}

void DiscountDraft::setCart(CartProvider *cart)
{
    if (cart == m_cart)
        return;
    QObject::disconnect(m_cartConnection);
    m_cart = cart;
    if (cart)
        m_cartConnection = connect(cart, &CartProvider::changed, this, &DiscountDraft::onCartChanged);
    // Recorded now, so that the next change of the cart is compared with this cart's figures and
    // not with those of the previous one.
    m_seenDiscount = cart ? cart->discount() : 0;
    m_seenSubtotal = cart ? cart->subtotal() : 0;
    showActiveCartDiscount();
    emit cartChanged();
    emit figuresChanged();
}

void DiscountDraft::showActiveCartDiscount()
{
    m_cartId = m_cart ? m_cart->activeCartId() : QString();
    const QString text = discountFieldTextFor(m_cart ? m_cart->discount() : 0);
    // An amount is shown as an amount; with no discount the mode the cashier chose stays.
    if (!text.isEmpty() && m_mode != DiscountMode::flat) {
        // Set directly and not through toggleMode(), which would run apply() and write the old
        // text to the cart as a new discount.
        m_mode = DiscountMode::flat;
        emit modeChanged();
        emit figuresChanged();
    }
    if (text != m_text) {
        // Only the field changes, not the cart: a discount of 33.333 is shown as "33.33" and stays
        // 33.333 until someone edits it.
        m_text = text;
        emit textChanged();
    }
}

void DiscountDraft::setKeyboard(PosKeyboard *keyboard)
{
    if (keyboard == m_keyboard)
        return;
    // The old keyboard must give up its hooks first, or its shortcuts would go on acting on this
    // draft.
    unbindKeyboard();
    m_keyboard = keyboard;
    if (keyboard) {
        // The keyboard keeps these hooks and may outlive the draft, so they test the pointer
        // before using it.
        QPointer<DiscountDraft> self(this);
        keyboard->setDiscountHooks(
            this,
            [self] {
                if (self)
                    emit self->focusRequested();
            },
            [self] {
                if (self)
                    self->toggleMode();
            });
    }
    emit keyboardChanged();
}

void DiscountDraft::unbindKeyboard()
{
    if (m_keyboard)
        m_keyboard->clearDiscountHooks(this);
}

void DiscountDraft::setLimitPercent(int percent)
{
    if (percent == m_limit)
        return;
    m_limit = percent;
    emit figuresChanged();
}

void DiscountDraft::onCartChanged()
{
    if (!m_cart)
        return;
    if (m_cart->activeCartId() != m_cartId)
        showActiveCartDiscount();
    else if (fieldShouldEmpty(m_cart->discount(), m_text)) {
        // Cleared without apply(), since the cart's discount is already 0 and needs no writing.
        m_text.clear();
        emit textChanged();
    }
    const double discount = m_cart->discount();
    const double subtotal = m_cart->subtotal();
    // The cart also signals changes that touch neither figure; those do not refresh the notice.
    if (discount != m_seenDiscount || subtotal != m_seenSubtotal) {
        m_seenDiscount = discount;
        m_seenSubtotal = subtotal;
        emit figuresChanged();
    }
}

void DiscountDraft::apply(const QString &typed)
{
    // The field shows the language's digits; the draft holds Latin ones.
    const QString text = latinDigits(typed);
    const QString accepted = isDiscountFieldText(text) ? text : QString();
    // Typing "x" into an empty field leaves m_text empty, so there is no change to announce, yet
    // the view still shows the "x". Comparing with the raw input catches this and makes the view
    // read the text again.
    if (accepted != m_text) {
        m_text = accepted;
        emit textChanged();
    } else if (accepted != typed) {
        // The view shows the refused text until told again.
        emit textChanged();
    }
    // Runs after m_text is stored, because the cart's change signal can lead back into
    // onCartChanged(), which reads it.
    if (m_cart)
        m_cart->setDiscount(discountAmountFor(m_text, m_mode, m_cart->subtotal()));
}

void DiscountDraft::toggleMode()
{
    m_mode = m_mode == DiscountMode::flat ? DiscountMode::percent : DiscountMode::flat;
    emit modeChanged();
    emit figuresChanged();
    // The same text is read again in the new mode: on a subtotal of 450, "10" goes from an amount
    // of 10 to 10 percent, which is 45.
    apply(m_text);
}

void DiscountDraft::dispose()
{
    // Must come before the pointer is cleared, as it needs the keyboard to take the hooks back. A
    // repeated call, such as the destructor's after an explicit one, finds no keyboard and does
    // nothing more.
    unbindKeyboard();
    m_keyboard = nullptr;
    QObject::disconnect(m_cartConnection);
}

QString DiscountDraft::shownText() const
{
    return digitsInLanguage(m_text, language());
}

QString DiscountDraft::placeholder() const
{
    return digitsInLanguage(QStringLiteral("0"), language());
}

QString DiscountDraft::language() const
{
    return Translations::currentLocale();
}

QString DiscountDraft::modeLabel() const
{
    if (m_mode == DiscountMode::percent)
        return trParams(QStringLiteral("pos.discountPercent"));
    return trParams(QStringLiteral("pos.discountFlat"), {{QStringLiteral("symbol"), currencySymbol()}});
}

double DiscountDraft::capAmount() const
{
    const double subtotal = m_cart ? m_cart->subtotal() : 0;
    // A limit of 10 on a subtotal of 450 gives 45; an empty cart or a subtotal that is not finite
    // gives 0.
    return std::isfinite(subtotal) && subtotal > 0 ? m_limit * subtotal / 100 : 0;
}

bool DiscountDraft::exceeds() const
{
    // Judges the discount applied to the cart, not the typed text, so one set elsewhere counts
    // too.
    return m_cart && exceedsDiscountLimit(m_cart->subtotal(), m_cart->discount(), m_limit);
}

QString DiscountDraft::noticeText() const
{
    // A limit of 100 or more produces no notice. Below that, the text names the needed owner once
    // the limit is exceeded and otherwise the highest percentage with its amount.
    if (!limited())
        return {};
    if (exceeds())
        return trParams(QStringLiteral("pos.discountNeedsOwner"), {{QStringLiteral("percent"), percentText(m_limit)}});
    return trParams(QStringLiteral("pos.discountMax"), {{QStringLiteral("percent"), percentText(m_limit)},
                                                        {QStringLiteral("amount"), formatMoney(capAmount(), language())}});
}

bool DiscountDraft::showComputed() const
{
    // In flat mode the field itself already shows the amount.
    return percentMode() && m_cart && m_cart->discount() > 0;
}

QString DiscountDraft::computedText() const
{
    // showComputed() has checked the cart, so it can be used here without another test.
    return showComputed() ? QStringLiteral("\u2212") + formatMoney(m_cart->discount(), language()) : QString();
}

} // namespace tillora
