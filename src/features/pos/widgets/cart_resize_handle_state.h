#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// The cart width a drag proposes: the start width less the movement (plus it in right-to-left
// text, where the cart stands on the left), clamped to the bounds and rounded.
double cartDragWidth(double startWidth, double movement, double minimum, double maximum, bool rightToLeft);
// The width a key sets: the arrow toward the start edge widens by 24, the one toward the end
// narrows by 24, Home is the minimum, End the maximum; clamped and rounded. None for other keys.
std::optional<double> cartKeyWidth(int key, double width, double minimum, double maximum, bool rightToLeft);
inline constexpr double kCartKeyStep = 24;

// One hint of the cart column's keyboard strip: a chord string and its label's translation key.
struct CartShortcutHint {
    QString keys;
    QString labelKey;
    bool operator==(const CartShortcutHint &) const = default;
};
// The strip's hints for a style ("full", "compact"; "none" shows none): the search key, then
// one per quick-pay tender (up to 3 in full, 2 in compact), then "?" for the rest in full only.
QList<CartShortcutHint> cartShortcutHints(const QString &style, const QStringList &quickTenders);
// The same as a list of maps (keys, labelKey) for the views.
QVariantList cartShortcutHintList(const QString &style, const QStringList &quickTenders);

// The handle between the products and a resizable cart column. Reports each changed whole
// width of a drag (resizeRequested) and keeps the last one at the drag's end
// (commitRequested, once); each handled key press or repeat reports and keeps its width.
class CartResizeHandleState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY boundsChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY boundsChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY boundsChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY boundsChanged)
    Q_PROPERTY(bool dragging READ isDragging NOTIFY draggingChanged)

public:
    explicit CartResizeHandleState(QObject *parent = nullptr) : QObject(parent) {}

    double width() const { return m_width; }
    void setWidth(double width);
    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rightToLeft);
    bool isDragging() const { return m_dragging; }

    Q_INVOKABLE void beginDrag();
    // The horizontal movement since the previous update.
    Q_INVOKABLE void updateDrag(double delta);
    // End and cancel alike keep the last width.
    Q_INVOKABLE void endDrag();
    // True when the key was handled (and must not travel on).
    Q_INVOKABLE bool handleKey(int key);

signals:
    void boundsChanged();
    void draggingChanged();
    void resizeRequested(double width);
    void commitRequested(double width);

private:
    double m_width = 0;
    double m_minimum = 0;
    double m_maximum = 0;
    bool m_rightToLeft = false;
    bool m_dragging = false;
    double m_startWidth = 0;
    double m_movement = 0;
    double m_lastWidth = 0;
};

} // namespace tillora
