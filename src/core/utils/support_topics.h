#pragma once

#include <QList>
#include <QString>

namespace tillora {

// What a support ticket is about: the user picks a category, then a topic, which gives the ticket its subject and
// a message template asking for what support needs.
enum class SupportCategory { bug, issue, feature, howto, other };

struct SupportCategoryWire {
    // The category as the support API takes it: its name in upper case ("BUG", ..., "OTHER").
    static QString wire(SupportCategory category);
};

struct SupportTopic {
    QString id; // the category's name, ".", a short slug
    SupportCategory category;
    QString subjectKey;  // "support.subject." + suffix
    QString templateKey; // "support.template." + suffix
};

// The fixed topic table, in the order the sheet offers it.
const QList<SupportTopic> &kSupportTopics();

// The topics of one category, in table order.
QList<SupportTopic> topicsForCategory(SupportCategory category);

} // namespace tillora
