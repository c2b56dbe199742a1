#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// Lets a screen's own key handler own some keys of a text field, so the field keeps its caret
// and focus while the handler moves a highlight:
//   - Up and Down (with or without Shift) do nothing inside the field; they go on to the
//     field's parents, where the screen's handler can take them;
//   - with ownsTab, Tab and Shift+Tab neither act in the field nor move the focus.
// The application-wide handlers see these keys before the field either way.
//
//   TextField { id: query }
//   HandlerOwnedFieldKeys { field: query; ownsTab: true }
class HandlerOwnedFieldKeys : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem *field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(bool ownsTab READ ownsTab WRITE setOwnsTab NOTIFY ownsTabChanged)
    QML_ELEMENT
public:
    explicit HandlerOwnedFieldKeys(QObject *parent = nullptr);
    ~HandlerOwnedFieldKeys() override;

    QQuickItem *field() const { return m_field; }
    void setField(QQuickItem *field);
    bool ownsTab() const { return m_ownsTab; }
    void setOwnsTab(bool ownsTab);

signals:
    void fieldChanged();
    void ownsTabChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_field;
    bool m_ownsTab = false;
};

} // namespace tillora
