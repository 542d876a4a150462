/*
 * Scripts two fixed sequences of moves, animations and spoken lines for a character the caller
 * passes in. The calls run straight through and no result is looked at, so their order here is the
 * order of the performance.
 */
#include "MainAnnouncements.h"

#include "Agent.h"

namespace MainAnnouncements {

void pendingRequest(AgentCharacter &bonzi)
{
    const QString pending = QStringLiteral("You have a pending request!");
    const QString check = QStringLiteral("Check your pending request list!");
    bonzi.Play(QStringLiteral("Wave"));
    // Hidden before the move, so the character leaves its old place and appears again at the new
    // one.
    bonzi.Hide();
    bonzi.MoveTo(640, 125);
    bonzi.Show();
    bonzi.Play(QStringLiteral("MailCheckFull"));
    bonzi.Speak(pending);
    bonzi.Play(QStringLiteral("MailNext"));
    bonzi.Speak(pending);
    bonzi.Speak(pending);
    bonzi.Play(QStringLiteral("MailReturn"));
    bonzi.Play(QStringLiteral("GetAttention"));
    for (const QString &words : { pending, check, pending, check })
        bonzi.Speak(words);
    bonzi.IdleOn();
}

void dischargeNotice(AgentCharacter &merlin)
{
    merlin.Show();
    merlin.setBalloonStyle(1);
    merlin.MoveTo(330, 1);
    merlin.Play(QStringLiteral("announce"));
    merlin.Speak(QStringLiteral("You have a discharge notice!"));
    merlin.Speak(QStringLiteral("Double Click on the wizard."));
    merlin.setBalloonVisible(false);
    merlin.Play(QStringLiteral("idle1_1"));
}

} // namespace MainAnnouncements
