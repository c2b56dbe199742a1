/*
 * Backs a bulk-edit screen with a board that the subclass attaches, which must happen before the
 * first call here because the methods use that pointer unchecked. Row and text changes each raise
 * a revision before they signal, so bindings that read again find the new state. Search, refresh
 * and the save flags pass straight through to the board.
 */
#include "board_screen_state.h"

#include "core/network/api_client.h"
#include "core/offline/catalog_board.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "core/widgets/app_toast.h"
#include "platform/timers.h"


// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

void BoardScreenServices::fillBoardDefaults()
{
    // Only unset members are filled, so a value injected beforehand survives; the catalogue is
    // left as it is.
    if (!client)
        client = &ApiClient::client();
    if (!timers)
        timers = &TimerFactory::system();
    if (!language)
        language = [] { return interfaceLanguage(); };
    if (!successToast)
        successToast = [](const QString &message) { AppToast::instance().success(message); };
}

BoardScreenState::BoardScreenState(QObject *parent) : StoreScreenState(parent) {}

BoardScreenState::~BoardScreenState() = default;

void BoardScreenState::release()
{
    // The subclass stops its own work while board and texts still exist; disconnecting before the
    // board's disposal keeps its last signals from reaching this state.
    disposing();
    m_board->disconnect(this);
    m_texts.clear();
    m_board->dispose();
}

bool BoardScreenState::hasChanges() const
{
    return m_board->hasChanges();
}

bool BoardScreenState::saving() const
{
    return m_board->isSaving();
}

QString BoardScreenState::currencySymbolText() const
{
    return currencySymbol();
}

void BoardScreenState::publishRows(const QStringList &ids, const QHash<QString, QVariantMap> &byId)
{
    // Rows and revision are stored before either signal, so a delegate created on rowIdsChanged
    // already finds its row.
    m_rowById = byId;
    ++m_rowRevision;
    if (ids != m_rowIds) {
        m_rowIds = ids;
        emit rowIdsChanged();
    }
    emit rowsChanged();
}

void BoardScreenState::setText(const QString &key, const QString &text)
{
    const auto it = m_texts.constFind(key);
    // A missing key differs from an empty text: storing "" under a new key still inserts it and
    // notifies.
    if (it != m_texts.constEnd() && *it == text)
        return;
    m_texts.insert(key, text);
    textsEdited();
}

void BoardScreenState::textsEdited()
{
    ++m_textRevision;
    emit textsChanged();
}

void BoardScreenState::setSearch(const QString &text)
{
    m_board->setSearch(text);
}

QCoro::Task<void> BoardScreenState::refresh()
{
    QCoro::Task<void> fetching = m_board->fetch(false);
    co_await std::move(fetching);
}

} // namespace tillora
