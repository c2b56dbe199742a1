#pragma once

#include "core/keyboard/app_key_filter.h"
#include "core/utils/day_close.h"
#include "features/pos/data/day_close_api_service.h"
#include "platform/completer.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace tillora {

class AuthProvider;

// The day-close sheet's state: it loads the shop day's cash movements of the active store, takes
// the opening float and the counted cash, shows the cash the drawer should hold and whether the
// count is over, short or exact, and records the close once. A day already closed shows the
// saved close and takes no input.
//
// Both fields take digits and at most one point, nothing else: a refused keystroke leaves the
// field as it was (the last accepted text, caret at the end). Save needs a count that reads as a
// number, so a typo can never record a close of 0, which cannot be redone.
class DayCloseSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The day-close sheet opens through showDayCloseSheet.")
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(bool alreadyClosed READ isAlreadyClosed NOTIFY changed)
    Q_PROPERTY(bool saveBarShown READ isSaveBarShown NOTIFY changed)
    // Changes only when the day's figures arrive (typing redraws no row).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString expectedText READ expectedText NOTIFY changed)
    Q_PROPERTY(QString openingFloatText READ openingFloatText NOTIFY changed)
    Q_PROPERTY(QString openingFloatHint READ openingFloatHint NOTIFY changed)
    Q_PROPERTY(QString countedText READ countedText NOTIFY changed)
    // "", "exact", "short" or "over": the frame and the verdict of the count.
    Q_PROPERTY(QString verdictKind READ verdictKind NOTIFY changed)
    Q_PROPERTY(QString verdictText READ verdictText NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)
    Q_PROPERTY(QString currencySymbol READ currency CONSTANT)
    // The saved close (alreadyClosed): its three figures, whether it was short, who closed it.
    Q_PROPERTY(QString savedExpectedText READ savedExpectedText NOTIFY changed)
    Q_PROPERTY(QString savedCountedText READ savedCountedText NOTIFY changed)
    Q_PROPERTY(QString savedDifferenceText READ savedDifferenceText NOTIFY changed)
    Q_PROPERTY(bool savedShort READ isSavedShort NOTIFY changed)
    Q_PROPERTY(QString savedUserName READ savedUserName NOTIFY changed)

public:
    static constexpr double kMaxCount = 9999999;

    struct Hooks {
        std::function<void(const QString &text)> successToast;
        std::function<void(const QString &text)> errorToast;
        // Whether a text field has the keyboard focus (isTextInputFocused).
        std::function<bool()> isTextInputFocused;
        bool registerKeys = true;
    };

    // The business date and day bounds are fixed from the session's shop clock when the sheet
    // opens, and the load starts at once. language: "bn" or "en".
    DayCloseSheetState(std::unique_ptr<DayCloseApiService> api, AuthProvider *auth, QString language, Hooks hooks,
                  QObject *parent = nullptr);
    ~DayCloseSheetState() override;

    bool isLoading() const { return m_loading; }
    const QString &loadError() const { return m_loadError; }
    bool isAlreadyClosed() const { return m_state && m_state->close; }
    bool isSaveBarShown() const { return m_state && !m_state->close && m_loadError.isEmpty(); }
    QVariantList rows() const;
    double openingFloat() const;
    // What the count reads as: none while it does not parse.
    std::optional<double> counted() const;
    double expected() const;
    double difference() const;
    QString expectedText() const;
    const QString &openingFloatText() const { return m_floatText; }
    QString openingFloatHint() const;
    const QString &countedText() const { return m_countedText; }
    QString verdictKind() const;
    QString verdictText() const;
    bool canSave() const;
    bool isSaving() const { return m_saving; }
    QString currency() const;
    QString savedExpectedText() const;
    QString savedCountedText() const;
    QString savedDifferenceText() const;
    bool isSavedShort() const;
    QString savedUserName() const;
    const QString &businessDate() const { return m_businessDate; }

    // A field was edited: answers the text the field must hold (the new text when accepted,
    // else the last accepted one).
    Q_INVOKABLE QString editOpeningFloat(const QString &text);
    Q_INVOKABLE QString editCounted(const QString &text);
    // The button or Enter: only while canSave holds.
    Q_INVOKABLE void save();
    Q_INVOKABLE void close();
    bool handleKey(const QKeyEvent &event);
    bool isFinished() const { return m_finished; }

    // Completes (true) once the sheet has closed, whatever the way.
    Completer<bool> result() const { return m_result; }

    QCoro::Task<void> load();
    QCoro::Task<void> runSave();

signals:
    void changed();
    void rowsChanged();
    void finished();

private:
    QString money(double amount) const;

    std::unique_ptr<DayCloseApiService> m_api;
    QString m_language;
    Hooks m_hooks;
    QString m_businessDate;
    std::pair<QString, QString> m_range;
    std::optional<DayCloseState> m_state;
    bool m_loading = true;
    QString m_loadError;
    bool m_saving = false;
    QString m_floatText;
    QString m_countedText;
    bool m_finished = false;
    Completer<bool> m_result;
    KeyHandlerRegistration m_keys;
};

// Opens the day-close sheet over the window that holds context, for the active store of the
// session; completes once it has closed (at once when it cannot open).
QCoro::Task<void> showDayCloseSheet(QObject *context);

} // namespace tillora
