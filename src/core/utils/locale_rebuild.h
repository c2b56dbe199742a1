#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QQmlEngine;

namespace tillora {

class Translations;

// Re-evaluates every translated text of the views once the interface language has changed.
// The switch itself finishes first: the engine is retranslated when control returns to the
// event loop, and several switches in one go retranslate once. The first language (the one
// at start-up) causes nothing.
//
// Start-up gives the engine to this scope instead of to Translations, so that a switch is
// retranslated here, once.
class LocaleRebuildScope final : public QObject {
    Q_OBJECT
public:
    LocaleRebuildScope(Translations &translations, QQmlEngine *engine, QObject *parent = nullptr);

    // True while a retranslation waits for the event loop.
    bool isPending() const { return m_pending.isActive(); }

signals:
    // After the engine was retranslated.
    void retranslated();

private:
    void localeSeen();
    void rebuild();

    Translations &m_translations;
    QPointer<QQmlEngine> m_engine;
    QString m_previous;
    QTimer m_pending;
};

} // namespace tillora
