#pragma once

#include "Rows.h"

#include <QObject>
#include <QTimer>

class RowsModel;
class SqlConnection;

// Feeds the rows of one query to a list model in batches from the event loop, so that the
// window stays responsive and shows how far the list has come. The first batch comes at once and
// each next one is twice as large, so a long list costs few repaints. A new start cancels the
// fill that runs; stop() ends it with the rows shown so far.
class MonitoringFill : public QObject
{
    Q_OBJECT
public:
    static constexpr int BatchRows = 500;

    explicit MonitoringFill(RowsModel *model, QObject *parent = nullptr);

    // Runs the query (errors reach the caller, with the list emptied) and starts the batches.
    void start(const SqlConnection &connection, const QString &sql, const QVariantList &binds);
    // The same with rows already read.
    void start(Rows rows);
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    int shown() const { return m_next; }
    int total() const { return m_rows.count(); }

signals:
    void progress(int shown, int total);
    // The last batch is shown, or the fill was stopped (`stopped`); not sent for a fill that a
    // new start replaced.
    void finished(bool stopped);

private:
    void nextBatch();

    RowsModel *m_model;
    QTimer m_timer;
    Rows m_rows;
    int m_next = 0;
    int m_batch = BatchRows;
};
