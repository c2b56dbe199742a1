/*
 * Settles which back-end address this run uses and reads the runner's own arguments.
 * parseRunOptions only collects what was typed; chooseApiBase then takes its api value with the
 * environment's and either accepts an address or words the refusal. Neither prints or exits, so
 * the caller must look at the error fields.
 */
#include "run_options.h"

#include "core/services/build_info.h"

#include <QUrl>

namespace tillora {

namespace {

const QString kApiRule = QStringLiteral("the whole base must end in /api and use https (http only on 127.0.0.1, ::1 "
                                        "or localhost)");

// The refused value as the user typed it, without a password it may carry, and on one line:
// a control character (a pasted line break, a terminal escape) shows as "?".
QString shown(const QString &value)
{
    const QUrl url(value);
    QString text = url.password().isEmpty() ? value : url.toString(QUrl::RemovePassword);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return text;
}

} // namespace

ApiBaseChoice chooseApiBase(const std::optional<QString> &flag, const std::optional<QString> &environment)
{
    QString value;
    QString from;
    // An empty flag still counts as given and goes to the check, unlike an empty variable.
    if (flag) {
        value = *flag;
        from = QStringLiteral("--api");
    } else if (environment && !environment->isEmpty()) {
        value = *environment;
        from = QStringLiteral("TILLORA_API_BASE");
    } else {
        return ApiBaseChoice{configuredApiBase(), {}};
    }
    if (isAcceptableApiBase(QUrl(value)))
        return ApiBaseChoice{value, {}};
    // One arg() call fills all three places together, so a "%20" in the typed address is not taken
    // for a place marker.
    return ApiBaseChoice{{}, QStringLiteral("tillora: the back-end address \"%1\" (from %2) is refused: %3")
                                 .arg(shown(value), from, kApiRule)};
}

RunOptions parseRunOptions(const QStringList &arguments)
{
    RunOptions options;
    // arguments[0] is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else if (argument == QLatin1String("--api")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("tillora: --api needs an address, e.g. --api https://shop.example/api");
                return options;
            }
            // The next argument is taken as the address whatever it looks like, and the index
            // moves past it. A repeated flag overwrites the earlier value.
            options.api = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--api="))) {
            // Six is the length of "--api=". With nothing after it the value is empty but set.
            options.api = argument.mid(6);
        }
    }
    return options;
}

QString runHelpText()
{
    return QStringLiteral("Usage: tillora [--api URL] [--version] [--help]\n"
                          "Tillora, the till and back office of a small shop.\n"
                          "\n"
                          "  --api URL    the shop back-end's API base, e.g. https://shop.example/api;\n"
                          "               %1.\n"
                          "               Also read from the environment variable TILLORA_API_BASE (the flag wins).\n"
                          "               Without either: %2\n"
                          "  --version    prints the version and exits\n"
                          "  -h, --help   prints this help and exits\n")
        .arg(kApiRule, configuredApiBase());
}

} // namespace tillora
