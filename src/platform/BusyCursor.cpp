#include "BusyCursor.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::release()
{
    if (!m_on)
        return;
    m_on = false;
    QApplication::restoreOverrideCursor();
}

namespace {

struct DatabaseWait
{
    bool shown = false;
    QPointer<QLabel> line;
};

DatabaseWait &databaseWait()
{
    static DatabaseWait wait;
    return wait;
}

// The window the user looks at: the modal one, the active one, else the first one shown.
QWidget *windowInFront()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow())
            return w;
    }
    return nullptr;
}

void endDatabaseWait()
{
    DatabaseWait &wait = databaseWait();
    if (!wait.shown)
        return;
    wait.shown = false;
    delete wait.line;
    QApplication::restoreOverrideCursor();
}

} // namespace

QString BusyCursor::databaseWaitText(qint64 waitedMs, qint64 limitMs)
{
    return QStringLiteral("Another program on this database is busy: waiting for it (%1 of %2 seconds).")
        .arg(waitedMs / 1000)
        .arg((limitMs + 999) / 1000);
}

void BusyCursor::showDatabaseWait(qint64 waitedMs, qint64 limitMs)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    DatabaseWait &wait = databaseWait();
    if (!wait.shown) {
        wait.shown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait is over once the program handles its events again.
        QTimer::singleShot(0, app, &endDatabaseWait);
        if (QWidget *window = windowInFront()) {
            wait.line = new QLabel(window);
            wait.line->setObjectName(QStringLiteral("lblDatabaseWait"));
            wait.line->setWordWrap(true);
            wait.line->setAutoFillBackground(true);
            wait.line->setStyleSheet(
                QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #808080; "
                               "padding: 4px; }"));
        }
    }
    if (!wait.line)
        return;
    QWidget *window = wait.line->parentWidget();
    wait.line->setText(databaseWaitText(waitedMs, limitMs));
    const int height = wait.line->heightForWidth(window->width());
    wait.line->setGeometry(0, window->height() - height, window->width(), height);
    wait.line->show();
    wait.line->raise();
    wait.line->repaint();
}
