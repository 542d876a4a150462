/*
 * Shows a painted, frameless dialog that closes itself: showEvent centres it and starts the timer,
 * and the timeout closes it.
 */
#include "frmShow.h"

#include "Vb.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

frmShow::frmShow(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmShow"));
    // At 15 twips to the pixel this is 455 by 205.
    setFixedSize(Vb::TwipsToPixels(6825), Vb::TwipsToPixels(3075));
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &QTimer::timeout, this, &frmShow::Timer1_Timer);
}

void frmShow::showEvent(QShowEvent *event)
{
    // Without a primary screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Starting restarts a running timer, so each showing gets its full second.
    m_timer->start(1000);
    QDialog::showEvent(event);
}

void frmShow::Timer1_Timer()
{
    // The timer repeats until stopped, and would go on calling close.
    m_timer->stop();
    close();
}

// The window's fixed picture: the program's name on the department's blue.
void frmShow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient background(rect().topLeft(), rect().bottomRight());
    background.setColorAt(0, QColor(16, 48, 96));
    background.setColorAt(1, QColor(64, 128, 192));
    p.fillRect(rect(), background);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(18);
    title.setBold(true);
    p.setFont(title);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Radiology Information System"));
}
