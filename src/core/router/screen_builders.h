#pragma once

#include "route.h"

#include <QStringList>

#include <functional>

namespace tillora {

// What a screen reads from its route: the view's inputs by name.
using ScreenInputs = std::function<QVariantMap(const RouteState &)>;

// The screen `name` with its view at `source` in the QML module, and the inputs `inputs`
// reads from the route (none when it is empty).
ScreenBuilder viewScreen(QString name, QString source, ScreenInputs inputs = {});

// Each query parameter under its own name: its decoded value, or null when it is missing.
ScreenInputs queryInputs(QStringList keys);

// The path's ":id", decoded, under `name`: "id" is reserved in QML and cannot name a view
// property.
ScreenInputs idInput(QString name);

} // namespace tillora
