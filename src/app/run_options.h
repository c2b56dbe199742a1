#pragma once

#include "core/network/api_base.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

// The base of this run: the "--api" flag wins over the TILLORA_API_BASE environment variable,
// which wins over the build's value (an empty variable counts as unset). A value from the flag
// or the variable must pass isAcceptableApiBase, the rule the build's value passed at
// configure time.
struct ApiBaseChoice {
    QString base;  // the accepted base; empty when refused
    QString error; // one line naming the rule; empty when accepted
};
ApiBaseChoice chooseApiBase(const std::optional<QString> &flag, const std::optional<QString> &environment);

// The runner's own arguments. Anything else (Qt's -platform, -geometry, …) is left to Qt.
struct RunOptions {
    bool help = false;
    bool version = false;
    std::optional<QString> api; // "--api URL" or "--api=URL"
    QString error;              // a malformed argument; empty when fine
};
RunOptions parseRunOptions(const QStringList &arguments);

// What "tillora --help" prints.
QString runHelpText();

} // namespace tillora
