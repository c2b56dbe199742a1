#pragma once

#include <QByteArrayView>

namespace tillora {

// Reads the four hex digits of a backslash-u escape at p (advanced past them) into unit; false when they are not there.
inline bool readHex4(const char *&p, const char *end, char16_t &unit)
{
    if (end - p < 4)
        return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const char h = *p++;
        int digit = 0;
        if (h >= '0' && h <= '9')
            digit = h - '0';
        else if (h >= 'a' && h <= 'f')
            digit = h - 'a' + 10;
        else if (h >= 'A' && h <= 'F')
            digit = h - 'A' + 10;
        else
            return false;
        unit = char16_t(unit * 16 + digit);
    }
    return true;
}

// The byte cursor shared by the strict readers of stored JSON text: whitespace, single punctuation, look-ahead.
class JsonScanner {
public:
    explicit JsonScanner(QByteArrayView text) : m_p(text.data()), m_begin(text.data()), m_end(text.data() + text.size())
    {
    }

    void ws()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    bool atEnd()
    {
        ws();
        return m_p == m_end;
    }

    qsizetype offset() const { return m_p - m_begin; }

    bool consume(char c)
    {
        ws();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    char peek()
    {
        ws();
        return m_p < m_end ? *m_p : '\0';
    }

    // Steps over a number as JSON writes it (RFC 8259), after any whitespace, and answers where it
    // started; null on bad syntax. integral: written without a fraction or an exponent.
    const char *numberText(bool &integral)
    {
        ws();
        const char *start = m_p;
        integral = true;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        if (m_p >= m_end || !isDigit(*m_p))
            return nullptr;
        if (*m_p == '0') {
            ++m_p;
        } else {
            skipDigits();
        }
        if (m_p < m_end && *m_p == '.') {
            integral = false;
            ++m_p;
            if (m_p >= m_end || !isDigit(*m_p))
                return nullptr;
            skipDigits();
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p >= m_end || !isDigit(*m_p))
                return nullptr;
            skipDigits();
        }
        return start;
    }

protected:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    void skipDigits()
    {
        while (m_p < m_end && isDigit(*m_p))
            ++m_p;
    }

    const char *m_p;
    const char *m_begin;
    const char *m_end;
};

} // namespace tillora
