/*
 * Lets the user choose a supplier for a purchase from a searchable list, or enter a new name, and
 * writes the choice into the form's text controller. The field model turns its suppliers or vendor
 * names into rows and opens the picker; the picker filters them on each search and completes its
 * result once. Names are compared through supplierKey, so search, the "add new" offer and the mark
 * on the current row agree on what counts as the same supplier. List positions are shared by the
 * cursor, the entries and the picks: matches first, then the "add new" entry.
 */
#include "supplier_field_state.h"

#include "core/layout/back_chain.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/supplier_name.h"
#include "core/widgets/text_controller.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tillora {

namespace {

QString withoutSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

QString purchaseCountText(qint64 count)
{
    return trCount(
        QStringLiteral("suppliers.purchaseCount"), static_cast<double>(count),
        {{QStringLiteral("count"), formatNumber(static_cast<double>(count), Translations::currentLocale())}});
}

} // namespace

// Vendor names are used only when there are no suppliers; the two are never mixed. A missing
// outstanding amount is what marks a row as a plain vendor name, and entries() relies on that.
QList<SupplierPickerRow> supplierPickerRows(const QList<Supplier> &suppliers, const QStringList &vendorNames)
{
    QList<SupplierPickerRow> rows;
    if (!suppliers.isEmpty()) {
        for (const Supplier &supplier : suppliers)
            rows.append({supplier.name, supplier.outstanding, supplier.phone, supplier.purchaseCount});
        return rows;
    }
    for (const QString &name : vendorNames)
        rows.append({name, std::nullopt, std::nullopt, 0});
    return rows;
}

QList<SupplierPickerRow> matchSupplierRows(const QList<SupplierPickerRow> &rows, const QString &search)
{
    const QString key = supplierKey(search);
    // Nothing typed shows the first rows in their given order, up to the limit.
    if (key.isEmpty())
        return rows.mid(0, SupplierPickerState::kMaxMatches);
    // Phones are compared with the spaces removed on both sides, so typing "017 12" finds "01 712
    // 345".
    const QString compact = withoutSpaces(key);
    QList<SupplierPickerRow> out;
    for (const SupplierPickerRow &row : rows) {
        const bool byName = supplierKey(row.name).contains(key);
        // An empty text is contained in every text, so without the check on compact every row
        // would match by phone.
        const bool byPhone = !compact.isEmpty() && withoutSpaces(row.phone.value_or(QString())).contains(compact);
        if (byName || byPhone) {
            out.append(row);
            // Stopping at the limit means earlier rows win when more would match.
            if (out.size() == SupplierPickerState::kMaxMatches)
                break;
        }
    }
    return out;
}

bool offersNewSupplier(const QList<SupplierPickerRow> &rows, const QString &search)
{
    const QString typed = cleanSupplierName(search);
    if (typed.isEmpty())
        return false;
    const QString key = supplierKey(typed);
    // Only an equal name withdraws the offer: with "Rahim" listed, typing "Rah" still offers a new
    // supplier. Callers pass all rows, not the limited matches, or a name beyond the limit could
    // be offered as new.
    return std::none_of(rows.begin(), rows.end(), [&](const SupplierPickerRow &row) { return supplierKey(row.name) == key; });
}

QString supplierInitial(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Cutting at a grapheme boundary keeps a letter together with its combining marks, where
    // taking the first QChar could split it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

// ---- SupplierPickerState ----

SupplierPickerState::SupplierPickerState(QList<SupplierPickerRow> rows, QString openedWith, QObject *parent)
    : QObject(parent), m_rows(std::move(rows)), m_openedWith(std::move(openedWith))
{
    m_matches = matchSupplierRows(m_rows, m_search);
}

SupplierPickerState::~SupplierPickerState() = default;

void SupplierPickerState::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_matches = matchSupplierRows(m_rows, m_search);
    // The old position would point at a different row in the new matches, so the cursor returns to
    // the first entry.
    m_cursor = 0;
    emit changed();
}

int SupplierPickerState::entryCount() const
{
    // With three matches and a new name on offer there are four entries: 0 to 2 are matches and 3
    // is the new name.
    return matchCount() + (offersNew() ? 1 : 0);
}

bool SupplierPickerState::offersNew() const
{
    return offersNewSupplier(m_rows, m_search);
}

// Builds the list anew on each read, with texts in the current language. The "index" of each entry
// is the number pickEntry() expects back.
QVariantList SupplierPickerState::entries() const
{
    const QString language = Translations::currentLocale();
    const QString current = supplierKey(m_openedWith);
    QVariantList out;
    for (int i = 0; i < m_matches.size(); ++i) {
        const SupplierPickerRow &row = m_matches[i];
        const bool isSupplier = row.owed.has_value();
        const bool owes = isSupplier && *row.owed > 0;
        QString detail;
        bool detailIsPhone = false;
        // A phone is shown before the purchase count, and a vendor name without a phone gets no
        // detail, as its count is not known.
        if (row.phone && !row.phone->isEmpty()) {
            detail = *row.phone;
            detailIsPhone = true;
        } else if (isSupplier) {
            detail = row.purchases < 1 ? tr("suppliers.noPurchases") : purchaseCountText(row.purchases);
        }
        // "current" marks the row whose name equals the text the picker was opened with; the test
        // for an empty text keeps a blank field from marking anything.
        out.append(QVariantMap{
            {QStringLiteral("kind"), isSupplier ? QStringLiteral("supplier") : QStringLiteral("vendor")},
            {QStringLiteral("index"), i},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("initial"), supplierInitial(row.name)},
            {QStringLiteral("owes"), owes},
            {QStringLiteral("balanceLabel"), owes ? tr("suppliers.owed").toUpper() : tr("suppliers.settled")},
            {QStringLiteral("balanceAmount"), owes ? formatTotal(*row.owed, language) : QString()},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("detailIsPhone"), detailIsPhone},
            {QStringLiteral("current"), !current.isEmpty() && cleanSupplierName(row.name).toLower() == current},
            {QStringLiteral("atCursor"), i == m_cursor},
        });
    }
    if (offersNew()) {
        const QString typed = cleanSupplierName(m_search);
        out.append(QVariantMap{
            {QStringLiteral("kind"), QStringLiteral("add")},
            {QStringLiteral("index"), static_cast<int>(m_matches.size())},
            {QStringLiteral("name"), typed},
            {QStringLiteral("label"), trParams(QStringLiteral("purchases.addNewSupplier"), {{QStringLiteral("name"), typed}})},
            {QStringLiteral("atCursor"), m_cursor == m_matches.size()},
        });
    }
    return out;
}

QString SupplierPickerState::caption() const
{
    if (m_matches.isEmpty())
        return {};
    // The count covers the rows shown, so it stops at the match limit and leaves out the "add new"
    // entry.
    return (tr("nav.suppliers") + QStringLiteral(" · ") + formatNumber(matchCount(), Translations::currentLocale()))
        .toUpper();
}

QString SupplierPickerState::nothingText() const
{
    if (entryCount() > 0)
        return {};
    return m_rows.isEmpty() ? tr("suppliers.empty") : tr("suppliers.noMatches");
}

bool SupplierPickerState::showTypeHint() const
{
    return cleanSupplierName(m_search).isEmpty();
}

bool SupplierPickerState::moveCursor(int delta)
{
    // The clamp below needs a top of at least 0, so an empty list returns first and leaves the key
    // to others.
    const int count = entryCount();
    if (count == 0)
        return false;
    // With three entries and the cursor on 2, a step of 1 gives 3, clamped back to 2: no signal,
    // but still true, so the key counts as used at the ends of the list too.
    const int next = std::clamp(m_cursor + delta, 0, count - 1);
    if (next != m_cursor) {
        m_cursor = next;
        emit changed();
    }
    return true;
}

void SupplierPickerState::submit()
{
    // With no matches the cursor is 0 and so is the size, so the new name is taken if it is on
    // offer; otherwise nothing happens and the picker stays open.
    if (m_cursor < m_matches.size())
        finish(m_matches[m_cursor].name);
    else if (offersNew())
        finish(cleanSupplierName(m_search));
}

void SupplierPickerState::pickEntry(int index)
{
    // An index outside the current entries is ignored, and the one just past the matches stands
    // for the new name only while it is offered.
    if (index >= 0 && index < m_matches.size())
        finish(m_matches[index].name);
    else if (index == m_matches.size() && offersNew())
        finish(cleanSupplierName(m_search));
}

void SupplierPickerState::dismiss()
{
    finish(std::nullopt);
}

void SupplierPickerState::finish(std::optional<QString> name)
{
    // The first answer stands; a dismissal after a pick changes nothing.
    if (isFinished())
        return;
    // The key claim is given up before anything else hears of the end, and the result is set
    // before finished() has the view close.
    m_keys.remove();
    m_result.complete(std::move(name));
    emit finished();
}

bool SupplierPickerState::handleKey(const QKeyEvent &event)
{
    // Presses and their repeats move the cursor; releases are left alone.
    if (event.type() != QEvent::KeyPress || isFinished())
        return false;
    if (event.key() == Qt::Key_Down)
        return moveCursor(1);
    if (event.key() == Qt::Key_Up)
        return moveCursor(-1);
    return false;
}

void SupplierPickerState::setKeysActive(bool active)
{
    // A finished picker cannot claim the keys again, but giving them up is allowed at any time.
    if (active == m_keys.isActive() || (active && isFinished()))
        return;
    if (active) {
        // The filter holds only a weak pointer, so a key arriving after the picker is gone is
        // answered with false and passes on.
        QPointer<SupplierPickerState> self(this);
        m_keys = AppKeyFilter::instance().add(
            [self](const QKeyEvent &event) { return self && self->handleKey(event); }, KeyClaimantTier::Modal);
    } else {
        m_keys.remove();
    }
    emit changed();
}

QCoro::Task<std::optional<QString>> showSupplierPicker(QObject *context, QList<SupplierPickerRow> rows,
                                                       QString currentText)
{
    auto *state = new SupplierPickerState(std::move(rows), std::move(currentText));
    const Completer<std::optional<QString>> answer = state->result();
    QObject *view = openDialogView(context, QStringLiteral("features/purchases/widgets/SupplierPicker.qml"), state,
                                   QStringLiteral("showSupplierPicker"));
    // With no view nobody could pick or dismiss, so waiting on the answer would not end.
    if (!view)
        co_return std::nullopt;
    // A view destroyed without a choice still has to release the waiting caller.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const std::optional<QString> picked = co_await answer;
    co_return picked;
}

// ---- SupplierFieldModel ----

SupplierFieldModel::SupplierFieldModel(QObject *parent) : QObject(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &SupplierFieldModel::changed);
}

void SupplierFieldModel::setController(TextController *controller)
{
    if (controller == m_controller)
        return;
    // Without this, typing into the old controller would go on signalling changes here.
    if (m_controller)
        m_controller->disconnect(this);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &TextController::textChanged, this, &SupplierFieldModel::changed);
    emit changed();
}

void SupplierFieldModel::setSuppliers(QList<Supplier> suppliers)
{
    m_suppliers = std::move(suppliers);
    emit changed();
}

void SupplierFieldModel::setVendorNames(const QStringList &names)
{
    m_vendorNames = names;
    emit changed();
}

void SupplierFieldModel::setMatchedSupplier(std::optional<Supplier> supplier)
{
    m_matched = std::move(supplier);
    emit changed();
}

QString SupplierFieldModel::name() const
{
    return m_controller ? cleanSupplierName(m_controller->text()) : QString();
}

QString SupplierFieldModel::balanceText() const
{
    // The matched supplier is read without a check, so this branch relies on owes() being true
    // only when there is one.
    if (owes())
        return tr("suppliers.owed") + QLatin1Char(' ') +
               formatTotal(m_matched->outstanding, Translations::currentLocale());
    return tr("suppliers.settled");
}

QString SupplierFieldModel::detailText() const
{
    if (!m_matched)
        return {};
    if (m_matched->phone && !m_matched->phone->isEmpty())
        return *m_matched->phone;
    return purchaseCountText(m_matched->purchaseCount);
}

bool SupplierFieldModel::detailIsPhone() const
{
    // Has to stay the same test as in detailText(), or a purchase count would be presented as a
    // phone number.
    return m_matched && m_matched->phone && !m_matched->phone->isEmpty();
}

void SupplierFieldModel::openPicker(QQuickItem *context)
{
    // A second tap while the picker opens does not stack another.
    if (m_picking)
        return;
    runDetached(runPicker(context), QStringLiteral("SupplierFieldModel.openPicker"));
}

QCoro::Task<void> SupplierFieldModel::runPicker(QPointer<QQuickItem> context)
{
    QPointer<SupplierFieldModel> self(this);
    // Set before the wait, as openPicker() checks it to turn away a second tap.
    m_picking = true;
    const QString current = m_controller ? m_controller->text() : QString();
    // The rows are built once here, from the lists as they are when the picker opens.
    QCoro::Task<std::optional<QString>> shown =
        showSupplierPicker(context.data(), supplierPickerRows(m_suppliers, m_vendorNames), current);
    const std::optional<QString> picked = co_await std::move(shown);
    // The model may have been destroyed while the picker was open, so no member is touched before
    // this check.
    if (!self)
        co_return;
    // Cleared whatever the answer, or the picker could not be opened again after a dismissal.
    self->m_picking = false;
    // No choice leaves the field's text as it was. A choice goes to the controller set now, which
    // may not be the one the picker opened with.
    if (picked && self->m_controller)
        self->m_controller->setText(*picked);
}

void SupplierFieldModel::clear()
{
    if (m_controller)
        m_controller->setText(QString());
}

void SupplierFieldModel::openSupplierPage(QQuickItem *context)
{
    if (!m_matched)
        return;
    // The id is copied into the task, so a different match arriving during the question does not
    // change the page that opens.
    runDetached(runOpenSupplier(context, m_matched->id), QStringLiteral("SupplierFieldModel.openSupplierPage"));
}

QCoro::Task<void> SupplierFieldModel::runOpenSupplier(QPointer<QQuickItem> context, QString supplierId)
{
    QPointer<SupplierFieldModel> self(this);
    QCoro::Task<bool> asked = confirmLeaveDirtyForm(context);
    const bool leave = co_await std::move(asked);
    // The form's input is lost on leaving: only on the user's yes, and only while still shown.
    if (!leave || !self || !context || !context->isVisible())
        co_return;
    // A navigator set on the model goes before the shared one; with neither, nothing opens.
    LocationNavigator *navigator = self->m_navigator ? self->m_navigator : Navigator::shared();
    if (navigator)
        ReturnToNavigation(*navigator).goWithReturn(QStringLiteral("/suppliers/") + supplierId);
}

QVariantList SupplierFieldModel::qmlSuppliers() const
{
    return gadgetList(m_suppliers);
}

void SupplierFieldModel::setQmlSuppliers(const QVariantList &list)
{
    QList<Supplier> suppliers;
    for (const QVariant &entry : list) {
        // Entries of another type are skipped, since converting them would give a blank Supplier
        // and so an empty row.
        if (entry.metaType() == QMetaType::fromType<Supplier>())
            suppliers.append(entry.value<Supplier>());
    }
    setSuppliers(std::move(suppliers));
}

QVariant SupplierFieldModel::qmlMatched() const
{
    return gadgetValue(m_matched);
}

void SupplierFieldModel::setQmlMatched(const QVariant &value)
{
    // Any value that is not a Supplier, such as null or undefined from QML, clears the match.
    if (value.metaType() == QMetaType::fromType<Supplier>())
        setMatchedSupplier(value.value<Supplier>());
    else
        setMatchedSupplier(std::nullopt);
}

} // namespace tillora
