#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The rules of the one-time code boxes: digits typed or pasted into a box spread forward over
// the boxes, an emptied box hands the focus back, Backspace in an empty box clears the one
// before. The view (OtpCodeInput.qml) draws one field per box and forwards every edit and
// every Backspace here; the box texts live here so the owner can read or clear them.
class OtpCodeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(QStringList boxes READ boxes NOTIFY boxesChanged)
    Q_PROPERTY(QString code READ code NOTIFY boxesChanged)
    Q_PROPERTY(bool complete READ isComplete NOTIFY boxesChanged)

public:
    // How a box is outlined; the first state that applies wins.
    enum class Outline { Disabled, Focused, FocusedError, Error, Filled, Empty };
    Q_ENUM(Outline)

    explicit OtpCodeState(QObject *parent = nullptr);

    int length() const { return static_cast<int>(m_boxes.size()); }
    // A new length empties every box (a code of another length means nothing in the new boxes).
    void setLength(int length);
    QStringList boxes() const { return m_boxes; }
    // The box texts joined in box order.
    QString code() const { return m_boxes.join(QString()); }
    bool isComplete() const;

    // The user changed the text of box `index` to `value`. Digits go one per box from `index`
    // on (the rest is dropped) and the focus moves past the last one written, staying on the
    // last box; with no digit left the box is cleared and the focus steps back. Reports the code.
    Q_INVOKABLE void handleInput(int index, const QString &value);
    // Backspace pressed in box `index`. When that box is empty and not the first, clears the
    // box before it, focuses it, reports the code and answers true (the key is used up);
    // otherwise answers false and the field deletes as usual.
    Q_INVOKABLE bool handleBackspace(int index);
    // Empties every box and focuses the first, without reporting (the owner asked for it).
    Q_INVOKABLE void clear();

    Q_INVOKABLE static tillora::OtpCodeState::Outline outlineFor(bool enabled, bool focused, bool hasError,
                                                                  bool hasText);

signals:
    void lengthChanged();
    void boxesChanged();
    // The box that should take the focus, with the cursor at the end of its text.
    void focusRequested(int index);
    // After every handled edit and every handled Backspace.
    void changed(const QString &code);
    // In addition to changed, whenever every box holds a digit.
    void completed(const QString &code);

private:
    void notify();

    QStringList m_boxes;
};

} // namespace tillora
