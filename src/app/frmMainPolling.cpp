#include "frmMain.h"

#include "Agent.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "MainAnnouncements.h"
#include "MainPolling.h"
#include "MainRights.h"
#include "MainWidgets.h"
#include "RadError.h"
#include "SectionState.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// The polling of waiting work: the timers, the buttons they show and blink, and the desktop
// agent's announcements.

namespace {
const QColor LightGrey(224, 224, 224);
} // namespace

void frmMain::addTimers()
{
    addTimer(QStringLiteral("tmrIdle"), 1000, &frmMain::tmrIdle_Timer);
    addTimer(QStringLiteral("tmrOPDComm"), 60000, &frmMain::tmrOPDComm_Timer);
    addTimer(QStringLiteral("tmrTimer"), 60000, &frmMain::tmrTimer_Timer);
    m_tmrNotice = addTimer(QStringLiteral("tmrNotice"), 60000, &frmMain::tmrNotice_Timer);
    // A department switch leaves its minute running: the next tick looks in the new department.
    addTimer(QStringLiteral("tmrAppointment"), 60000, &frmMain::tmrAppointment_Timer);
    m_tmrLight = addTimer(QStringLiteral("tmrLight"), 1000, &frmMain::tmrLight_Timer);
    m_tmrLightRequest = addTimer(QStringLiteral("tmrLightRequest"), 1000, &frmMain::tmrLightRequest_Timer);
    m_timerLightAppt = addTimer(QStringLiteral("TimerLightAppt"), 1000, &frmMain::TimerLightAppt_Timer);
    m_tmrHolidayNotice = new QTimer(this);
    m_tmrHolidayNotice->setObjectName(QStringLiteral("tmrHolidayNotice"));
    m_tmrHolidayNotice->setInterval(1000);
    connect(m_tmrHolidayNotice, &QTimer::timeout, this, [this, step = 0]() mutable {
        static const int shades[] = { 64, 128, 192, 224, 255, 255, 255, 255, 224, 192, 128, 64 };
        const int v = shades[step];
        m_lblHoliday->setStyleSheet(QStringLiteral("background-color: rgb(%1,%1,%1)").arg(v));
        step = (step + 1) % 12;
    });
}

QTimer *frmMain::addTimer(const QString &name, int interval, void (frmMain::*tick)())
{
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(interval);
    // A tick that comes while a window's press waits for the user reads the program's own
    // section, not the one the window lent the program for its press.
    connect(timer, &QTimer::timeout, this, [this, tick] {
        const SectionScope program(SectionState::program());
        (this->*tick)();
    });
    m_timers.append(timer);
    return timer;
}

void frmMain::SetTimers(bool enabled)
{
    for (QTimer *timer : std::as_const(m_timers)) {
        if (enabled)
            timer->start();
        else
            timer->stop();
    }
}

void frmMain::CheckTimers()
{
    tmrTimer_Timer();
    tmrNotice_Timer();
    tmrOPDComm_Timer();
}

void frmMain::tmrTimer_Timer()
{
    Globals &g = G();
    try {
        SqlConnection &c = CurrentConnection();
        QPushButton *pending = button("cmdPendingReq");
        QAction *pendingItem = item("mnuPendingRequest");
        QTimer *light = m_tmrLight;
        const std::optional<bool> waiting = MainPolling::pendingRequests(c, g.gUnifiedSections, g.gRevenueID);
        if (!waiting) {
            light->stop();
            pending->hide();
            pendingItem->setEnabled(false);
            hideCharacter(QStringLiteral("Bonzi"));
        } else if (*waiting && m_rights->holds(25)) {
            // The user's right, not the menu item's state, decides: an empty answer before
            // must not keep the button away for good.
            light->start();
            pending->show();
            m_rights->restore(QStringLiteral("mnuPendingRequest"));
            const bool speak = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"),
                                   QStringLiteral("DISABLENOTICEMERLINBONZI"), QStringLiteral("ISENABLED"),
                                   QStringLiteral("0"))
                == QLatin1String("1");
            if (speak && g.gBonziEnabled)
                AnnouncePendingRequest();
            else
                hideCharacter(QStringLiteral("Bonzi"));
        }
        if (g.gAllowPrepaidRequest) {
            QPushButton *prepaid = button("cmdPrepaid");
            prepaid->hide();
            prepaid->setVisible(MainPolling::prepaidRequestsWaiting(c));
        }
        QPushButton *scheduled = button("cmdScheduledRequests");
        scheduled->hide();
        const QDateTime serverNow = c.serverNow();
        scheduled->setVisible(MainPolling::examsScheduledToday(c, g.gRevenueID, serverNow.date()));
        if (MainPolling::holidayRecheckDue(serverNow, m_holidayCheckedOn))
            CheckHoliday();
        pollAnswered();
    } catch (const RadError &e) {
        tellPollFailure(e);
    }
}

void frmMain::tmrNotice_Timer()
{
    QTimer *notice = m_tmrNotice;
    const bool running = notice->isActive();
    notice->stop();
    int count = 0;
    try {
        count = MainPolling::dischargeNotices(CurrentConnection(), G().gRevenueID);
        pollAnswered();
    } catch (const RadError &e) {
        tellPollFailure(e);
    }
    const bool speak
        = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("DISABLENOTICEMERLINBONZI"),
              QStringLiteral("ISENABLED"), QStringLiteral("0"))
        == QLatin1String("1");
    if (count > 0 && speak && G().gMerlinEnabled)
        AnnounceDischargeNotice();
    else
        hideCharacter(QStringLiteral("merlin"));
    if (running)
        notice->start();
}

void frmMain::tmrOPDComm_Timer()
{
    if (!G().gAllowOPDRequest)
        return;
    try {
        CheckOPDCommunication();
        pollAnswered();
    } catch (const RadError &e) {
        tellPollFailure(e);
    }
}

// Every poll meets a lost connection, at each tick and at the check after a lock or a log-in: were
// each to tell it, their boxes would stack up over the window, the same words each. The first one
// tells it; the session's next connection (Log Off and a log-in) may be told its own loss. A
// database another program keeps busy is told the same way, once until a poll is answered again.
// While a box is open the checks say nothing: the box is an action's, which tells what it met
// itself (a loss met then counts as told), and a check's box on top of it would be a second box
// for one failure. What a check tells looks as every failure of an action does.
void frmMain::tellPollFailure(const RadError &error)
{
    const bool lost = G().gCurrentUser && !G().gCurrentUser->SQLConnection().isOpen();
    const bool busy = dynamic_cast<const DatabaseBusy *>(&error) != nullptr;
    if (Ui::answersAwaited() > 0) {
        m_pollsToldLoss = m_pollsToldLoss || lost;
        return;
    }
    if ((lost && m_pollsToldLoss) || (busy && m_pollsToldBusy))
        return;
    m_pollsToldLoss = m_pollsToldLoss || lost;
    m_pollsToldBusy = m_pollsToldBusy || busy;
    UserAction::showError(error);
}

void frmMain::CheckOPDCommunication()
{
    QPushButton *request = button("lblRequest");
    QTimer *blinker = m_tmrLightRequest;
    if (MainPolling::unprintedRequestSlips(CurrentConnection(), G().gRevenueID)) {
        request->show();
        blinker->start();
    } else {
        request->hide();
        blinker->stop();
    }
}

void frmMain::tmrAppointment_Timer()
{
    QPushButton *appoint = button("cmdAppoint");
    QTimer *blinker = m_timerLightAppt;
    bool booked = false;
    try {
        booked = MainPolling::appointmentsToday(CurrentConnection(), G().gRevenueID);
        pollAnswered();
    } catch (const RadError &e) {
        tellPollFailure(e);
        return;
    }
    if (booked) {
        blinker->start();
        appoint->show();
    } else {
        blinker->stop();
        appoint->hide();
    }
}

void frmMain::hideCharacter(const QString &characterId)
{
    if (AgentCharacter *character = m_agent ? m_agent->character(characterId) : nullptr)
        character->Hide();
}

void frmMain::stopCharacter(const QString &characterId)
{
    if (AgentCharacter *character = m_agent ? m_agent->character(characterId) : nullptr)
        character->Stop();
}

void frmMain::AnnouncePendingRequest()
{
    if (AgentCharacter *bonzi = m_agent ? m_agent->character(QStringLiteral("Bonzi")) : nullptr)
        MainAnnouncements::pendingRequest(*bonzi);
}

void frmMain::AnnounceDischargeNotice()
{
    if (AgentCharacter *merlin = m_agent ? m_agent->character(QStringLiteral("merlin")) : nullptr)
        MainAnnouncements::dischargeNotice(*merlin);
}

void frmMain::tmrLight_Timer()
{
    for (const char *name : { "cmdPendingReq", "cmdScheduledRequests" }) {
        QWidget *w = control(name);
        MainWidgets::setBackColour(
            w, MainWidgets::backColour(w) == LightGrey ? QColor(Qt::white) : LightGrey);
    }
}

void frmMain::tmrLightRequest_Timer()
{
    m_requestBlink = (m_requestBlink + 1) % 4;
    MainWidgets::setBackColour(
        control("lblRequest"), m_requestBlink % 2 == 0 ? LightGrey : QColor(Qt::white));
}

void frmMain::TimerLightAppt_Timer()
{
    static const QList<QColor> cycle { QColor(255, 128, 0), QColor(255, 192, 128), QColor(255, 192, 192),
        QColor(255, 128, 128) };
    QWidget *appoint = control("cmdAppoint");
    const qsizetype at = cycle.indexOf(MainWidgets::backColour(appoint));
    if (at >= 0)
        MainWidgets::setBackColour(appoint, cycle.at((at + 1) % cycle.size()));
}
