#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class CartProvider;
class PosKeyboard;

enum class DiscountMode { flat, percent };

// The discount a typed text stands for: no number (empty, a lone point, a sign) or a negative
// one is 0; a percentage is taken of the subtotal at this moment.
double discountAmountFor(const QString &text, DiscountMode mode, double subtotal);
// What the discount field accepts as a whole: digits with at most one point, no sign.
bool isDiscountFieldText(const QString &text);
// The field follows the cart: a discount of exactly 0 beside a typed number other than 0 (the
// cart was paid, cleared or switched) empties it. An empty field or "0" stays.
bool fieldShouldEmpty(double cartDiscount, const QString &fieldText);
// The field's text for a cart's discount amount when that cart becomes the one shown: empty for
// none, else the amount in the field's own digits (no grouping, at most two decimals, trailing
// zeros dropped), so that editing it goes on from what is applied.
QString discountFieldTextFor(double cartDiscount);

// The signed-in user's discount limit in percent, as a view's state holds it: 10 at once (100
// for an owner or admin; 10 without a user), then the server's figure for this user when it
// answers. A failure keeps the role default without a word; an answer that arrives after the
// loader is gone is dropped.
class DiscountLimitLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int limitPercent READ limitPercent NOTIFY limitPercentChanged)

public:
    // The user's own limit from the server; throws on failure.
    using Source = std::function<QCoro::Task<int>()>;

    // Loads at once, from the source start-up installed (none: the role default stays).
    explicit DiscountLimitLoader(QObject *parent = nullptr);
    // Tests: their own source (an empty one loads nothing) and role flag.
    DiscountLimitLoader(Source source, bool ownerOrAdmin, QObject *parent = nullptr);

    int limitPercent() const { return m_limit; }

    // The process-wide source the views' loaders use.
    static void setSharedSource(Source source);
    static const Source &sharedSource();

signals:
    void limitPercentChanged();

private:
    void start(Source source);
    QCoro::Task<void> load(Source source);

    int m_limit = 10;
};

// The discount as a cart view edits it: the typed text, its mode, and the figures the notice
// beside the field shows. Every edit turns the text into an amount on the cart at once; a
// percentage is converted then and not again when the lines change.
//
// It listens to its cart from the start and keeps the field in step (fieldShouldEmpty), moving
// its listener when the cart changes. Whenever another cart becomes the active one (a switch, the
// active cart closed, a new cart) or the draft is given a cart, the field shows that cart's
// discount as an amount (the mode goes back to flat): the field never reads empty while a
// discount stays applied. The discount block of the cart panel also lends the sale
// keyboard two hooks (focus the field, toggle the mode) and takes back only its own; the
// drafts of the dock and the cart-first panel bind none.
class DiscountDraft : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::CartProvider *cart READ cart WRITE setCart NOTIFY cartChanged)
    Q_PROPERTY(tillora::PosKeyboard *keyboard READ keyboard WRITE setKeyboard NOTIFY keyboardChanged)
    Q_PROPERTY(int limitPercent READ limitPercent WRITE setLimitPercent NOTIFY figuresChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // The field's text and its "0" hint in the interface language's digits (Bengali for "bn").
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY shownTextChanged)
    Q_PROPERTY(bool percentMode READ percentMode NOTIFY modeChanged)
    // Also written again after a switch of language.
    Q_PROPERTY(QString modeLabel READ modeLabel NOTIFY modeLabelChanged)
    Q_PROPERTY(bool limited READ limited NOTIFY figuresChanged)
    Q_PROPERTY(bool exceeds READ exceeds NOTIFY figuresChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY figuresChanged)
    // "−" and the amount, in percent mode while a discount is applied.
    Q_PROPERTY(bool showComputed READ showComputed NOTIFY figuresChanged)
    Q_PROPERTY(QString computedText READ computedText NOTIFY figuresChanged)

public:
    explicit DiscountDraft(QObject *parent = nullptr);
    ~DiscountDraft() override;

    CartProvider *cart() const;
    void setCart(CartProvider *cart);
    PosKeyboard *keyboard() const;
    void setKeyboard(PosKeyboard *keyboard);
    int limitPercent() const { return m_limit; }
    void setLimitPercent(int percent);

    const QString &text() const { return m_text; }
    QString shownText() const;
    QString placeholder() const;
    DiscountMode mode() const { return m_mode; }
    bool percentMode() const { return m_mode == DiscountMode::percent; }
    QString modeLabel() const;
    bool limited() const { return m_limit < 100; }
    double capAmount() const;
    bool exceeds() const;
    QString noticeText() const;
    bool showComputed() const;
    QString computedText() const;

    // The field's edit: a text the field does not accept empties it; either way the cart gets
    // the amount at once.
    Q_INVOKABLE void apply(const QString &text);
    Q_INVOKABLE void toggleMode();
    Q_INVOKABLE void dispose();

signals:
    void cartChanged();
    void keyboardChanged();
    void textChanged();
    void shownTextChanged();
    void modeChanged();
    void modeLabelChanged();
    void figuresChanged();
    // The keyboard's discount shortcut: the view moves the focus into its field.
    void focusRequested();

private:
    void onCartChanged();
    // The field and the mode from the active cart's discount.
    void showActiveCartDiscount();
    void unbindKeyboard();
    QString language() const;

    QPointer<CartProvider> m_cart;
    QPointer<PosKeyboard> m_keyboard;
    QMetaObject::Connection m_cartConnection;
    QString m_text;
    // The active cart the field was last put in step with.
    QString m_cartId;
    DiscountMode m_mode = DiscountMode::flat;
    int m_limit = 100;
    double m_seenDiscount = 0;
    double m_seenSubtotal = 0;
};

} // namespace tillora
