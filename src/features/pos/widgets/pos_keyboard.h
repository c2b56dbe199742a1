#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tillora {

// Keyboard control of the sale screen: whether keys act on the cart or on the search results,
// the selected cart line and the quantity typed for it, the highlighted search result, the
// pending quantity multiplier of the next add, and the two hooks through which the sale
// shortcuts reach the discount field. One per sale screen, created and owned by its
// controller; the key handling changes it, the cart views, grid and search bar read it.
//
// A draft exists only together with a selected line; leaving cart mode drops both.
class PosKeyboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sale screen owns its keyboard state.")
    Q_PROPERTY(bool inCart READ inCart NOTIFY changed)
    Q_PROPERTY(QVariant lineId READ qmlLineId NOTIFY changed)
    // undefined: no draft; "": typing started, nothing typed yet.
    Q_PROPERTY(QVariant draft READ qmlDraft NOTIFY changed)
    Q_PROPERTY(QVariant highlightProductId READ qmlHighlight NOTIFY changed)
    Q_PROPERTY(QVariant pendingQty READ qmlPendingQty NOTIFY changed)

public:
    static constexpr double kMaxDraft = 10000;

    explicit PosKeyboard(QObject *parent = nullptr);

    bool inCart() const { return m_inCart; }
    const std::optional<QString> &lineId() const { return m_lineId; }
    const std::optional<QString> &draft() const { return m_draft; }
    const std::optional<QString> &highlightProductId() const { return m_highlight; }
    std::optional<double> pendingQty() const { return m_pendingQty; }

    // Cart mode on, that line selected, no draft.
    Q_INVOKABLE void enterCart(const QString &lineId);
    // Out of cart mode with nothing selected; notifies only when something changed.
    Q_INVOKABLE void leaveCart();
    // Selects the line and drops the draft.
    Q_INVOKABLE void selectLine(const QString &lineId);
    // The pending multiplier, cleared once taken; notifies only when there was one.
    std::optional<double> takePendingQty();

    // Each notifies only on a change. A draft without a selected line is dropped.
    void setDraft(const std::optional<QString> &draft);
    void setHighlightProductId(const std::optional<QString> &productId);
    void setPendingQty(std::optional<double> quantity);

    // The draft shown in place of this line's quantity: only in cart mode on the selected line.
    std::optional<QString> draftFor(const QString &lineId) const;
    Q_INVOKABLE QVariant draftForLine(const QString &lineId) const;
    // Whether the frame of this line / result is drawn selected.
    Q_INVOKABLE bool isLineSelected(const QString &lineId) const;
    Q_INVOKABLE bool isResultHighlighted(const QString &productId) const;

    // The draft after typing one key: digits and at most one point with up to three decimals,
    // never above 10000; a key that breaks either rule leaves the draft as it was.
    static QString nextDraft(const std::optional<QString> &draft, const QString &key);

    // Set and cleared by the discount block while it is shown.
    void setDiscountHooks(std::function<void()> focus, std::function<void()> toggleMode);
    void clearDiscountHooks();
    // The same, remembering who lent the hooks: clearing with another owner (an older block
    // going away after a newer one took the hooks over) leaves them.
    void setDiscountHooks(const QObject *owner, std::function<void()> focus, std::function<void()> toggleMode);
    void clearDiscountHooks(const QObject *owner);
    bool hasDiscountHooks() const { return bool(m_discountFocusHook); }
    // False when no discount block lent its hook.
    bool focusDiscount() const;
    bool toggleDiscountMode() const;

signals:
    void changed();

private:
    QVariant qmlLineId() const { return m_lineId ? QVariant(*m_lineId) : QVariant(); }
    QVariant qmlDraft() const { return m_draft ? QVariant(*m_draft) : QVariant(); }
    QVariant qmlHighlight() const { return m_highlight ? QVariant(*m_highlight) : QVariant(); }
    QVariant qmlPendingQty() const { return m_pendingQty ? QVariant(*m_pendingQty) : QVariant(); }

    bool m_inCart = false;
    std::optional<QString> m_lineId;
    std::optional<QString> m_draft;
    std::optional<QString> m_highlight;
    std::optional<double> m_pendingQty;
    std::function<void()> m_discountFocusHook;
    std::function<void()> m_discountModeHook;
    const QObject *m_discountHookOwner = nullptr;
};

} // namespace tillora
