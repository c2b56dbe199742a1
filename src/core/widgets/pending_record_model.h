#pragma once

#include "core/db/app_database.h"
#include "core/db/outbox_data.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// The outbox rows of one kind ("sale", "expense", "purchase") that wait for delivery in the
// active store, newest first, followed live: a row shows as soon as it is stored and goes when
// it is delivered or fails for good. With `failed` set, the rows the server refused for good
// instead (until send-now puts them back). Behind PendingRecordList.
//
// The active store is read when the model is complete and again after every store switch
// (AppStateProvider's store generation); until it is known, and without a database, the model
// is empty. Roles: "row" (the OutboxData), "payload" (its body as an
// object; empty when the stored text is not one).
class PendingRecordModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool failed READ failed WRITE setFailed NOTIFY failedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1, PayloadRole };

    // The process-wide database (OfflineServices), when there is one.
    explicit PendingRecordModel(QObject *parent = nullptr);
    explicit PendingRecordModel(AppDatabase *database, QObject *parent = nullptr);
    ~PendingRecordModel() override;

    const QString &kind() const { return m_kind; }
    void setKind(const QString &kind);
    bool failed() const { return m_failed; }
    void setFailed(bool failed);
    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<OutboxData> &rows() const { return m_rows; }
    // The store the rows belong to, once read.
    const std::optional<QString> &storeId() const { return m_storeId; }

    // Reads the active store, then follows the rows (and the store). QML calls it when the view is
    // complete; C++ owners call it after setting the kind.
    void start();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void kindChanged();
    void failedChanged();
    void countChanged();

private:
    void readStore();
    void follow();
    void setRows(const QList<OutboxData> &rows);

    QPointer<AppDatabase> m_database;
    QString m_kind;
    bool m_failed = false;
    std::optional<QString> m_storeId;
    bool m_started = false;
    int m_storeGeneration = 0;
    int m_storeReads = 0;
    DbWatch m_watch;
    QList<OutboxData> m_rows;
};

} // namespace tillora
