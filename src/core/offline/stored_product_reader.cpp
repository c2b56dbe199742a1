/*
 * Reads one stored product object from its JSON bytes into a Product, and cuts a stored array into
 * the elements to be read that way. read() walks the object's members once with a Parser, looks
 * each key up in a table, fills the matching Product field and records it in a bit mask. The first
 * thing outside the accepted form ends the read with nothing, so a half-filled Product does not
 * get out. Strings are scanned as views into the input before they are decoded, and texts that
 * repeat go through the reader's table of shared copies. splitStoredArray() is a separate, looser
 * pass that finds only where elements begin and end.
 */
#include "stored_product_reader.h"

#include "core/db/json_scanner.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>
#include <cstring>

namespace tillora {

namespace {

// Bounds the recursion of Parser::skip() and the bracket count in splitStoredArray(). Text nested
// deeper is declined, not followed.
constexpr int kMaxDepth = 256;
// Repeated texts kept per reader; beyond this the store has too many to be worth it.
constexpr qsizetype kMaxRepeated = 512;

// The position of a value here is its bit number in the masks of read(), so there must be no more
// than 32 of them. Id is 0 and Other is 22.
enum class Field {
    Id,
    StoreId,
    Name,
    Sku,
    Barcode,
    Category,
    Brand,
    CostPrice,
    SellingPrice,
    PromoPrice,
    PromoStartsAt,
    PromoEndsAt,
    Stock,
    LowStockThreshold,
    Unit,
    IsActive,
    CreatedAt,
    UpdatedAt,
    IsCustomBarcode,
    IsLooseGood,
    TaxRate,
    ImageUrl,
    Other,
};

struct Key {
    QByteArrayView name;
    Field field;
};

// A key missing from this table is treated as Other: its value is checked and dropped. A new
// product field therefore needs a value in Field, a row here and a case in read(), and a place in
// kRequired if the object is useless without it.
constexpr Key kKeys[] = {
    {"id", Field::Id},
    {"storeId", Field::StoreId},
    {"name", Field::Name},
    {"sku", Field::Sku},
    {"barcode", Field::Barcode},
    {"category", Field::Category},
    {"brand", Field::Brand},
    {"costPrice", Field::CostPrice},
    {"sellingPrice", Field::SellingPrice},
    {"promoPrice", Field::PromoPrice},
    {"promoStartsAt", Field::PromoStartsAt},
    {"promoEndsAt", Field::PromoEndsAt},
    {"stock", Field::Stock},
    {"lowStockThreshold", Field::LowStockThreshold},
    {"unit", Field::Unit},
    {"isActive", Field::IsActive},
    {"createdAt", Field::CreatedAt},
    {"updatedAt", Field::UpdatedAt},
    {"isCustomBarcode", Field::IsCustomBarcode},
    {"isLooseGood", Field::IsLooseGood},
    {"taxRate", Field::TaxRate},
    {"imageUrl", Field::ImageUrl},
};

// The keys without which Product::fromJson fails (the others have a fallback or may be null).
constexpr quint32 bit(Field f)
{
    // Unit, for example, is value 14 and gives 0x4000.
    return quint32(1) << int(f);
}
// Stock and LowStockThreshold are not in the mask: an object without them is still read, and the
// fields keep what a new Product starts with.
constexpr quint32 kRequired = bit(Field::Id) | bit(Field::StoreId) | bit(Field::Name) | bit(Field::Sku) |
                              bit(Field::CostPrice) | bit(Field::SellingPrice) | bit(Field::Unit) |
                              bit(Field::IsActive) | bit(Field::CreatedAt) | bit(Field::UpdatedAt) |
                              bit(Field::IsCustomBarcode) | bit(Field::IsLooseGood);

Field fieldOf(QByteArrayView key)
{
    // Compares the exact bytes, so upper and lower case differ: "ID" is Other, not Id.
    for (const Key &known : kKeys) {
        if (known.name == key)
            return known.field;
    }
    return Field::Other;
}

bool isDigit(char c)
{
    // A plain range test, so the result does not depend on the locale, and bytes of 0x80 and above
    // are simply not digits.
    return c >= '0' && c <= '9';
}

// A JSON string as scanned: the bytes between the quotes.
struct RawString {
    // A view into the scanned text, not a copy; it is valid only as long as that text is.
    QByteArrayView bytes;
    bool escaped = false;
    bool ascii = true;
};

// Decodes the escapes and checks the UTF-8 of a string; nothing for anything the general
// reader should judge (a lone surrogate, bytes that are not UTF-8, a noncharacter).
std::optional<QString> decode(const RawString &raw)
{
    // Without escapes or high bytes each byte is one character, so no UTF-8 or noncharacter check
    // is needed.
    if (!raw.escaped && raw.ascii)
        return QString::fromLatin1(raw.bytes.data(), raw.bytes.size());
    QString out;
    // UTF-16 never needs more units than the text has bytes (a four-byte character takes two
    // units, an escape such as \n one), so this one allocation is enough.
    out.reserve(raw.bytes.size());
    const char *p = raw.bytes.data();
    const char *const end = p + raw.bytes.size();
    const auto appendUtf8 = [&out](const char *from, const char *to) {
        const QByteArrayView part(from, to - from);
        // Checked before converting, because fromUtf8() would put replacement characters in place
        // of bad bytes instead of failing.
        if (!part.isValidUtf8())
            return false;
        out += QString::fromUtf8(part);
        return true;
    };
    const auto hex4 = [&p, end](char16_t &unit) { return readHex4(p, end, unit); };
    // Start of the run of plain bytes not copied yet. For a\nb the "a" is copied on reaching the
    // backslash, then the line feed is added, and the run restarts at "b", which the call after
    // the loop copies.
    const char *segment = p;
    while (p < end) {
        // Testing single bytes is enough: no byte of a multi-byte UTF-8 character equals a
        // backslash.
        if (*p != '\\') {
            ++p;
            continue;
        }
        if (!appendUtf8(segment, p))
            return std::nullopt;
        ++p; // the scan made sure an escape is complete enough to step over
        const char e = *p++;
        switch (e) {
        case '"': out += QLatin1Char('"'); break;
        case '\\': out += QLatin1Char('\\'); break;
        case '/': out += QLatin1Char('/'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            char16_t unit = 0;
            if (!hex4(unit))
                return std::nullopt;
            // A pair starts with its high half, so a low half met here stands alone.
            if (QChar::isLowSurrogate(unit))
                return std::nullopt;
            if (QChar::isHighSurrogate(unit)) {
                char16_t low = 0;
                if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
                    return std::nullopt;
                p += 2;
                if (!hex4(low) || !QChar::isLowSurrogate(low))
                    return std::nullopt;
                out += QChar(unit);
                out += QChar(low);
            } else {
                out += QChar(unit);
            }
            break;
        }
        // The scan steps over any byte after a backslash, so an unknown escape such as \x is first
        // caught here.
        default: return std::nullopt;
        }
        segment = p;
    }
    if (!appendUtf8(segment, end))
        return std::nullopt;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char32_t code = QChar::isHighSurrogate(out.at(i).unicode()) && i + 1 < out.size()
                                  ? QChar::surrogateToUcs4(out.at(i), out.at(i + 1))
                                  : out.at(i).unicode();
        if (QChar::isNonCharacter(code))
            return std::nullopt;
    }
    return out;
}

// Adds the readers for whole JSON values to the scanner. Each returns false on the first thing it
// does not accept and may leave the position in the middle of it, so after a false the caller has
// to give up on the object and cannot try another reader.
class Parser : public JsonScanner {
public:
    using JsonScanner::JsonScanner;

    // Finds the closing quote and notes what decode() must deal with; whether the escapes and the
    // UTF-8 are right is not decided here.
    bool string(RawString &out)
    {
        if (!consume('"'))
            return false;
        const char *start = m_p;
        out.escaped = false;
        out.ascii = true;
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out.bytes = QByteArrayView(start, m_p - start);
                ++m_p;
                return true;
            }
            // JSON allows control characters in a string only as escapes.
            if (c < 0x20)
                return false;
            if (c >= 0x80)
                out.ascii = false;
            // Backslash and next byte are passed together, so \" does not end the string. That
            // next byte misses the ASCII test, but with escaped set decode() does not take its
            // short path and checks it there.
            if (c == '\\') {
                out.escaped = true;
                if (m_end - m_p < 2)
                    return false;
                ++m_p;
            }
            ++m_p;
        }
        return false;
    }

    bool literal(const char *word)
    {
        ws();
        const qsizetype length = qsizetype(std::strlen(word));
        // What follows the word is not looked at: in "truex" the word matches, and the caller then
        // fails on the x where it wants a comma or a bracket.
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
            return false;
        m_p += length;
        return true;
    }

    // A JSON number as it would be held: an integer when written without fraction or exponent
    // and within 64 bits, otherwise a double. Nothing for bad syntax or an out-of-range double.
    struct Number {
        bool integral = true;
        qint64 whole = 0;
        double value = 0;
    };
    bool number(Number &out)
    {
        const char *start = numberText(out.integral);
        if (!start)
            return false;
        if (out.integral) {
            // 9223372036854775807 is the largest value that passes; one more is reported as out of
            // range.
            const auto [end, error] = std::from_chars(start, m_p, out.whole);
            if (error == std::errc() && end == m_p) {
                // Both forms are filled, so a caller that wants a double need not care how the
                // number was written. Above 2^53 the double is rounded: 9007199254740993 becomes
                // 9007199254740992.
                out.value = double(out.whole);
                return true;
            }
            return false; // beyond 64 bits: left to the general reader
        }
        const auto [end, error] = std::from_chars(start, m_p, out.value);
        // The conversion must use up the whole number text and stay in range: 1e999 is declined,
        // not turned into infinity.
        return error == std::errc() && end == m_p;
    }

    // Checks and steps over any value. Strings must be what the general reader accepts too.
    bool skip(int depth)
    {
        // read() starts the value of an unknown key at depth 1, so a value at depth 257 is the
        // first to be declined.
        if (depth > kMaxDepth)
            return false;
        switch (peek()) {
        case '{': {
            ++m_p;
            if (consume('}'))
                return true;
            for (;;) {
                RawString key;
                // The key is decoded only to check it; the result is dropped. After a comma the
                // loop comes back here and needs another key, so a trailing comma is declined.
                if (!string(key) || !decode(key) || !consume(':') || !skip(depth + 1))
                    return false;
                if (consume(','))
                    continue;
                return consume('}');
            }
        }
        case '[': {
            ++m_p;
            if (consume(']'))
                return true;
            for (;;) {
                if (!skip(depth + 1))
                    return false;
                if (consume(','))
                    continue;
                return consume(']');
            }
        }
        case '"': {
            RawString text;
            return string(text) && decode(text);
        }
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: {
            Number n;
            // Whatever starts with none of the characters above must be a number. An integer
            // beyond 64 bits fails here too, so even under an unknown key it makes read() decline
            // the object.
            return number(n);
        }
        }
    }
};

// Reads exactly count digits, or gives -1 if one of them is something else, a sign or a space
// included. The caller makes sure that many bytes are there.
int digits(const char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (!isDigit(p[i]))
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SS.mmmZ" or "YYYY-MM-DDTHH:MM:SS.mmmuuuZ", years 1 to 9999; the instant
// the general reader gives for it.
std::optional<DateTime> plainTime(QByteArrayView text)
{
    const qsizetype size = text.size();
    // Must come first: the fixed positions used below exist only because the length is known.
    if (size != 24 && size != 27)
        return std::nullopt;
    const char *t = text.data();
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != '.' ||
        t[size - 1] != 'Z')
        return std::nullopt;
    const int year = digits(t, 4);
    const int month = digits(t + 5, 2);
    const int day = digits(t + 8, 2);
    const int hour = digits(t + 11, 2);
    const int minute = digits(t + 14, 2);
    const int second = digits(t + 17, 2);
    const int millis = digits(t + 20, 3);
    // A QDateTime holds milliseconds, so the last three digits travel separately: ".123456Z" gives
    // 123 millis and 456 micros.
    const int micros = size == 27 ? digits(t + 23, 3) : 0;
    // Day and month are tested here only for the -1 of digits(); QDate below refuses month 13 or
    // 30 February. The time is tested in full, so second 60 is declined.
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millis < 0 || micros < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    // Built as UTC directly: the same instant as through a UTC zone, without making one.
    return DateTime(QDateTime(date, QTime(hour, minute, second, millis), Qt::UTC), micros);
}

} // namespace

// Gives back the copy stored for the same raw bytes, so that products with the same text share one
// string buffer. The first text seen becomes that copy.
QString StoredProductReader::shared(QByteArrayView raw, QString decoded)
{
    const auto found = m_repeated.constFind(raw);
    if (found != m_repeated.constEnd())
        return *found;
    // The key is the view itself, which is why the input must outlive the reader. Once the table
    // is full, stored texts are still found, and new ones are returned unshared.
    if (m_repeated.size() < kMaxRepeated)
        m_repeated.insert(raw, decoded);
    return decoded;
}

// Goes through the members in the order they are written; each known key picks one of the small
// readers below, which declines the object by returning nothing.
std::optional<Product> StoredProductReader::read(QByteArrayView objectText)
{
    Parser in(objectText);
    if (!in.consume('{'))
        return std::nullopt;
    Product p;
    // One bit per known key met so far; it serves to catch repeats and, at the end, to find
    // missing keys.
    quint32 seen = 0;
    // An empty object skips the loop and is declined by the mask test at the end.
    if (!in.consume('}')) {
        for (;;) {
            RawString key;
            if (!in.string(key) || key.escaped || !key.ascii || !in.consume(':'))
                return std::nullopt;
            const Field field = fieldOf(key.bytes);
            if (field == Field::Other) {
                // Dropped, but still checked as strict JSON. Repeats of unknown keys are not
                // noticed, as they set no bit.
                if (!in.skip(1))
                    return std::nullopt;
            } else {
                if (seen & bit(field))
                    return std::nullopt; // which of the two counts is the general reader's call
                seen |= bit(field);

                // The outer optional tells whether the value was accepted, the inner one whether
                // it was null: nothing at all means declined, an empty inner value means JSON
                // null. number and time below use the same two layers.
                const auto text = [&](bool nullable, bool repeats) -> std::optional<std::optional<QString>> {
                    if (nullable && in.peek() == 'n')
                        return in.literal("null") ? std::optional<std::optional<QString>>(std::optional<QString>())
                                                  : std::nullopt;
                    RawString raw;
                    if (!in.string(raw))
                        return std::nullopt;
                    std::optional<QString> value = decode(raw);
                    if (!value)
                        return std::nullopt;
                    // Decoding comes first, so bytes that are not valid text do not reach the
                    // table. Escaped texts are left out of it.
                    if (repeats && !raw.escaped)
                        value = shared(raw.bytes, std::move(*value));
                    return std::optional<std::optional<QString>>(std::move(value));
                };
                const auto number = [&](bool nullable) -> std::optional<std::optional<double>> {
                    if (nullable && in.peek() == 'n')
                        return in.literal("null") ? std::optional<std::optional<double>>(std::optional<double>())
                                                  : std::nullopt;
                    Parser::Number n;
                    if (!in.number(n))
                        return std::nullopt;
                    return std::optional<std::optional<double>>(n.value);
                };
                // Has one layer only, as a flag cannot be null. 0, 1 and "true" in quotes are
                // declined.
                const auto flag = [&]() -> std::optional<bool> {
                    const char c = in.peek();
                    if (c == 't' && in.literal("true"))
                        return true;
                    if (c == 'f' && in.literal("false"))
                        return false;
                    return std::nullopt;
                };
                const auto time = [&](bool nullable) -> std::optional<std::optional<DateTime>> {
                    if (nullable && in.peek() == 'n')
                        return in.literal("null") ? std::optional<std::optional<DateTime>>(std::optional<DateTime>())
                                                  : std::nullopt;
                    RawString raw;
                    if (!in.string(raw) || raw.escaped || !raw.ascii)
                        return std::nullopt;
                    std::optional<DateTime> value = plainTime(raw.bytes);
                    if (!value)
                        return std::nullopt;
                    return std::optional<std::optional<DateTime>>(std::move(value));
                };

                // Each field as Product::fromJson reads it, for the plain values only.
                bool ok = true;
                // Accepts null: for an optional field the empty inner value is stored as it is.
                const auto take = [&ok](auto &&read, auto &target) {
                    auto value = read();
                    if (!value)
                        ok = false;
                    else
                        target = std::move(*value);
                };
                // Declines null as well, and unwraps both layers for a field that must hold a
                // value.
                const auto required = [&ok](auto &&read, auto &target) {
                    auto value = read();
                    if (!value || !*value)
                        ok = false;
                    else
                        target = std::move(**value);
                };
                // The second argument of text() is true only where few different values are
                // expected (store, category, brand, unit). Sharing names or SKUs would fill the
                // limited table with texts that hardly repeat.
                switch (field) {
                case Field::Id: required([&] { return text(false, false); }, p.id); break;
                case Field::StoreId: required([&] { return text(false, true); }, p.storeId); break;
                case Field::Name: required([&] { return text(false, false); }, p.name); break;
                case Field::Sku: required([&] { return text(false, false); }, p.sku); break;
                case Field::Barcode: take([&] { return text(true, false); }, p.barcode); break;
                case Field::Category: take([&] { return text(true, true); }, p.category); break;
                case Field::Brand: take([&] { return text(true, true); }, p.brand); break;
                case Field::CostPrice: required([&] { return number(false); }, p.costPrice); break;
                case Field::SellingPrice: required([&] { return number(false); }, p.sellingPrice); break;
                case Field::PromoPrice: take([&] { return number(true); }, p.promoPrice); break;
                case Field::PromoStartsAt: take([&] { return time(true); }, p.promoStartsAt); break;
                case Field::PromoEndsAt: take([&] { return time(true); }, p.promoEndsAt); break;
                // The key may be absent, but when it is there null is declined.
                case Field::Stock: required([&] { return number(false); }, p.stock); break;
                // Takes whole numbers only: 5 is read, while 5.0 and 5e0 count as not integral and
                // decline the object.
                case Field::LowStockThreshold: {
                    Parser::Number n;
                    if (!in.number(n) || !n.integral)
                        ok = false;
                    else
                        p.lowStockThreshold = n.whole;
                    break;
                }
                case Field::Unit: required([&] { return text(false, true); }, p.unit); break;
                case Field::IsActive: take(flag, p.isActive); break;
                case Field::CreatedAt: required([&] { return time(false); }, p.createdAt); break;
                case Field::UpdatedAt: required([&] { return time(false); }, p.updatedAt); break;
                case Field::IsCustomBarcode: take(flag, p.isCustomBarcode); break;
                case Field::IsLooseGood: take(flag, p.isLooseGood); break;
                case Field::TaxRate: take([&] { return number(true); }, p.taxRate); break;
                case Field::ImageUrl: take([&] { return text(true, false); }, p.imageUrl); break;
                // Handled before the switch; listed so that the switch covers every value of
                // Field.
                case Field::Other: break;
                }
                if (!ok)
                    return std::nullopt;
            }
            if (in.consume(','))
                continue;
            if (!in.consume('}'))
                return std::nullopt;
            break;
        }
    }
    // Nothing may follow the closing brace, and every required bit must be set: without "unit",
    // bit 14 stays clear and the object is declined.
    if (!in.atEnd() || (seen & kRequired) != kRequired)
        return std::nullopt;
    return p;
}

// --- splitting the list ----------------------------------------------------------------------------

std::optional<QList<StoredElement>> splitStoredArray(QByteArrayView text)
{
    // Walks the text once and copies nothing; the elements are views into it, so the text must
    // outlive the list.
    const char *p = text.data();
    const char *const end = p + text.size();
    const auto ws = [&] {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    };
    // From just after an opening quote to just after its closing one.
    const auto skipString = [&] {
        while (p < end && *p != '"') {
            // Steps over the byte after a backslash, so \" does not close the string. A backslash
            // as the last byte means the string is cut off.
            if (*p == '\\' && ++p == end)
                return false;
            ++p;
        }
        if (p == end)
            return false;
        ++p;
        return true;
    };
    ws();
    if (p == end || *p != '[')
        return std::nullopt;
    ++p;
    QList<StoredElement> elements;
    // Only a capacity: 2560 bytes reserve room for 10 elements, and the list grows if there are
    // more.
    elements.reserve(text.size() / 256);
    ws();
    // Handled apart because the loop below adds an element on each round.
    if (p < end && *p == ']') {
        ++p;
        ws();
        return p == end ? std::optional(elements) : std::nullopt;
    }
    for (;;) {
        ws();
        if (p == end)
            return std::nullopt;
        const char *start = p;
        const char first = *p;
        if (first == '{' || first == '[') {
            // Up to the bracket that closes it; strings are stepped over whole.
            int depth = 0;
            // The opening bracket is counted inside the loop: {"a":[1]} goes 1, 2, 1, 0 and stops
            // just after the last brace. The kinds of bracket are not matched, so {] also counts
            // as closed and is left for the element's reader to decline.
            while (p < end) {
                const char c = *p++;
                // A bracket inside a string must not count: in {"name":"a}"} the first } is text.
                if (c == '"') {
                    if (!skipString())
                        return std::nullopt;
                } else if (c == '{' || c == '[') {
                    // One element nested too deep declines the whole array, not just that element.
                    if (++depth > kMaxDepth)
                        return std::nullopt;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0)
                        break;
                }
            }
            if (depth != 0)
                return std::nullopt;
        } else if (first == '"') {
            ++p;
            if (!skipString())
                return std::nullopt;
        } else {
            // A number or word runs to the next separator and is not checked: tru is passed on as
            // it stands.
            while (p < end && *p != ',' && *p != ']' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
                ++p;
        }
        elements.append({QByteArrayView(start, p - start), first == '{'});
        ws();
        if (p == end)
            return std::nullopt;
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p != ']')
            return std::nullopt;
        ++p;
        ws();
        // Only white space may follow the closing bracket; otherwise the elements already found
        // are dropped too.
        if (p != end)
            return std::nullopt;
        return elements;
    }
}

} // namespace tillora
