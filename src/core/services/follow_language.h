#pragma once

#include "core/services/translations.h"

#include <QAbstractItemModel>
#include <QObject>

namespace tillora {

// Has a holder of texts written in C++ (a getter, a model role, a cached text) write them again after every
// switch of the interface language: the engine retranslates the views' own qsTr texts, never these. `notify` is
// the receiver's signal or slot, called with no arguments. Nothing without a shared facility (a test with none).
template <typename Receiver, typename Notify>
QMetaObject::Connection followLanguage(Receiver *receiver, Notify notify)
{
    if (Translations *translations = Translations::shared())
        return QObject::connect(translations, &Translations::localeChanged, receiver, notify);
    return {};
}

// The same for a list model whose roles are written in C++: every row is read again, in place (no reset, so the
// view keeps its delegates, its scroll and its current row).
inline QMetaObject::Connection followLanguageRows(QAbstractItemModel *model)
{
    return followLanguage(model, [model] {
        const int rows = model->rowCount();
        if (rows > 0)
            emit model->dataChanged(model->index(0, 0), model->index(rows - 1, model->columnCount() - 1));
    });
}

} // namespace tillora
