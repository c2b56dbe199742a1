/*
 * Keeps one text per box and turns edits into box changes, focus requests and code reports. A
 * handled edit or Backspace writes m_boxes first and reports through notify() last, after
 * boxesChanged and focusRequested.
 */
#include "otp_code_state.h"

namespace tillora {

OtpCodeState::OtpCodeState(QObject *parent)
    : QObject(parent)
{
}

void OtpCodeState::setLength(int length)
{
    length = qMax(0, length);
    if (length == this->length())
        return;
    m_boxes = QStringList(length, QString());
    emit lengthChanged();
    emit boxesChanged();
}

bool OtpCodeState::isComplete() const
{
    // A box holds at most one digit, so the sizes match only when none is empty; with no boxes
    // both are 0, hence the first test.
    return !m_boxes.isEmpty() && code().size() == m_boxes.size();
}

void OtpCodeState::handleInput(int index, const QString &value)
{
    if (index < 0 || index >= length())
        return;
    QString digits;
    for (QChar c : value) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    int focus = index;
    if (!digits.isEmpty()) {
        int box = index;
        // With 6 boxes, "1234" pasted at index 4 fills 4 and 5 and drops "34"; box ends at 6, so
        // the focus is held at 5.
        for (qsizetype i = 0; i < digits.size() && box < length(); ++i, ++box)
            m_boxes[box] = QString(digits.at(i));
        focus = qMin(box, length() - 1);
    } else {
        m_boxes[index].clear();
        focus = qMax(0, index - 1);
    }
    emit boxesChanged();
    emit focusRequested(focus);
    notify();
}

bool OtpCodeState::handleBackspace(int index)
{
    if (index <= 0 || index >= length() || !m_boxes.at(index).isEmpty())
        return false;
    m_boxes[index - 1].clear();
    emit boxesChanged();
    emit focusRequested(index - 1);
    notify();
    return true;
}

void OtpCodeState::clear()
{
    m_boxes.fill(QString());
    emit boxesChanged();
    if (length() > 0)
        emit focusRequested(0);
}

OtpCodeState::Outline OtpCodeState::outlineFor(bool enabled, bool focused, bool hasError, bool hasText)
{
    if (!enabled)
        return Outline::Disabled;
    if (focused)
        return hasError ? Outline::FocusedError : Outline::Focused;
    if (hasError)
        return Outline::Error;
    return hasText ? Outline::Filled : Outline::Empty;
}

void OtpCodeState::notify()
{
    // Taken once, so completed carries the same text even if a changed handler clears the boxes.
    const QString joined = code();
    emit changed(joined);
    if (joined.size() == length())
        emit completed(joined);
}

} // namespace tillora
