/*
 * Checks and reads stored JSON text, either into an OrderedJson tree or as the raw texts of an
 * array's elements, and joins such texts into an array again. One recursive parser serves both
 * readers: with a null out it walks the same grammar but builds nothing, so splitting costs no
 * tree. Its methods return false at the first fault, and the public functions turn that into
 * nullopt, never a partial result. ArrayBuilder works on bytes alone, with add() called per
 * element and finish() last.
 */
#include "stored_json.h"

#include "core/db/json_scanner.h"

namespace tillora::StoredJson {

namespace {

// Bounds the recursion, so that deeply nested text fails cleanly instead of using up the stack.
// The outermost value has depth 0, so 257 arrays inside each other pass (depths 0 to 256) and one
// more is refused.
constexpr int kMaxDepth = 256;

class Parser : public JsonScanner {
public:
    using JsonScanner::JsonScanner;

    // out may be null: the value is then only checked and skipped.
    bool value(OrderedJson *out, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        // The first character settles the type. Whatever matches no case goes to number(), which
        // refuses it unless a number starts there.
        switch (peek()) {
        case '{': return object(out, depth, nullptr);
        case '[': return array(out, depth);
        case '"': {
            QString text;
            if (!string(out ? &text : nullptr))
                return false;
            if (out)
                *out = OrderedJson(text);
            return true;
        }
        case 't': return literal("true", out, OrderedJson(true));
        case 'f': return literal("false", out, OrderedJson(false));
        case 'n': return literal("null", out, OrderedJson());
        default: return number(out);
        }
    }

    // idOut, when given, receives the member "id" when it is a text (else nothing).
    bool object(OrderedJson *out, int depth, std::optional<QString> *idOut)
    {
        if (!consume('{'))
            return false;
        // Set before the first member is read, so "{}" gives an empty object and not a null value.
        if (out)
            *out = OrderedJson::object();
        if (consume('}'))
            return true;
        for (;;) {
            QString key;
            bool isId = false;
            // Checked on every round, so a comma must be followed by another key: {"a":1,} is
            // refused.
            if (peek() != '"')
                return false;
            if (out) {
                if (!string(&key))
                    return false;
                isId = key == QLatin1String("id");
            } else if (idOut) {
                // Only "id" matters here: keys are compared without decoding when they hold no
                // escape (a catalogue has millions of keys).
                const char *start = m_p;
                bool escaped = false;
                if (!string(nullptr, &escaped))
                    return false;
                if (escaped) {
                    m_p = start;
                    string(&key);
                    isId = key == QLatin1String("id");
                } else {
                    // The compared bytes include both quotes, so the match needs exactly the four
                    // bytes of "id" and a longer key cannot pass.
                    isId = QByteArrayView(start, m_p - start) == QByteArrayView("\"id\"");
                }
            } else if (!string(nullptr)) {
                return false;
            }
            if (!consume(':'))
                return false;
            OrderedJson member;
            // Only members of this object count, since nested objects are read through value(),
            // which passes no idOut. With a repeated id the last one decides: "id":"a" followed by
            // "id":5 leaves nothing.
            if (idOut && isId) {
                if (peek() == '"') {
                    QString id;
                    if (!string(&id))
                        return false;
                    *idOut = id;
                    member = OrderedJson(id);
                } else {
                    *idOut = std::nullopt;
                    if (!value(out ? &member : nullptr, depth + 1))
                        return false;
                }
            } else if (!value(out ? &member : nullptr, depth + 1)) {
                return false;
            }
            if (out)
                out->insert(key, member);
            if (consume(','))
                continue;
            return consume('}');
        }
    }

    bool array(OrderedJson *out, int depth)
    {
        if (!consume('['))
            return false;
        if (out)
            *out = OrderedJson::array();
        if (consume(']'))
            return true;
        for (;;) {
            OrderedJson item;
            // Each level of nesting adds one to the depth, which value() checks before it goes
            // deeper.
            if (!value(out ? &item : nullptr, depth + 1))
                return false;
            if (out)
                out->append(item);
            if (consume(','))
                continue;
            return consume(']');
        }
    }

    // escaped, when given, tells whether the text held an escape.
    bool string(QString *out, bool *escaped = nullptr)
    {
        if (!consume('"'))
            return false;
        // Plain text is copied in runs, not by character. For a\nb the run "a" is flushed at the
        // backslash, the newline is appended as one unit, and a new run starts at "b".
        const char *segment = m_p;
        const auto flush = [&](const char *upTo) {
            if (out && upTo > segment)
                out->append(QString::fromUtf8(segment, upTo - segment));
        };
        while (m_p < m_end) {
            // Without the unsigned cast, bytes from 0x80 up could be negative and be taken for
            // control characters by the test below.
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                flush(m_p);
                ++m_p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c != '\\') {
                // Multi-byte text is checked even when nothing is decoded, so skipping a string
                // refuses the same bytes as reading it.
                if (c < 0x80)
                    ++m_p;
                else if (!utf8Sequence())
                    return false;
                continue;
            }
            flush(m_p);
            if (escaped)
                *escaped = true;
            ++m_p;
            if (m_p >= m_end)
                return false;
            const char e = *m_p++;
            char16_t unit = 0;
            switch (e) {
            case '"': unit = '"'; break;
            case '\\': unit = '\\'; break;
            case '/': unit = '/'; break;
            case 'b': unit = '\b'; break;
            case 'f': unit = '\f'; break;
            case 'n': unit = '\n'; break;
            case 'r': unit = '\r'; break;
            case 't': unit = '\t'; break;
            case 'u':
                if (!readHex4(m_p, m_end, unit))
                    return false;
                break;
            default: return false;
            }
            if (out)
                out->append(QChar(unit)); // surrogate halves pair up in the QString
            // The next run starts after the escape; otherwise its raw characters would be copied
            // as well.
            segment = m_p;
        }
        return false;
    }

private:
    // Steps over one well-formed UTF-8 sequence of two to four bytes at m_p (its lead byte is
    // 0x80 or more); false, without moving, for what Qt's own reader refuses as well: a stray
    // continuation byte, an overlong form, an encoded surrogate half, a code point past
    // U+10FFFF, a lead byte 0xF5 or above, a sequence cut short.
    bool utf8Sequence()
    {
        const auto *p = reinterpret_cast<const unsigned char *>(m_p);
        const qsizetype left = m_end - m_p;
        // Tests the length before the byte, so a sequence cut off by the end of the text is never
        // read past it.
        const auto follows = [&](qsizetype i) { return i < left && (p[i] & 0xC0) == 0x80; };
        const unsigned char lead = p[0];
        // Two bytes start at 0xC2, because 0xC0 and 0xC1 could only encode values below 0x80,
        // which fit in one byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (!follows(1))
                return false;
            m_p += 2;
            return true;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            if (!follows(1) || !follows(2))
                return false;
            // E0 9F BF would be U+07FF, which fits in two bytes, and ED A0 80 would be U+D800, a
            // surrogate half.
            if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] >= 0xA0))
                return false;
            m_p += 3;
            return true;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            if (!follows(1) || !follows(2) || !follows(3))
                return false;
            // F0 8F BF BF would be U+FFFF, which fits in three bytes, and F4 90 80 80 would be
            // U+110000, one past the last code point.
            if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] >= 0x90))
                return false;
            m_p += 4;
            return true;
        }
        return false;
    }

    bool literal(const char *word, OrderedJson *out, const OrderedJson &result)
    {
        const qsizetype length = qsizetype(qstrlen(word));
        // What follows the word is not looked at here: "truex" matches, and the x is then refused
        // by the caller, which expects a comma, a closing bracket or the end.
        if (m_end - m_p < length || QByteArrayView(m_p, length) != QByteArrayView(word, length))
            return false;
        m_p += length;
        if (out)
            *out = result;
        return true;
    }

    bool number(OrderedJson *out)
    {
        bool integral = true;
        const char *start = numberText(integral);
        if (!start)
            return false;
        if (!out)
            return true;
        const QByteArray text(start, m_p - start);
        // Whole numbers stay qint64, as a double is exact only up to 2^53. One that does not fit,
        // such as 9223372036854775808, makes toLongLong fail and is stored as a double instead.
        if (integral) {
            bool ok = false;
            const qint64 whole = text.toLongLong(&ok);
            if (ok) {
                *out = OrderedJson(whole);
                return true;
            }
        }
        *out = OrderedJson(text.toDouble());
        return true;
    }
};

} // namespace

std::optional<OrderedJson> parse(QByteArrayView text)
{
    Parser parser(text);
    OrderedJson result;
    // atEnd() is needed because value() stops after one value; without it "[1] 2" would pass as
    // [1].
    if (!parser.value(&result, 0) || !parser.atEnd())
        return std::nullopt;
    return result;
}

// For [{"id":"a"},5] this gives two elements with the texts {"id":"a"} and 5, the first marked as
// an object with id a. An empty array gives an empty list, which callers can tell from the nullopt
// of a malformed text.
std::optional<QList<Element>> splitArray(QByteArrayView text)
{
    Parser parser(text);
    if (!parser.consume('['))
        return std::nullopt;
    QList<Element> elements;
    if (!parser.consume(']')) {
        for (;;) {
            Element element;
            const char first = parser.peek();
            const qsizetype start = parser.offset();
            if (first == '{') {
                element.isObject = true;
                // Depth starts at 1 because the outer array was consumed here, which keeps the
                // nesting limit the same as in parse().
                if (!parser.object(nullptr, 1, &element.id))
                    return std::nullopt;
            } else if (!parser.value(nullptr, 1)) {
                return std::nullopt;
            }
            // The slice runs from the element's first character to where its reader stopped, so
            // the element keeps its own spelling and inner spacing.
            element.text = text.sliced(start, parser.offset() - start);
            elements.append(element);
            if (parser.consume(','))
                continue;
            if (!parser.consume(']'))
                return std::nullopt;
            break;
        }
    }
    if (!parser.atEnd())
        return std::nullopt;
    return elements;
}

ArrayBuilder::ArrayBuilder(qsizetype expectedBytes)
{
    // The 2 is for the brackets. Commas must be part of expectedBytes; an estimate that is too low
    // only costs a reallocation.
    m_out.reserve(expectedBytes + 2);
    m_out += '[';
}

void ArrayBuilder::add(QByteArrayView elementText)
{
    if (!m_empty)
        m_out += ',';
    m_empty = false;
    // The text goes in as it stands, so it must already be one complete JSON value, such as an
    // element from splitArray().
    m_out += elementText;
}

QByteArray ArrayBuilder::finish()
{
    m_out += ']';
    // The buffer is moved out, so the builder is used up and finish() must be its last call.
    return std::move(m_out);
}

} // namespace tillora::StoredJson
