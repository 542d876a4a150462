/*
 * Hands rows to the list model in growing portions from a zero-interval timer. Both ways of
 * starting stop a running timer, reset the position and set the columns; nextBatch then runs on
 * each tick until m_next reaches the row count. One set of members holds the rows and the
 * position, so there is one fill at a time.
 */
#include "MonitoringFill.h"

#include "RowsModel.h"
#include "SqlConnection.h"

MonitoringFill::MonitoringFill(RowsModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &MonitoringFill::nextBatch);
}

void MonitoringFill::start(const SqlConnection &connection, const QString &sql, const QVariantList &binds)
{
    m_timer.stop();
    m_model->clear();
    m_rows = Rows();
    m_next = 0;
    start(connection.query(sql, binds));
}

void MonitoringFill::start(Rows rows)
{
    m_timer.stop();
    m_rows = std::move(rows);
    m_next = 0;
    m_batch = BatchRows;
    // The headings and the columns of the rows, before any row.
    m_model->setRows(Rows(m_rows.columns()));
    emit progress(0, m_rows.count());
    m_timer.start();
}

void MonitoringFill::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    m_rows = Rows();
    emit finished(true);
}

void MonitoringFill::nextBatch()
{
    // 1200 rows come as 500, then the remaining 700. With no rows nothing is appended, yet
    // finished(false) still follows.
    const int end = qMin(m_next + m_batch, m_rows.count());
    m_batch *= 2;
    if (end > m_next) {
        Rows batch(m_rows.columns());
        const QList<QVariantList> &data = m_rows.data();
        for (int r = m_next; r < end; ++r)
            batch.append(data.at(r));
        m_model->appendRows(batch);
        m_next = end;
        emit progress(m_next, m_rows.count());
    }
    if (m_next >= m_rows.count()) {
        m_timer.stop();
        emit finished(false);
    }
}
