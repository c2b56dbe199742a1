#pragma once

#include "core/utils/i18n_params.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace tillora {

// A text a screen shows for a while (a failure's banner, a form's error), kept as what it says rather than as
// words: text() writes it in the interface language of the moment it is read, so a shown error follows a live
// language switch (its holder notifies through followLanguage). A text that came from the server stays as it came.
class ShownText {
public:
    // Nothing to show.
    ShownText() = default;

    // trParams(key, params).
    static ShownText key(QString key, TrParams params = {});
    // writeErrorMessage(error, trParams(fallbackKey, fallbackParams)): the server's own message when it sent one,
    // the offline or unreachable notice, else the fallback, each written when read.
    static ShownText failure(std::exception_ptr error, QString fallbackKey, TrParams fallbackParams = {});
    // The text as it is, in whatever language it came (a server's message); an empty one is nothing to show.
    static ShownText verbatim(QString text);
    // Written by `write` when read, for a text put together from more than one key.
    static ShownText written(std::function<QString()> write);

    // Nothing to show (a failure counts as something even when its texts are blank).
    bool isEmpty() const;
    void clear() { *this = ShownText(); }
    QString text() const;
    // The text, or nothing when there is none to show: for holders that answer an optional text.
    std::optional<QString> optionalText() const;

private:
    std::function<QString()> m_write;
};

} // namespace tillora
