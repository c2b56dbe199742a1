#pragma once

#include "domain/support_ticket.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// A gallery tile's box, following the photo's width ÷ height (known only when both are given and
// at least 1): landscape or square 120 wide and 120 ÷ min(ratio, 2) high; portrait 120 high and
// 120 × max(ratio, 0.5) wide; unknown 120 × 120.
QSizeF attachmentTileSize(std::optional<qint64> width, std::optional<qint64> height);

// The three shades of a status chip: light fill, strong text and the border between them.
struct StatusTone {
    QString fill;
    QString text;
    QString border;
};
StatusTone ticketStatusTone(TicketStatus status);

// What the support views ask of C++ for their looks: tile boxes, status colours, the text cap of
// the message fields.
class SupportViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maxMessageLength READ maxMessageLength CONSTANT)
    Q_PROPERTY(int thumbnailSize READ thumbnailSize CONSTANT)
    Q_PROPERTY(int compactThumbnailSize READ compactThumbnailSize CONSTANT)
    Q_PROPERTY(int icons_imagePlus READ imagePlus CONSTANT)
    Q_PROPERTY(int icons_imageOff READ imageOff CONSTANT)
    Q_PROPERTY(int icons_send READ send CONSTANT)
    Q_PROPERTY(int icons_headset READ headset CONSTANT)

public:
    static constexpr int kMaxMessageLength = 4000;

    using QObject::QObject;

    int maxMessageLength() const { return kMaxMessageLength; }
    int thumbnailSize() const { return 84; }
    int compactThumbnailSize() const { return 56; }
    int imagePlus() const;
    int imageOff() const;
    int send() const;
    int headset() const;

    // "3 messages": the count in decimal digits.
    Q_INVOKABLE QString messageCount(int count) const;
    // { width, height } of an attachment's gallery tile.
    Q_INVOKABLE QSizeF tileSize(const QVariant &attachment) const;
    // { fill, text, border, label } of a status wire value.
    Q_INVOKABLE QVariantMap statusTone(const QString &wire) const;
    // A field's new text kept to the cap: the inserted part is cut so that the whole fits, and the
    // cursor goes to the end of what was kept. { text, cursor, changed }.
    Q_INVOKABLE QVariantMap capText(const QString &before, const QString &after, int cursor) const;
};

// The text `after` (an edit of `before`) kept to at most `cap` characters as QString counts them:
// the edit's inserted middle is cut to fit. The cursor answered sits after the kept insertion.
struct CappedText {
    QString text;
    int cursor = 0;
};
CappedText capEditedText(const QString &before, const QString &after, int cursor, int cap);

} // namespace tillora
