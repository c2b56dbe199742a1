/*
 * Cuts at the first grapheme boundary before upper-casing, so the result can be longer than the
 * cut: "ß" becomes "SS".
 */
#include "first_grapheme.h"

#include <QTextBoundaryFinder>

namespace tillora {

QString upperFirstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    return text.left(end > 0 ? end : 1).toUpper();
}

} // namespace tillora
