#pragma once

#include <QByteArrayView>

namespace tillora {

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

protected:
    const char *m_p;
    const char *m_begin;
    const char *m_end;
};

} // namespace tillora
