/*
 * Makes closures that turn a RouteState into a screen and its inputs; they own their strings and
 * can be run again for each new location.
 */
#include "screen_builders.h"

namespace tillora {

ScreenBuilder viewScreen(QString name, QString source, ScreenInputs inputs)
{
    return [name = std::move(name), source = std::move(source), inputs = std::move(inputs)](const RouteState &state) {
        ScreenSpec spec;
        spec.name = name;
        spec.source = source;
        // Calling an empty std::function would throw.
        if (inputs)
            spec.parameters = inputs(state);
        return spec;
    };
}

ScreenInputs queryInputs(QStringList keys)
{
    return [keys = std::move(keys)](const RouteState &state) {
        QVariantMap values;
        // Missing keys are inserted too, as null, so the view receives every input it declares.
        for (const QString &key : keys)
            values.insert(key, state.queryOrNull(key));
        return values;
    };
}

ScreenInputs idInput(QString name)
{
    return [name = std::move(name)](const RouteState &state) {
        return QVariantMap{{name, state.pathParameter(QStringLiteral("id"))}};
    };
}

} // namespace tillora
