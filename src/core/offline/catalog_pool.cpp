#include "catalog_pool.h"

#include "core/db/stored_json.h"
#include "core/offline/stored_product_reader.h"
#include "core/utils/barcode_rules.h"
#include "domain/malformed_response.h"
#include "platform/error_reporter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tillora {

namespace {

// Below this many products one thread decodes faster than several.
constexpr qsizetype kProductsPerThread = 4000;

int partsFor(qsizetype count, int threads)
{
    return int(std::clamp<qsizetype>(count / kProductsPerThread, 1, std::max(1, threads)));
}

// Runs work(part) for parts 0 to parts - 1: part 0 on the calling thread, each other part on a
// thread of its own; returns once every part is done.
void runInParts(int parts, const std::function<void(int)> &work)
{
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part)
        helpers.emplace_back(work, part);
    work(0);
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace

// --- the pool ------------------------------------------------------------------------------------

namespace {

// Appends the text lower-cased as QString::toLower does, without a temporary for plain ASCII.
void appendLowered(QString &out, const QString &text)
{
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i] >= 0x80) {
            out += text.toLower(); // full case mapping: the length may change
            return;
        }
    }
    const qsizetype at = out.size();
    out.resize(at + size); // within the reserved room
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + at;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        to[i] = (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    }
}

// The room a product's part of the search text takes before lowering (which may lengthen it):
// name, SKU and barcode, each ended by a NUL.
qsizetype segmentLength(const Product &p)
{
    return p.name.size() + p.sku.size() + (p.barcode ? p.barcode->size() : 0) + 3;
}

// Appends a product's part of the search text: the lowered name, SKU and barcode, each ended by
// a NUL.
void appendSegment(QString &text, const Product &p)
{
    appendLowered(text, p.name);
    text += QChar(0);
    appendLowered(text, p.sku);
    text += QChar(0);
    if (p.barcode)
        appendLowered(text, *p.barcode);
    text += QChar(0);
}

// A product's place in the name-then-id order, compared as byNameThenId compares (UTF-16
// units), then by position.
struct NameKey {
    static constexpr qsizetype kPacked = 12; // units of the name held in the key itself

    // The name's first twelve units, four to a number, the first in the top bits; 0 past its
    // end. Shop names share their first words often (a brand, "Rice ..."), so four units
    // would leave most comparisons to the names themselves, each a read from far away.
    quint64 prefix[3] = {};
    const char16_t *name = nullptr;
    qsizetype nameSize = 0;
    const QString *id = nullptr;
    qsizetype index = 0;

    static NameKey of(const Product &p, qsizetype index)
    {
        NameKey key;
        key.name = reinterpret_cast<const char16_t *>(p.name.utf16());
        key.nameSize = p.name.size();
        for (qsizetype i = 0; i < kPacked; ++i) {
            quint64 &part = key.prefix[i / 4];
            part = (part << 16) | (i < key.nameSize ? quint64(key.name[i]) : 0);
        }
        key.id = &p.id;
        key.index = index;
        return key;
    }

    // Equal prefixes leave the order to the whole names, unless both names fit in them with the
    // same length (then they are the same): a name that ends early and one that goes on with
    // a NUL unit pack alike.
    friend bool operator<(const NameKey &a, const NameKey &b)
    {
        for (int part = 0; part < 3; ++part) {
            if (a.prefix[part] != b.prefix[part])
                return a.prefix[part] < b.prefix[part];
        }
        const bool packedWhole = a.nameSize == b.nameSize && a.nameSize <= kPacked;
        if (!packedWhole) {
            if (const int byName = std::u16string_view(a.name, size_t(a.nameSize))
                                       .compare(std::u16string_view(b.name, size_t(b.nameSize)));
                byName != 0)
                return byName < 0;
        }
        if (const int byId = std::u16string_view(reinterpret_cast<const char16_t *>(a.id->utf16()), size_t(a.id->size()))
                                 .compare(std::u16string_view(reinterpret_cast<const char16_t *>(b.id->utf16()),
                                                              size_t(b.id->size())));
            byId != 0)
            return byId < 0;
        return a.index < b.index;
    }
};

} // namespace

CatalogPool::CatalogPool(QList<Product> products, int threads) : m_products(std::move(products))
{
    const qsizetype n = m_products.size();
    // The look-ups while the rest is built, each on a thread of its own; the last insert of a key is its
    // first position. (A barcode of digits lowers to a shared copy of itself.)
    std::thread ids([this, n] {
        m_firstById.reserve(n);
        for (qsizetype i = n - 1; i >= 0; --i)
            m_firstById.insert(m_products.at(i).id, i);
    });
    std::thread barcodes([this, n] {
        m_firstByBarcode.reserve(n);
        for (qsizetype i = n - 1; i >= 0; --i) {
            if (const std::optional<QString> &barcode = m_products.at(i).barcode)
                m_firstByBarcode.insert(barcode->toLower(), i);
        }
    });

    // The name-then-id order is sorted on small keys laid out side by side (the first four
    // units of the name packed in one number, then the name and id in place, then the
    // position): most comparisons end at the number without touching a product, and the
    // position as last key makes a plain sort give the stable order.
    std::vector<NameKey> keys(static_cast<size_t>(n));
    const auto bounds = [&](int part, int of) { return std::pair(n * part / of, n * (part + 1) / of); };
    const int parts = partsFor(n, threads);
    NameKey *const places = keys.data();
    // Each part fills and sorts its own range; the sorted ranges are then merged.
    runInParts(parts, [&](int part) {
        const auto [from, to] = bounds(part, parts);
        for (qsizetype i = from; i < to; ++i)
            places[i] = NameKey::of(m_products.at(i), i);
        std::sort(places + from, places + to);
    });
    for (int width = 1; width < parts; width *= 2) {
        for (int left = 0; left + width < parts; left += 2 * width) {
            const qsizetype from = bounds(left, parts).first;
            const qsizetype middle = bounds(left + width, parts).first;
            const qsizetype to = bounds(std::min(parts - 1, left + 2 * width - 1), parts).second;
            std::inplace_merge(places + from, places + middle, places + to);
        }
    }
    m_sorted.resize(n);
    for (qsizetype r = 0; r < n; ++r)
        m_sorted[r] = places[r].index;
    keys = {};

    // Each part writes the lowered texts of its ranks; the parts are then joined.
    std::vector<QString> texts(parts);
    std::vector<QList<qsizetype>> starts(parts);
    runInParts(parts, [&](int part) {
        const auto [from, to] = bounds(part, parts);
        qsizetype length = 0;
        for (qsizetype r = from; r < to; ++r)
            length += segmentLength(m_products.at(m_sorted.at(r)));
        QString &text = texts[part];
        text.reserve(length + 16);
        starts[part].reserve(to - from);
        for (qsizetype r = from; r < to; ++r) {
            starts[part].append(text.size());
            appendSegment(text, m_products.at(m_sorted.at(r)));
        }
    });
    qsizetype total = 0;
    for (const QString &text : texts)
        total += text.size();
    m_searchText.reserve(total);
    m_starts.reserve(n + 1);
    for (int part = 0; part < parts; ++part) {
        const qsizetype base = m_searchText.size();
        for (const qsizetype start : std::as_const(starts[part]))
            m_starts.append(base + start);
        m_searchText += texts[part];
    }
    m_starts.append(m_searchText.size());

    ids.join();
    barcodes.join();
}

// --- edits in place ---------------------------------------------------------------------------------

namespace {

// A product's part of the search text.
QString segmentOf(const Product &p)
{
    QString text;
    text.reserve(segmentLength(p));
    appendSegment(text, p);
    return text;
}

bool sameIndexKeys(const Product &a, const Product &b)
{
    return a.id == b.id && a.name == b.name && a.sku == b.sku && a.barcode == b.barcode;
}

std::optional<QString> barcodeKey(const Product &p)
{
    if (!p.barcode)
        return std::nullopt;
    return p.barcode->toLower();
}

} // namespace

// The order of m_sorted: name, then id, then position (what the stable sort gives).
bool CatalogPool::rankLess(qsizetype a, qsizetype b) const
{
    const Product &pa = m_products.at(a);
    const Product &pb = m_products.at(b);
    if (byNameThenId(pa, pb))
        return true;
    if (byNameThenId(pb, pa))
        return false;
    return a < b;
}

qsizetype CatalogPool::rankOf(qsizetype index) const
{
    const auto at = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), index,
                                     [this](qsizetype a, qsizetype b) { return rankLess(a, b); });
    return at - m_sorted.cbegin();
}

// Takes the product at the index out of the name order and the search text.
void CatalogPool::unindex(qsizetype index)
{
    const qsizetype rank = rankOf(index);
    const qsizetype start = m_starts.at(rank);
    const qsizetype length = m_starts.at(rank + 1) - start;
    m_sorted.remove(rank);
    m_searchText.remove(start, length);
    m_starts.remove(rank);
    qsizetype *starts = m_starts.data();
    for (qsizetype r = rank; r < m_starts.size(); ++r)
        starts[r] -= length;
}

// Puts the product at the index into the name order and the search text.
void CatalogPool::index(qsizetype index)
{
    const auto at = std::upper_bound(m_sorted.cbegin(), m_sorted.cend(), index,
                                     [this](qsizetype a, qsizetype b) { return rankLess(a, b); });
    const qsizetype rank = at - m_sorted.cbegin();
    const QString segment = segmentOf(m_products.at(index));
    const qsizetype start = m_starts.at(rank);
    m_sorted.insert(rank, index);
    m_searchText.insert(start, segment);
    m_starts.insert(rank, start);
    qsizetype *starts = m_starts.data();
    for (qsizetype r = rank + 1; r < m_starts.size(); ++r)
        starts[r] += segment.size();
}

// Sets the first position of the id or lowered barcode again, by looking (rare: only when the
// product that held it changed that key or went).
void CatalogPool::refreshFirst(QHash<QString, qsizetype> &firsts, const QString &key, bool byBarcode)
{
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const Product &p = m_products.at(i);
        if (byBarcode ? barcodeKey(p) == key : p.id == key) {
            firsts.insert(key, i);
            return;
        }
    }
    firsts.remove(key);
}

void CatalogPool::replace(qsizetype index, Product product)
{
    if (sameIndexKeys(m_products.at(index), product)) {
        m_products[index] = std::move(product); // a stock or price change: nothing moves
        return;
    }
    const std::optional<QString> oldBarcode = barcodeKey(m_products.at(index));
    unindex(index);
    m_products[index] = std::move(product);
    this->index(index);
    const std::optional<QString> newBarcode = barcodeKey(m_products.at(index));
    if (oldBarcode != newBarcode) {
        if (oldBarcode && m_firstByBarcode.value(*oldBarcode, -1) == index)
            refreshFirst(m_firstByBarcode, *oldBarcode, true);
        if (newBarcode && m_firstByBarcode.value(*newBarcode, m_products.size()) > index)
            m_firstByBarcode.insert(*newBarcode, index);
    }
}

void CatalogPool::append(Product product)
{
    const qsizetype index = m_products.size();
    m_products.append(std::move(product));
    const Product &added = m_products.at(index);
    if (!m_firstById.contains(added.id))
        m_firstById.insert(added.id, index);
    if (const std::optional<QString> barcode = barcodeKey(added); barcode && !m_firstByBarcode.contains(*barcode))
        m_firstByBarcode.insert(*barcode, index);
    this->index(index);
}

void CatalogPool::removeAt(qsizetype index)
{
    unindex(index);
    const Product removed = m_products.takeAt(index);
    qsizetype *sorted = m_sorted.data();
    for (qsizetype r = 0; r < m_sorted.size(); ++r) {
        if (sorted[r] > index)
            --sorted[r];
    }
    for (QHash<QString, qsizetype> *firsts : {&m_firstById, &m_firstByBarcode}) {
        for (auto it = firsts->begin(); it != firsts->end(); ++it) {
            if (*it > index)
                --*it;
        }
    }
    if (m_firstById.value(removed.id, -1) == index)
        refreshFirst(m_firstById, removed.id, false);
    if (const std::optional<QString> barcode = barcodeKey(removed);
        barcode && m_firstByBarcode.value(*barcode, -1) == index)
        refreshFirst(m_firstByBarcode, *barcode, true);
}

namespace {

// Whether a list over the pool keeps its order, filter and search results when a replaces b
// where it stands.
bool sameListKeys(const Product &a, const Product &b)
{
    return sameIndexKeys(a, b) && a.isLooseGood == b.isLooseGood && a.createdAt == b.createdAt &&
           a.updatedAt == b.updatedAt;
}

// Changes kept for readers that catch up; one that falls further behind reads everything again.
constexpr qsizetype kMaxTouched = 4096;

} // namespace

void CatalogPool::logChange(qsizetype index)
{
    if (m_touched.size() >= kMaxTouched) {
        const qsizetype dropped = kMaxTouched / 2;
        m_logFrom = m_touched.at(dropped - 1).revision;
        // Whole revisions only: what is left must hold every change of each revision it names.
        qsizetype cut = dropped;
        while (cut < m_touched.size() && m_touched.at(cut).revision == m_logFrom)
            ++cut;
        m_touched.remove(0, cut);
    }
    m_touched.append(Touch{m_revision, index});
}

void CatalogPool::apply(const QList<CatalogChange> &changes)
{
    bool changed = false; // the revision moves once per call
    for (const CatalogChange &change : changes) {
        const qsizetype at = indexOf(change.id);
        if (change.product) {
            if (at >= 0) {
                const Product &now = m_products.at(at);
                if (now == *change.product)
                    continue; // a report of what the pool already holds
                if (!std::exchange(changed, true))
                    ++m_revision;
                logChange(sameListKeys(now, *change.product) ? at : -1);
                replace(at, *change.product);
            } else {
                if (!std::exchange(changed, true))
                    ++m_revision;
                logChange(-1);
                append(*change.product);
            }
        } else if (at >= 0) {
            if (!std::exchange(changed, true))
                ++m_revision;
            logChange(-1);
            removeAt(at);
        }
    }
}

std::optional<QList<qsizetype>> CatalogPool::changedInPlaceSince(quint64 since) const
{
    QList<qsizetype> places;
    if (since == m_revision)
        return places;
    if (since > m_revision || since < m_logFrom)
        return std::nullopt;
    // The log is in revision order: the changes after `since` are its end.
    qsizetype from = m_touched.size();
    while (from > 0 && m_touched.at(from - 1).revision > since)
        --from;
    for (qsizetype k = from; k < m_touched.size(); ++k) {
        const qsizetype index = m_touched.at(k).index;
        if (index < 0)
            return std::nullopt;
        places.append(index);
    }
    return places;
}

namespace {

// Calls hit(rank) once for each product, in name order, whose part of the search text holds the
// query (lower-cased, without a NUL): one scan of the text, skipping to the next product's part
// after each find.
template <typename Hit>
void forEachPartHolding(const QString &searchText, const QList<qsizetype> &starts, const QString &query, Hit hit)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = searchText.indexOf(query, from);
        if (at < 0)
            return;
        const qsizetype rank = std::upper_bound(starts.cbegin(), starts.cend(), at) - starts.cbegin() - 1;
        hit(rank);
        from = starts.at(rank + 1);
    }
}

} // namespace

// The plain query filters, counts, then stable-sorts the survivors by name and id; visiting the
// products in that order once gives the same page without sorting at every call. A search
// visits only the products whose part of the search text holds the query.
CatalogPage CatalogPool::query(int limit, const QString &search, const CatalogFilter &filter) const
{
    if (limit < 1)
        throw std::invalid_argument("a catalogue page holds at least one product");
    const QString q = search.trimmed().toLower();
    if (q.contains(QChar(0)))
        return queryCatalog(m_products, limit, search, filter); // it would match across fields here

    CatalogPage page;
    QList<qsizetype> kept;
    const auto visit = [&](qsizetype rank) {
        const qsizetype i = m_sorted.at(rank);
        const Product &p = m_products.at(i);
        if (filter.isLooseGood && *filter.isLooseGood != p.isLooseGood)
            return;
        if (filter.hasPromo && *filter.hasPromo != p.promoPrice.has_value())
            return;
        ++page.meta.totalCount;
        const double threshold = double(p.lowStockThreshold);
        page.meta.count(p.stock, threshold);
        if (matchesStockStatus(filter.stockStatus, p.stock, threshold))
            kept.append(i);
    };
    if (q.isEmpty()) {
        for (qsizetype rank = 0; rank < m_sorted.size(); ++rank)
            visit(rank);
    } else {
        forEachPartHolding(m_searchText, m_starts, q, visit);
    }

    page.total = int(kept.size());
    page.totalPages = int(std::max<qsizetype>(1, (kept.size() + limit - 1) / limit));
    const int number = std::clamp(filter.page, 1, page.totalPages);
    const qsizetype first = qsizetype(limit) * (number - 1);
    const qsizetype end = std::min(kept.size(), first + limit);
    for (qsizetype k = first; k < end; ++k)
        page.products.append(m_products.at(kept.at(k)));
    return page;
}

QList<qsizetype> CatalogPool::matches(const QString &search) const
{
    const QString q = search.trimmed().toLower();
    QList<qsizetype> found;
    if (q.isEmpty() || q.contains(QChar(0))) {
        for (qsizetype i = 0; i < m_products.size(); ++i) {
            if (q.isEmpty() || matchesSearch(m_products.at(i), q))
                found.append(i);
        }
        return found;
    }
    forEachPartHolding(m_searchText, m_starts, q, [&](qsizetype rank) { found.append(m_sorted.at(rank)); });
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

// The first place at or after `from` where the text holds the query (at least two characters
// long): a vectorised scan for its first character, each find checked in full. For the short
// queries typed at the counter this is several times quicker than the general substring search,
// which steps through the text a character or a few at a time.
qsizetype searchTextFind(const QString &text, const QString &query, qsizetype from)
{
    const QStringView view(text);
    const qsizetype size = text.size();
    const qsizetype length = query.size();
    const QChar *const data = text.constData();
    const QChar first = query.front();
    for (;;) {
        const qsizetype at = view.indexOf(first, from);
        if (at < 0 || at + length > size)
            return -1;
        if (std::equal(query.constData() + 1, query.constData() + length, data + at + 1))
            return at;
        from = at + 1;
    }
}

// A query of ASCII characters none of them a letter: lower-casing a text never makes one of
// these out of anything but itself, so where the lowered barcode holds it the barcode as stored
// holds it too.
bool withoutCasedLetters(const QString &query)
{
    return std::all_of(query.cbegin(), query.cend(), [](QChar c) {
        return c.unicode() < 0x80 && !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'));
    });
}

} // namespace

QList<qsizetype> CatalogPool::matchesAsTyped(const QString &lowered) const
{
    const QString &q = lowered;
    QList<qsizetype> found;
    const auto matchesOne = [&q](const Product &p) {
        return p.name.toLower().contains(q) || p.sku.toLower().contains(q) || (p.barcode && p.barcode->contains(q));
    };
    if (q.isEmpty() || q.contains(QChar(0))) {
        // A NUL would match across the search text's fields: product by product.
        found.reserve(q.isEmpty() ? m_products.size() : 0);
        for (qsizetype i = 0; i < m_products.size(); ++i) {
            if (q.isEmpty() || matchesOne(m_products.at(i)))
                found.append(i);
        }
        return found;
    }
    // The search text runs in name order; the answer in catalogue order. Each hit sets its
    // product's bit, and the bits read out in order: no sort, whatever the number of hits.
    const qsizetype n = m_products.size();
    std::vector<quint64> hits(size_t(n / 64 + 1), 0);
    qsizetype hitCount = 0;
    const QChar *const text = m_searchText.constData();
    const qsizetype *const starts = m_starts.constData();
    const qsizetype ranks = m_starts.size() - 1;
    const bool barcodeAsStored = withoutCasedLetters(q);
    qsizetype from = 0;
    qsizetype next = 0; // the rank whose part begins at `from`
    for (;;) {
        const qsizetype at = q.size() > 1 ? searchTextFind(m_searchText, q, from) : m_searchText.indexOf(q, from);
        if (at < 0)
            break;
        // Hits come in rank order, most often in the next product's part or just after it.
        qsizetype rank = next;
        if (rank + 1 <= ranks && starts[rank + 1] <= at) {
            rank = rank + 2 <= ranks && starts[rank + 2] > at
                       ? rank + 1
                       : std::upper_bound(starts + rank + 1, starts + ranks + 1, at) - starts - 1;
        }
        const qsizetype index = m_sorted.at(rank);
        // The first hit in the product's part decides: in the name or SKU it is a match; in
        // the lowered barcode only when the barcode as stored holds the text too. (A name or
        // SKU that holds a NUL itself blurs where its field ends: that product is checked
        // whole.)
        int separators = 0;
        for (qsizetype k = starts[rank]; k < at && separators < 2; ++k)
            separators += text[k].isNull() ? 1 : 0;
        const Product &p = m_products.at(index);
        if (separators < 2 || barcodeAsStored || (p.barcode && p.barcode->contains(q)) ||
            ((p.name.contains(QChar(0)) || p.sku.contains(QChar(0))) && matchesOne(p))) {
            hits[size_t(index / 64)] |= quint64(1) << (index % 64);
            ++hitCount;
        }
        next = rank + 1;
        from = starts[next]; // each product once
    }
    found.reserve(hitCount);
    for (size_t word = 0; word < hits.size() && found.size() < hitCount; ++word) {
        for (quint64 bits = hits[word]; bits != 0; bits &= bits - 1)
            found.append(qsizetype(word * 64) + std::countr_zero(bits));
    }
    return found;
}

std::optional<Product> CatalogPool::byBarcode(const QString &code) const
{
    if (const Product *found = atBarcode(code))
        return *found;
    return std::nullopt;
}

const Product *CatalogPool::atBarcode(const QString &code) const
{
    const QString c = code.trimmed().toLower();
    if (c.isEmpty())
        return nullptr;
    auto found = m_firstByBarcode.constFind(c);
    if (found == m_firstByBarcode.constEnd()) {
        const std::optional<QString> stored = storedFormOfScan(c);
        if (stored)
            found = m_firstByBarcode.constFind(*stored);
        if (found == m_firstByBarcode.constEnd())
            return nullptr;
    }
    return &m_products.at(*found);
}

std::optional<Product> CatalogPool::byId(const QString &id) const
{
    const auto found = m_firstById.constFind(id);
    if (found == m_firstById.constEnd())
        return std::nullopt;
    return m_products.at(*found);
}

// --- decoding --------------------------------------------------------------------------------------

namespace {

struct Slice {
    int skipped = 0;
    qsizetype firstSkipped = -1;
    QString firstProblem;
    bool undecodable = false; // an element that is not JSON: the whole text is not
};

// One element the general way: Product::fromJson, which decides what is readable. The text
// must be valid JSON (checked by the caller).
std::optional<Product> decodeGenerally(QByteArrayView text, bool isObject, QString &problem)
{
    try {
        if (!isObject)
            throw MalformedResponseException(QStringLiteral("the element is not an object"));
        // The element's bytes stay where they are: the whole text outlives the decode.
        const QByteArray bytes = QByteArray::fromRawData(text.data(), text.size());
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw MalformedResponseException(QStringLiteral("the element does not read as an object"));
        return Product::fromJson(document.object());
    } catch (const MalformedResponseException &e) {
        problem = e.message();
    } catch (const std::exception &e) {
        problem = QString::fromUtf8(e.what());
    } catch (...) {
        problem = QStringLiteral("unknown failure");
    }
    return std::nullopt;
}

// Decodes elements [from, to) into the same positions of products; a skipped one is flagged.
// Plain product objects are read in one pass; anything else the general way, which decides.
void decodeSlice(const QList<StoredElement> &elements, qsizetype from, qsizetype to, Product *products,
                 std::vector<char> &read, Slice &out)
{
    StoredProductReader reader;
    for (qsizetype i = from; i < to; ++i) {
        const StoredElement &element = elements.at(i);
        if (element.isObject) {
            if (std::optional<Product> product = reader.read(element.text)) {
                products[i] = std::move(*product);
                read[size_t(i)] = 1;
                continue;
            }
        }
        if (!StoredJson::parse(element.text)) {
            out.undecodable = true;
            return;
        }
        QString problem;
        if (std::optional<Product> product = decodeGenerally(element.text, element.isObject, problem)) {
            products[i] = std::move(*product);
            read[size_t(i)] = 1;
            continue;
        }
        if (out.skipped++ == 0) {
            out.firstSkipped = i;
            out.firstProblem = problem;
        }
    }
}

} // namespace

// --- decoding rows as they are read --------------------------------------------------------------

namespace {

// Rows per batch: enough that handing one over costs nothing beside decoding it, few enough
// that the last batch, decoded after the read ends, is quick.
constexpr qsizetype kRowsPerBatch = 1024;

// One stored product text as a full read decodes it, with the thread's reader.
std::optional<Product> decodeRow(StoredProductReader &reader, QByteArrayView text, QString &problem)
{
    if (std::optional<Product> product = reader.read(text))
        return product;
    const std::optional<OrderedJson> value = StoredJson::parse(text);
    if (!value) {
        problem = QStringLiteral("the element is not JSON");
        return std::nullopt;
    }
    return decodeGenerally(text, value->kind() == OrderedJson::Kind::Object, problem);
}

} // namespace

struct ProductStreamDecoder::Batch {
    qsizetype first = 0; // the number of rows added before this batch
    QByteArray bytes;    // the texts, one after the other
    QList<qsizetype> ends;
    // Where the products go: their own places in the expected list (each row at its number),
    // or, without one, a list of the batch's own.
    Product *places = nullptr;
    QList<Product> products;
    QList<qsizetype> holes; // in places: the rows skipped
    Slice problems;

    void decode(StoredProductReader &reader)
    {
        if (!places)
            products.reserve(ends.size());
        qsizetype start = 0;
        for (qsizetype i = 0; i < ends.size(); ++i) {
            const QByteArrayView text(bytes.constData() + start, ends.at(i) - start);
            start = ends.at(i);
            QString problem;
            if (std::optional<Product> product = decodeRow(reader, text, problem)) {
                if (places)
                    places[first + i] = std::move(*product);
                else
                    products.append(std::move(*product));
                continue;
            }
            if (places)
                holes.append(first + i);
            if (problems.skipped++ == 0) {
                problems.firstSkipped = first + i;
                problems.firstProblem = problem;
            }
        }
        bytes = {}; // the texts are no longer needed: the memory goes back while others decode
    }
};

// What the helpers share with the reading thread.
struct ProductStreamDecoder::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::unique_ptr<Batch>> batches; // every batch, in the order added
    size_t next = 0;                             // the first batch nobody took yet
    bool closed = false;
    std::vector<std::thread> helpers;
    // The list of the expected rows, made on a thread of its own while the first rows are
    // read; batches that fall within it wait for it (none when no count was expected).
    QList<Product> expected;
    qsizetype expectedRows = -1;
    bool expectedReady = false;
    std::thread allocating;

    // Takes batches and decodes them until none is left and no more will come (or, with
    // waitForMore false, until none is left now).
    void work(bool waitForMore)
    {
        StoredProductReader reader; // keeps views into the batches' texts while it decodes them
        std::unique_lock lock(mutex);
        for (;;) {
            if (next < batches.size()) {
                Batch *batch = batches[next++].get();
                if (expectedRows >= 0 && batch->first + batch->ends.size() <= expectedRows) {
                    wake.wait(lock, [this] { return expectedReady; });
                    batch->places = expected.data(); // detached once, before any helper writes
                }
                lock.unlock();
                batch->decode(reader);
                reader = StoredProductReader(); // its views point into texts now gone
                lock.lock();
                continue;
            }
            if (closed || !waitForMore)
                return;
            wake.wait(lock);
        }
    }

    void close()
    {
        {
            const std::lock_guard lock(mutex);
            closed = true;
        }
        wake.notify_all();
        for (std::thread &helper : helpers)
            helper.join();
        helpers.clear();
        if (allocating.joinable())
            allocating.join();
    }
};

ProductStreamDecoder::ProductStreamDecoder(int threads)
    : m_shared(std::make_shared<Shared>()), m_filling(std::make_unique<Batch>())
{
    for (int i = 1; i < threads; ++i)
        m_shared->helpers.emplace_back([shared = m_shared.get()] { shared->work(true); });
}

ProductStreamDecoder::~ProductStreamDecoder()
{
    m_shared->close();
}

void ProductStreamDecoder::expect(qsizetype rows)
{
    if (rows <= 0 || m_added > 0 || m_shared->expectedRows >= 0)
        return;
    m_shared->expectedRows = rows;
    m_shared->allocating = std::thread([shared = m_shared.get(), rows] {
        QList<Product> list(rows);
        (void)list.data(); // detached here, not by the first helper
        {
            const std::lock_guard lock(shared->mutex);
            shared->expected = std::move(list);
            shared->expectedReady = true;
        }
        shared->wake.notify_all();
    });
}

void ProductStreamDecoder::add(QByteArrayView text)
{
    if (m_filling->ends.isEmpty()) {
        m_filling->bytes.reserve(text.size() * kRowsPerBatch * 5 / 4);
        m_filling->ends.reserve(kRowsPerBatch);
    }
    m_filling->bytes.append(text.data(), text.size());
    m_filling->ends.append(m_filling->bytes.size());
    ++m_added;
    if (m_filling->ends.size() >= kRowsPerBatch)
        submit();
}

void ProductStreamDecoder::submit()
{
    const qsizetype rows = m_filling->ends.size();
    auto next = std::make_unique<Batch>();
    next->first = m_filling->first + rows;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->batches.push_back(std::move(m_filling));
    }
    m_shared->wake.notify_all(); // one helper may be waiting for the expected list, not for work
    m_filling = std::move(next);
}

DecodedProducts ProductStreamDecoder::finish()
{
    if (!m_filling->ends.isEmpty())
        submit();
    m_shared->work(false); // this thread helps with what is left
    m_shared->close();

    DecodedProducts result;
    // The batches that went to the expected list come first, then the others, in order.
    QList<qsizetype> holes;
    qsizetype placed = 0;
    qsizetype own = 0;
    for (const std::unique_ptr<Batch> &batch : m_shared->batches) {
        if (batch->problems.skipped > 0 && result.skipped == 0)
            result.firstProblem =
                QStringLiteral("element %1: %2").arg(batch->problems.firstSkipped).arg(batch->problems.firstProblem);
        result.skipped += batch->problems.skipped;
        if (batch->places) {
            placed = batch->first + batch->ends.size(); // they are the first batches
            holes += batch->holes;
        } else {
            own += batch->products.size();
        }
    }
    if (placed > 0) {
        result.products = std::move(m_shared->expected);
        result.products.resize(placed); // fewer rows than expected
        if (!holes.isEmpty()) {
            qsizetype kept = 0;
            qsizetype hole = 0;
            for (qsizetype i = 0; i < placed; ++i) {
                if (hole < holes.size() && holes.at(hole) == i) {
                    ++hole;
                    continue;
                }
                if (kept != i)
                    result.products[kept] = std::move(result.products[i]);
                ++kept;
            }
            result.products.resize(kept);
        }
    }
    result.products.reserve(result.products.size() + own);
    for (const std::unique_ptr<Batch> &batch : m_shared->batches) {
        if (!batch->places) {
            for (Product &product : batch->products)
                result.products.append(std::move(product));
        }
    }
    m_shared->batches.clear();
    m_shared->expected = {};
    return result;
}

DecodedProducts decodeProductList(QByteArrayView payloadJson, int threads)
{
    DecodedProducts result;
    // Finds each element's bytes; each element is then checked as it is read.
    const std::optional<QList<StoredElement>> elements = splitStoredArray(payloadJson);
    if (!elements) {
        result.undecodable = true;
        return result;
    }
    const qsizetype n = elements->size();
    const int parts = partsFor(n, threads);
    QList<Product> products(n);
    Product *const places = products.data(); // detached once, before the threads share it
    std::vector<char> read(size_t(n), 0);
    std::vector<Slice> slices(parts);
    const auto bounds = [&](int part) { return std::pair(n * part / parts, n * (part + 1) / parts); };
    runInParts(parts, [&](int part) {
        const auto [from, to] = bounds(part);
        decodeSlice(*elements, from, to, places, read, slices[part]);
    });

    for (const Slice &slice : slices) {
        if (slice.undecodable) {
            result.undecodable = true;
            return result;
        }
    }
    for (const Slice &slice : slices) {
        if (slice.skipped > 0 && result.skipped == 0)
            result.firstProblem = QStringLiteral("element %1: %2").arg(slice.firstSkipped).arg(slice.firstProblem);
        result.skipped += slice.skipped;
    }
    if (result.skipped > 0) {
        qsizetype kept = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (read[size_t(i)])
                products[kept++] = std::move(products[i]);
        }
        products.resize(kept);
    }
    result.products = std::move(products);
    return result;
}

void DecodedProducts::report() const
{
    const QString context = QStringLiteral("CachedProducts.decodeProducts");
    if (undecodable)
        ErrorReporter::report(QStringLiteral("the cached catalogue is not a JSON list"), context);
    else if (skipped > 0)
        ErrorReporter::report(QStringLiteral("%1 cached product(s) could not be read and were skipped; first: %2")
                                  .arg(skipped)
                                  .arg(firstProblem),
                              context);
}

std::optional<Product> decodeStoredProduct(QByteArrayView text, QString *problem)
{
    StoredProductReader reader;
    if (std::optional<Product> product = reader.read(text))
        return product;
    QString why;
    std::optional<Product> product;
    if (const std::optional<OrderedJson> value = StoredJson::parse(text))
        product = decodeGenerally(text, value->kind() == OrderedJson::Kind::Object, why);
    else
        why = QStringLiteral("the element is not JSON");
    if (!product && problem)
        *problem = why;
    return product;
}

QList<Product> decodeProducts(const QString &payloadJson)
{
    const QByteArray text = payloadJson.toUtf8();
    DecodedProducts decoded = decodeProductList(text);
    decoded.report();
    return std::move(decoded.products);
}

} // namespace tillora
