/*
 * Recognises right-to-left languages and wraps the left-to-right stretches of mixed text in
 * Unicode isolates, so that numbers and Latin words keep their order inside Arabic or Urdu text.
 * The wrapping first gives each UTF-16 unit a kind, then scans for runs, copying the text
 * unchanged apart from the added marks.
 */
#include "rtl_language.h"

#include <QRegularExpression>

namespace tillora {

bool isRtlLanguage(const QString &code)
{
    // Only the part before the first "-" or "_" counts, so "ar-EG" and "UR_pk" both match.
    QString base = code.toLower();
    const qsizetype cut = base.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    if (cut >= 0)
        base.truncate(cut);
    return base == QLatin1String("ar") || base == QLatin1String("ur");
}

namespace {

enum class BidiKind { left, right, number, sign, other };

BidiKind bidiKind(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return BidiKind::left;
    case QChar::DirR:
    case QChar::DirAL:
        return BidiKind::right;
    case QChar::DirEN:
    case QChar::DirAN:
        return BidiKind::number;
    case QChar::DirET:
    case QChar::DirES:
        return BidiKind::sign;
    default:
        return BidiKind::other;
    }
}

} // namespace

QString isolateLeftToRightRuns(const QString &text, QList<qsizetype> *positions)
{
    // One kind per UTF-16 unit (a surrogate pair's for both), a mark taking its base's.
    const qsizetype n = text.size();
    QList<BidiKind> kinds(n, BidiKind::other);
    for (qsizetype i = 0; i < n;) {
        char32_t c = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        BidiKind kind = bidiKind(c);
        // Marks chain: a second mark takes the kind the first one got. A mark at the very start
        // has no base and stays other.
        if (QChar::direction(c) == QChar::DirNSM && i > 0)
            kind = kinds.at(i - 1);
        for (qsizetype u = 0; u < units; ++u)
            kinds[i + u] = kind;
        i += units;
    }
    const auto core = [&](qsizetype i) { return kinds.at(i) == BidiKind::left || kinds.at(i) == BidiKind::number; };

    QString result;
    result.reserve(n + 8);
    if (positions) {
        positions->clear();
        positions->reserve(n + 1);
    }
    const auto copy = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            // Recorded before the append, so the entry is the unit's index in the result: for "a"
            // the positions are 1 and, for the end, 3.
            if (positions)
                positions->append(result.size());
            result.append(text.at(k));
        }
    };
    qsizetype i = 0;
    while (i < n) {
        // Signs right before a letter or digit belong to the run: "+880", "-₨10", "$1,095".
        qsizetype first = i;
        while (first < n && kinds.at(first) == BidiKind::sign)
            ++first;
        if (first >= n || !core(first)) {
            copy(i, i + 1);
            ++i;
            continue;
        }
        qsizetype end = first;
        qsizetype last = first;
        // The run goes on across spaces and punctuation until a right-to-left letter, but is cut
        // back to its last letter or digit plus the signs directly after it: in "5 kg!" the "!"
        // stays outside, in "50%" the "%" goes in.
        while (end < n && kinds.at(end) != BidiKind::right) {
            if (core(end))
                last = end;
            ++end;
        }
        end = last + 1;
        while (end < n && kinds.at(end) == BidiKind::sign)
            ++end;
        result.append(QChar(0x2066)); // LEFT-TO-RIGHT ISOLATE
        copy(i, end);
        result.append(QChar(0x2069)); // POP DIRECTIONAL ISOLATE
        i = end;
    }
    if (positions)
        positions->append(result.size());
    return result;
}

} // namespace tillora
