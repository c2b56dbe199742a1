#include "core/widgets/app_snack_bar.h"

#include "platform/error_reporter.h"

#include <QJSEngine>
#include <QTimer>

namespace tillora {

AppSnackBar &AppSnackBar::instance()
{
    // Lives for the whole process, like the host that shows it.
    static AppSnackBar *bar = new AppSnackBar;
    return *bar;
}

AppSnackBar *AppSnackBar::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void AppSnackBar::show(const QString &text, const QString &actionLabel, std::function<void()> action)
{
    m_shown = true;
    m_text = text;
    m_actionLabel = action ? actionLabel : QString();
    m_action = std::move(action);
    ++m_sequence;
    emit changed();
}

void AppSnackBar::showBrief(const QString &text)
{
    show(text, {}, nullptr);
    const int shownAs = m_sequence;
    QTimer::singleShot(kBriefMs, this, [this, shownAs] {
        if (m_sequence == shownAs)
            dismiss();
    });
}

void AppSnackBar::dismiss()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_action = nullptr;
    emit changed();
}

void AppSnackBar::runAction()
{
    if (!m_shown)
        return;
    // Taken out first: the action may show a new message, which must not be hidden after it.
    std::function<void()> action = std::move(m_action);
    dismiss();
    if (!action)
        return;
    try {
        action();
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("AppSnackBar.action"));
    }
}

} // namespace tillora
