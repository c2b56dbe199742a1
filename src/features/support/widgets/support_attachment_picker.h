#pragma once

#include "domain/support_ticket.h"
#include "features/support/data/support_image_picker.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tillora {

class HttpClient;
class ImagePicker;

// The photos a host (the new-ticket sheet, the reply bar) holds for the message it is writing:
// uploaded attachments in order. The host owns it and sends its ids; the picker only replaces it
// whole, always built from what it holds at that moment, so a change made during another upload
// is kept.
class SupportAttachmentList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the support views' states.")
    Q_PROPERTY(QVariantList items READ qmlItems NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    using QObject::QObject;

    const QList<SupportAttachment> &items() const { return m_items; }
    void set(QList<SupportAttachment> items);
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    QStringList ids() const;
    // Drops the attachments whose id is one of these (the ones a reply carried).
    void removeIds(const QStringList &ids);

signals:
    void changed();

private:
    QVariantList qmlItems() const;

    QList<SupportAttachment> m_items;
};

// The row of photo tiles under a support message: thumbnails of the host's attachments, a
// spinner tile per upload in flight and the add tile, at most three photos in all. A pick is
// prepared (kept or re-encoded) and each photo uploaded at once, one after another; a removal
// also discards the photo on the server. Messages go to the snack bar only while the picker
// is on screen; an upload that ends after it left is discarded at once, so no uploaded photo is
// left behind that no host holds.
class SupportAttachmentPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::SupportAttachmentList *list READ list WRITE setList NOTIFY changed)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    // The picker's item: "on screen" while it is set, visible-or-not, until viewGone().
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(int uploadsInFlight READ uploadsInFlight NOTIFY changed)
    Q_PROPERTY(bool showAddTile READ showAddTile NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(bool removable READ removable NOTIFY changed)
    Q_PROPERTY(bool showHint READ showHint NOTIFY changed)

public:
    static constexpr int kMaxPhotos = 3;

    explicit SupportAttachmentPickerState(QObject *parent = nullptr);
    // Tests: the client and the image picker to use.
    SupportAttachmentPickerState(HttpClient &client, std::shared_ptr<ImagePicker> picker, QObject *parent = nullptr);

    SupportAttachmentList *list() const { return m_list; }
    void setList(SupportAttachmentList *list);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    int uploadsInFlight() const { return m_inFlight; }

    int attachmentCount() const { return m_list ? m_list->count() : 0; }
    bool showAddTile() const { return attachmentCount() + m_inFlight < kMaxPhotos; }
    bool addEnabled() const { return !m_disabled && m_inFlight == 0; }
    bool removable() const { return !m_disabled; }
    bool showHint() const { return !m_compact && attachmentCount() == 0 && m_inFlight == 0; }
    bool isShown() const { return m_view && !m_gone; }

    // The add tile (ignored while it is disabled).
    Q_INVOKABLE void add();
    // A thumbnail's remove button.
    Q_INVOKABLE void remove(const QString &id);
    // The view went away: no more messages, and uploads still running are discarded.
    Q_INVOKABLE void viewGone();

    // The pick and its uploads, to the end (tests await it).
    QCoro::Task<void> runAdd();

signals:
    void changed();

private:
    static QCoro::Task<void> uploadAll(QPointer<SupportAttachmentPickerState> self, HttpClient *client,
                                       QList<PickedImage> images);
    void say(const QString &text);
    std::shared_ptr<ImagePicker> imagePicker();

    HttpClient &m_client;
    std::shared_ptr<ImagePicker> m_picker;
    QPointer<SupportAttachmentList> m_list;
    QPointer<QObject> m_view;
    bool m_disabled = false;
    bool m_compact = false;
    bool m_gone = false;
    int m_inFlight = 0;
};

} // namespace tillora
