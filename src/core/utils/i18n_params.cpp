/*
 * Looks texts up in the "tillora" context and then fills their placeholders, keeping the two steps
 * apart so already translated text can use the second alone.
 */
#include "i18n_params.h"

#include <QCoreApplication>

namespace tillora {

QString trParams(const QString &key, const TrParams &params)
{
    return fillTrParams(QCoreApplication::translate("tillora", key.toUtf8().constData()), params);
}

QString trCount(const QString &key, double count, const TrParams &params)
{
    if (count == 1) {
        // Languages without a ".one" form fall through to the plain key.
        if (const std::optional<QString> one = translationOf(key + QStringLiteral(".one")))
            return fillTrParams(*one, params);
    }
    return trParams(key, params);
}

QString fillTrParams(QString text, const TrParams &params)
{
    for (const auto &[name, value] : params)
        text.replace(QStringLiteral("{{") + name + QStringLiteral("}}"), value);
    return text;
}

std::optional<QString> translationOf(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    const QString text = QCoreApplication::translate("tillora", utf8.constData());
    // Qt returns the source text when it finds no translation, so an answer equal to the key means
    // none.
    if (text.isEmpty() || text == key)
        return std::nullopt;
    return text;
}

} // namespace tillora
