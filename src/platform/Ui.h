#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QDialog;
class QObject;
class QWidget;

// Every message box and every modal show of the program goes through these functions, so that
// tests can answer them from a script.
namespace Ui {

// Buttons and icons combine as in the original: buttons + icon.
enum MsgBoxStyle {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256, // the second button takes Enter
};

enum MsgBoxResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The title most of the program's boxes carry.
QString appTitle();

struct MsgBoxCall
{
    QString text;
    int style = OKOnly;
    QString title;
    int buttons() const { return style & 0x7; }
    int icon() const { return style & 0x70; }
};

// The style with its last button (No, else Cancel: the answer that keeps things as they are) as the
// one Enter presses.
int lastButtonDefault(int style);

// Shows a message box; an empty title shows the program's title (appTitle), as the original did.
// While the locked screen stands, it may be asked or answered for the locked user (LockedScreen).
int MsgBox(const QString &text, int style = OKOnly, const QString &title = {});

// How many message boxes and modal windows wait for the user's answer now, one inside another:
// below each, the press that asked waits for it to close.
int answersAwaited();

// One of them.
struct AwaitedAnswer
{
    bool box = false; // a message box, else a modal window
    QString asked; // the box's text, or the window's title
    QString knownAs; // how its user knows the window (setWaitingName); empty: by its title
    QString over; // the title of the window it was asked over; empty when none
    // A window that is all its press waits for (a launcher's): closed through its own close, it
    // cuts no work short.
    bool wholePress = false;
    // A box with OK alone: it tells what was done and waits for no decision.
    bool notice = false;
    // The button whose press asked it, as its user reads it ("Save and Verify"); empty when unknown.
    QString press;
    // A window only read (markOnlyRead): it asks nothing of its user.
    bool onlyRead = false;
};
// Those awaited now, the outermost first.
QList<AwaitedAnswer> awaitedAnswers();
// Those a press waits for to go on with its work: every one but a launcher's window and a notice.
QList<AwaitedAnswer> pressesWaiting();

// While one stands, the user's press of `button` runs (the program's dispatch of its click or key):
// the boxes and windows it asks in are named by it.
class Press
{
public:
    explicit Press(const QAbstractButton *button);
    ~Press();
    Press(const Press &) = delete;
    Press &operator=(const Press &) = delete;
};

// How the user knows a window that waits (for a password prompt: "the password prompt"), in place
// of its title, when the waiting work is named.
void setWaitingName(QWidget *window, const QString &name);

// The kind of window it is, as its user knows it ("X-RAY Result Entry"): what the program names a
// window by where someone other than its user may read it. Never a patient's name, never empty: a
// window given no kind (setKind; Windows gives each window it makes the title its class gave it) is
// named by a table of the windows that carry no title of their own, else by the words of its name.
void setKind(QWidget *window, const QString &kind);
QString kindOf(const QWidget *window);

// Marks a modal window in which the user reads and neither answers nor types (a report's preview):
// words from outside every press may be told over it (FreeMoment).
void markOnlyRead(QWidget *window);
bool isOnlyRead(const QWidget *window);

// Runs `call` once no answer is awaited any more and every press that waited for one has returned,
// from the event loop; at once (still from the event loop) when none is awaited now. Dropped when
// `context` goes first.
void whenNoAnswerAwaited(QObject *context, std::function<void()> call);
// The same, once no press waits in a box or a window any more nor shows a notice, and each has
// returned: a launcher's window may stay open, as no press goes on after it.
void whenNoPressRuns(QObject *context, std::function<void()> call);

// Closes every notice shown now (a box with OK alone), as if read: the press that shows it goes on.
void closeNotices();

// What a window asks before it drops typed entries that are not saved.
QString unsavedEntryQuestion();
// Asks `question` (Yes and No, question icon, the program's name for title); true on Yes, when
// the user lets the entries go.
bool abandonEntry(const QString &question = unsavedEntryQuestion());

// Whether the locked screen's covers hide the program's windows now (LockedScreen).
bool covered();

// Shows a window modally and returns its result. The window is first placed (placeOnOwner) and
// the keyboard focus is marked from then on (markFocus). `wholePress`: the press that shows it
// waits for it only, and does no work of its own after it (a launcher's window). While the locked
// screen stands, only its own windows show, on its covers; another is answered as closed unread
// (LockedScreen::answeredUnderCovers).
int ShowModal(QDialog *dialog, bool wholePress = false);

// Fits the window into the available area of its owner's screen and, unless it has placed itself,
// centres it on the window that opens it (its parent, else the active window, else the screen).
void placeOnOwner(QDialog *dialog);

// Puts a small tool window beside `window` (right, else left, else below, else above) so that it
// covers none of its controls.
void placeBeside(QWidget *tool, QWidget *window);

// From the first call on, a frame drawn around the control holding the keyboard focus marks it in
// every window, in a colour that stands out from the background the window is painted in.
void markFocus();
// The marker widget, for tests; null before markFocus.
QWidget *focusMarker();

// Columns narrower than this are markers or hidden on purpose and need no heading.
constexpr int MarkerWidth = 20;
// From the first call on, a grid column the program makes narrower than its heading is widened to
// show the heading whole, in every window (markers and hidden headings excepted).
void keepHeadingsWhole();

// Test seams: a responder answers each box (its return value is the button pressed) and each
// modal show (it may set the window's fields and returns its result) instead of a person.
using MsgBoxResponder = std::function<int(const MsgBoxCall &)>;
using ModalResponder = std::function<int(QDialog *)>;
void setMsgBoxResponder(MsgBoxResponder responder);
void setModalResponder(ModalResponder responder);
// Words told without a box (news that takes no keyboard): a test's box responder hears them as it
// hears a box; false when none is set, and they are shown.
bool toldToScript(const MsgBoxCall &call);

} // namespace Ui
