#pragma once

// A small bulk-edit board for the board tests: it lists every product of the store (for the
// search text), and a draft is a new selling price. Its sends can be held or failed.
#include "../../features/promotions/promo_test_util.h"

#include "platform/completer.h"
#include "core/offline/catalog_board.h"

#include <stdexcept>

namespace board_test {

using namespace promo_test;

class ShelfBoard : public CatalogBoard {
public:
    ShelfBoard(CachedProducts cached, TimerFactory &timers)
        : CatalogBoard(std::move(cached), QStringLiteral("ShelfBoard"), nullptr)
    {
        start(timers);
    }

    QHash<QString, double> drafts;
    QList<Product> listed;
    QList<QList<OrderedJson>> sent;
    bool failSend = false;
    // While set, a send waits for it: true lets it through, false fails it.
    std::optional<Completer<bool>> gate;

    bool hasChanges() const override { return !drafts.isEmpty(); }
    void setDraft(const QString &id, double price)
    {
        drafts.insert(id, price);
        notify();
    }

    QCoro::Task<bool> save()
    {
        QList<OrderedJson> entries;
        QHash<QString, OrderedJson> patches;
        for (auto it = drafts.constBegin(); it != drafts.constEnd(); ++it) {
            entries.append(OrderedJson::object({{QStringLiteral("id"), it.key()}, {QStringLiteral("sellingPrice"), *it}}));
            patches.insert(it.key(), OrderedJson::object({{QStringLiteral("sellingPrice"), *it}}));
        }
        const QHash<QString, double> atStart = drafts;
        std::function<QStringList()> clear = [this, atStart] { return dropSentDrafts(drafts, atStart); };
        return saveEntries(std::move(entries), std::move(patches), std::move(clear));
    }

protected:
    CachedProducts::FindOptions findOptions() const override
    {
        CachedProducts::FindOptions options;
        options.search = search();
        return options;
    }
    void takeFetched(QList<Product> products) override { listed = std::move(products); }
    bool isEmpty() const override { return listed.isEmpty(); }
    void searchChanged() override { reload(); }
    QCoro::Task<void> sendBulk(QList<OrderedJson> entries) override { return send(std::move(entries)); }

private:
    QCoro::Task<void> send(QList<OrderedJson> entries)
    {
        sent.append(entries);
        if (gate) {
            const Completer<bool> waiting = *gate;
            const bool through = co_await waiting;
            if (!through)
                throw std::runtime_error("bulk update refused");
        } else if (failSend) {
            throw std::runtime_error("bulk update refused");
        }
    }
};

} // namespace board_test

