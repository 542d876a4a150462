#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QObject;
class QWidget;

namespace Ui {
struct MsgBoxCall;
}

// The locked screen of a workstation, in one place: the covers that hide the program's windows,
// the titles those windows carry meanwhile, what may show on the covers, the questions asked on the
// locked user's behalf, the presses left running when a colleague leaves, and the windows as they
// stood, given back at Unlock. Every box and modal window of the program passes here on its way
// to the screen (Ui::MsgBox, Ui::ShowModal), so every window, one added later too, keeps its rules.
namespace LockedScreen {

// The windows as they stood when the lock fell: the one the user was in first, then each window
// it stood over, and the control that had the keyboard.
struct Standing
{
    QList<QPointer<QWidget>> windows;
    QPointer<QWidget> control;
};

// For whom the stand-by acts, in which window, and whether it closes that window.
struct Acting
{
    QString whose;
    QString window;
    bool closing = false;
};

} // namespace LockedScreen

// While they stand, opaque windows cover every screen whole, over the program's windows, so that
// nothing of them (a patient's name, a result's text) is readable at a locked workstation. The
// windows under them stay shown: a modal window hidden would end its own loop, and with it the
// press waiting in it. Meanwhile every other window of the program carries the program's title, so
// that no window list, task bar or window switcher names a patient; each gets back its own (the
// last one it was given) when the covers go.
class LockCovers
{
public:
    LockCovers();
    ~LockCovers();
    LockCovers(const LockCovers &) = delete;
    LockCovers &operator=(const LockCovers &) = delete;

    // The cover of the screen `window` stands on, which the stand-by stands over.
    QWidget *over(const QWidget *window) const;
    // The windows as they stood when the covers came.
    const LockedScreen::Standing &stood() const { return m_stood; }

private:
    LockedScreen::Standing m_stood;
    std::vector<std::unique_ptr<QWidget>> m_covers;
    std::unique_ptr<QObject> m_titles;
};

namespace LockedScreen {

// Whether covers hide the program's windows now.
bool covered();

// Shows the lock's own window (the stand-by) modally on the covers, and returns its result. What
// it opens meanwhile (Unlock's log-in box) shows on the covers too, with its own title.
int showOnCovers(QDialog *window);

// While one stands, the colleague at the stand-by closes the locked user's windows (Log Out, Exit
// Program): each question a window asks as it closes drops that user's unsaved work, and is asked
// as closingQuestion says, with No (else Cancel) as the default.
class Closing
{
public:
    Closing(const QString &whose, const QString &window);
    ~Closing();
    Closing(const Closing &) = delete;
    Closing &operator=(const Closing &) = delete;

private:
    std::optional<Acting> m_before;
};
// A window's question as it closes for another user: whose work and which window, the question,
// what Yes loses and what No keeps.
QString closingQuestion(const QString &question, const QString &whose, const QString &window);

// A question of a press that goes on for the locked user after its notice was closed: in its own
// words, headed by whose work and which window asks.
QString pressQuestion(const QString &question, const QString &whose, const QString &window);

// The colleague leaves (Log Out, Exit Program) while a press shows a notice, its work done and the
// press still running: the notices close as read, and the press goes on for the locked user
// `whose`. Each question it asks names whose work and which window it is (pressQuestion), with No
// (else Cancel) as the default; nothing else it shows, a notice or a window, is shown on the covers:
// a window is answered as closed unread and a notice as read. `then` runs from the event loop once
// no press runs, unless `context` goes first. False, having done nothing, when no notice shows or a
// press waits for an answer.
bool finishRunningPresses(QObject *context, const QString &whose, std::function<void()> then);

// Notes the window `window` is opened over, which it stands over until it closes.
void opensOver(QWidget *window, QWidget *below);
// The windows as they stand now: the active window first, then the window it was opened over (else
// its parent's), and so on down.
Standing windowsAsTheyStand();
// Unlock: the windows of `stood` that are still shown come back over the others in their order,
// the lowest first, and the first of them, the one the user was in, has the keyboard, in the
// control that had it. Again from the event loop, once the platform has handed the keyboard to the
// stand-by's owner; dropped when `context` goes first.
void bringBack(const Standing &stood, QObject *context);

// What Ui makes of a box or a modal window while covers stand; nothing when none stands.
// The box asked: a question asked for another user names whose it is.
Ui::MsgBoxCall asked(Ui::MsgBoxCall call);
// The answer a box gets without being shown (a notice of a press that goes on for the locked user).
std::optional<int> answeredUnseen(const Ui::MsgBoxCall &call);
// The window a box stands on, over the windows it hides; null when no cover stands.
QWidget *boxOwner();
// Puts a box about to show on the covers.
void standOnCovers(QWidget *box);
// The answer a modal window gets without being shown: a window of the user's work opened while
// covered (a press going on after its notice) is not shown to the colleague, and is answered as
// closed. The lock's own windows are put on the covers and shown.
std::optional<int> answeredUnderCovers(QDialog *dialog);

} // namespace LockedScreen
