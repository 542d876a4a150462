#include "BusyCursor.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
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
    bool unseen = false; // showNoMoreWaits
    bool shown = false;
    QPointer<QLabel> line;
    // Ends the wait once the program handles its events again: a timer, which the line's own
    // handling of events leaves alone.
    QPointer<QTimer> end;
};

DatabaseWait &databaseWait()
{
    static DatabaseWait wait;
    return wait;
}

thread_local bool t_handlingEvents = false;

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

QLabel *newWaitLine(QWidget *window)
{
    // With no window shown (between the log-in and the main window) the line is a window itself.
    auto *line = window
        ? new QLabel(window)
        : new QLabel(nullptr,
            Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    line->setObjectName(QStringLiteral("lblDatabaseWait"));
    line->setWordWrap(true);
    line->setAutoFillBackground(true);
    line->setStyleSheet(QStringLiteral(
        "QLabel { background: #ffffe1; color: black; border: 1px solid #808080; padding: 4px; }"));
    if (!window)
        line->setAttribute(Qt::WA_ShowWithoutActivating);
    return line;
}

void placeWaitLine(QLabel *line)
{
    if (QWidget *window = line->parentWidget()) {
        const int height = line->heightForWidth(window->width());
        line->setGeometry(0, window->height() - height, window->width(), height);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int width = qMin(area.width(), 520);
    const int height = line->heightForWidth(width);
    line->setGeometry(
        area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height);
}

} // namespace

QString BusyCursor::databaseWaitText(qint64 waitedMs, qint64 limitMs)
{
    return QStringLiteral("Another program on this database is busy: waiting for it (%1 of %2 seconds).")
        .arg(waitedMs / 1000)
        .arg((limitMs + 999) / 1000);
}

bool BusyCursor::isDatabaseWaitLine(const QWidget *window)
{
    return window && window == databaseWait().line.data();
}

bool BusyCursor::handlingEventsOfWait()
{
    return t_handlingEvents;
}

void BusyCursor::showDatabaseWait(qint64 waitedMs, qint64 limitMs)
{
    showWait(databaseWaitText(waitedMs, limitMs));
}

void BusyCursor::showNoMoreWaits()
{
    databaseWait().unseen = true;
}

void BusyCursor::showWait(const QString &text)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread() || t_handlingEvents || databaseWait().unseen)
        return;
    DatabaseWait &wait = databaseWait();
    if (!wait.shown) {
        wait.shown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!wait.end) {
            wait.end = new QTimer(app);
            wait.end->setSingleShot(true);
            wait.end->setInterval(0);
            QObject::connect(wait.end, &QTimer::timeout, app, &endDatabaseWait);
        }
        wait.end->start();
        wait.line = newWaitLine(windowInFront());
    }
    if (wait.line) {
        if (wait.line->text() != text || !wait.line->isVisible()) {
            wait.line->setText(text);
            placeWaitLine(wait.line);
            wait.line->show();
            wait.line->raise();
            wait.line->repaint();
        }
    }
    // The screen shows what was painted only once the program handles its events; the user's
    // input waits until the statement is done, and so does the work of the timers.
    const QScopedValueRollback handling(t_handlingEvents, true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}
