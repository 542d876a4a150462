#include "Ui.h"
#include "BusyCursor.h"
#include "LockedScreen.h"
#include "ReadableValues.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace Ui {

namespace {
MsgBoxResponder &msgBoxResponder()
{
    static MsgBoxResponder r;
    return r;
}

ModalResponder &modalResponder()
{
    static ModalResponder r;
    return r;
}

QList<AwaitedAnswer> &awaited()
{
    static QList<AwaitedAnswer> a;
    return a;
}

// The presses under way, the innermost last.
QStringList &presses()
{
    static QStringList p;
    return p;
}

QString currentPress()
{
    return presses().isEmpty() ? QString() : presses().constLast();
}

const char *const WaitingNameProperty = "waitingName";
const char *const OnlyReadProperty = "onlyRead";
const char *const KindProperty = "windowKind";

// The message boxes shown now that tell and ask nothing.
QList<QPointer<QMessageBox>> &noticesShown()
{
    static QList<QPointer<QMessageBox>> n;
    return n;
}

struct AfterAnswers
{
    QPointer<QObject> context;
    std::function<void()> call;
    bool launchersMayStay = false; // a launcher's window may still be awaited
};

QList<AfterAnswers> &afterAnswers()
{
    static QList<AfterAnswers> calls;
    return calls;
}

bool due(const AfterAnswers &after)
{
    // A launcher's window is never a box, and no press goes on after it.
    return !after.launchersMayStay ? awaited().isEmpty()
                                   : std::all_of(awaited().cbegin(), awaited().cend(),
                                       [](const AwaitedAnswer &a) { return a.wholePress; });
}

// From the event loop: the press whose answer came last returns first. A call not due yet waits for
// the end of another answer.
void runAfterAnswers()
{
    QTimer::singleShot(0, qApp, [] {
        QList<AfterAnswers> now;
        QList<AfterAnswers> &all = afterAnswers();
        for (auto it = all.begin(); it != all.end();) {
            if (due(*it)) {
                now.append(std::move(*it));
                it = all.erase(it);
            } else {
                ++it;
            }
        }
        for (const AfterAnswers &after : std::as_const(now)) {
            if (after.context)
                after.call();
        }
    });
}

void whenDue(AfterAnswers after)
{
    const bool now = due(after);
    afterAnswers().append(std::move(after));
    if (now)
        runAfterAnswers();
}

// A box or a modal window, from its show to its answer, however the answer comes.
class Awaiting
{
public:
    explicit Awaiting(AwaitedAnswer answer) { awaited().append(std::move(answer)); }
    ~Awaiting()
    {
        awaited().removeLast();
        if (std::any_of(afterAnswers().cbegin(), afterAnswers().cend(), due))
            runAfterAnswers();
    }
    Awaiting(const Awaiting &) = delete;
    Awaiting &operator=(const Awaiting &) = delete;
};

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A frame around the control with the keyboard focus, laid over it as a child of its window and
// transparent everywhere but on the frame itself. It never joins the control's own parent: a
// container that takes each child it is given as a pane or page (a splitter does) would lay the
// frame out as one of its own.
class FocusMarker : public QWidget
{
public:
    static constexpr int Width = 2;

    FocusMarker()
    {
        setObjectName(QStringLiteral("focusMarker"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void follow(QWidget *focused)
    {
        for (const QPointer<QWidget> &w : std::as_const(m_watched))
            if (w)
                w->removeEventFilter(this);
        m_watched.clear();
        m_target = markedControl(focused);
        if (!m_target) {
            hide();
            setParent(nullptr);
            return;
        }
        QWidget *window = m_target->window();
        if (parentWidget() != window)
            setParent(window);
        // The control moves in its window when it or any container around it moves or resizes.
        for (QWidget *w = m_target; w != window; w = w->parentWidget()) {
            w->installEventFilter(this);
            m_watched.append(w);
        }
        update(); // the colour follows the background the control stands on
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour());
    }

private:
    // A line edit inside a spin box or a combo box is marked as that box.
    static QWidget *markedControl(QWidget *w)
    {
        while (w && !w->isWindow() && w->parentWidget()
            && (qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                || qobject_cast<QComboBox *>(w->parentWidget())))
            w = w->parentWidget();
        return w && !w->isWindow() ? w : nullptr;
    }

    void place()
    {
        QWidget *window = parentWidget();
        if (!m_target || !m_target->isVisible() || !window) {
            hide();
            return;
        }
        QRect frame = QRect(m_target->mapTo(window, QPoint()), m_target->size())
                          .adjusted(-Width - 1, -Width - 1, Width + 1, Width + 1);
        // In a scrolled view the frame goes around what the view shows of the control.
        for (QWidget *w = m_target->parentWidget(); w && w != window; w = w->parentWidget()) {
            const auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
            if (area && area->viewport() == w)
                frame &= QRect(w->mapTo(window, QPoint()), w->size());
        }
        frame &= window->rect();
        if (frame.width() <= 2 * Width || frame.height() <= 2 * Width) {
            hide();
            return;
        }
        setGeometry(frame);
        setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(Width, Width, -Width, -Width))));
        show();
        raise();
    }

    // The highlight colour, unless the background is too near it; then black or yellow.
    QColor colour() const
    {
        const QWidget *ground = m_target ? m_target->parentWidget() : parentWidget();
        const QColor back = ground ? ground->palette().color(QPalette::Window) : Qt::white;
        auto distance = [&back](const QColor &c) { return qAbs(qGray(c.rgb()) - qGray(back.rgb())); };
        const QColor highlight = palette().color(QPalette::Highlight);
        if (distance(highlight) >= 80)
            return highlight;
        return distance(Qt::black) > distance(Qt::yellow) ? QColor(Qt::black) : QColor(Qt::yellow);
    }

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched; // the control and the containers around it
};

QPointer<FocusMarker> &marker()
{
    static QPointer<FocusMarker> m;
    return m;
}

// The window a box or a dialog opens over: the active one, but never the line that says the
// database waits, which goes when the wait ends and would take its boxes with it.
QWidget *activeOwner()
{
    QWidget *active = QApplication::activeWindow();
    return BusyCursor::isDatabaseWaitLine(active) ? nullptr : active;
}

// Whether another shown window of the dialog's kind stands at that place, or less than `near` from it.
bool standsOnAnother(const QDialog *dialog, QPoint place, int near)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget *w) {
        const QPoint apart = w->pos() - place;
        return w != dialog && w->isVisible() && w->objectName() == dialog->objectName()
            && qAbs(apart.x()) < near && qAbs(apart.y()) < near;
    });
}

// "frmSOPDetails": "SOP Details".
QString wordsOf(QString name)
{
    if (name.startsWith(u"frm"))
        name.remove(0, 3);
    static const QRegularExpression boundary(
        QStringLiteral("(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
    return name.split(boundary, Qt::SkipEmptyParts).join(u' ').trimmed();
}

QList<std::pair<QMessageBox::StandardButton, MsgBoxResult>> buttonsOf(int style)
{
    switch (style & 0x7) {
    case OKCancel:
        return { { QMessageBox::Ok, OK }, { QMessageBox::Cancel, Cancel } };
    case AbortRetryIgnore:
        return { { QMessageBox::Abort, Abort }, { QMessageBox::Retry, Retry },
            { QMessageBox::Ignore, Ignore } };
    case YesNoCancel:
        return { { QMessageBox::Yes, Yes }, { QMessageBox::No, No }, { QMessageBox::Cancel, Cancel } };
    case YesNo:
        return { { QMessageBox::Yes, Yes }, { QMessageBox::No, No } };
    case RetryCancel:
        return { { QMessageBox::Retry, Retry }, { QMessageBox::Cancel, Cancel } };
    default:
        return { { QMessageBox::Ok, OK } };
    }
}
} // namespace

QString appTitle()
{
    return QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer");
}

int lastButtonDefault(int style)
{
    return (style & ~0x300) | (int(buttonsOf(style).size() - 1) << 8);
}

int MsgBox(const QString &text, int style, const QString &title)
{
    const MsgBoxCall call = LockedScreen::asked({ text, style, title });
    if (const std::optional<int> unseen = LockedScreen::answeredUnseen(call))
        return *unseen;
    const bool notice = call.buttons() == OKOnly;
    AwaitedAnswer asked;
    asked.box = true;
    asked.asked = call.text;
    asked.over = kindOf(activeOwner());
    asked.notice = notice;
    asked.press = currentPress();
    const Awaiting answer(std::move(asked));
    if (msgBoxResponder())
        return msgBoxResponder()(call);

    QWidget *cover = LockedScreen::boxOwner();
    QMessageBox box(iconOf(call.style), call.title.isEmpty() ? appTitle() : call.title, call.text,
        QMessageBox::NoButton, cover ? cover : activeOwner());
    LockedScreen::standOnCovers(&box);
    const auto buttons = buttonsOf(call.style);
    for (const auto &b : buttons)
        box.addButton(b.first);
    // 256 and 512 name the second and the third button as the one Enter presses.
    const qsizetype defaultIndex = qMin<qsizetype>((call.style >> 8) & 0x3, buttons.size() - 1);
    box.setDefaultButton(buttons.at(defaultIndex).first);
    if (notice)
        noticesShown().append(&box);
    {
        const UserAction::WaitingForUser waiting;
        box.exec();
    }
    noticesShown().removeAll(&box);
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &b : buttons) {
        if (b.first == clicked)
            return b.second;
    }
    // Closed without a button: the cancel button's answer, or the only button's.
    return call.buttons() == OKOnly ? OK : call.buttons() == YesNo ? No : Cancel;
}

int answersAwaited()
{
    return int(awaited().size());
}

QList<AwaitedAnswer> awaitedAnswers()
{
    return awaited();
}

QList<AwaitedAnswer> pressesWaiting()
{
    QList<AwaitedAnswer> waiting;
    for (const AwaitedAnswer &a : std::as_const(awaited())) {
        if (!a.wholePress && !a.notice)
            waiting.append(a);
    }
    return waiting;
}

Press::Press(const QAbstractButton *button)
{
    // The mnemonic's mark is not read: "Save and &Verify" is "Save and Verify".
    presses().append((button->text().isEmpty() ? button->toolTip() : button->text()).remove(u'&'));
}

Press::~Press()
{
    presses().removeLast();
}

void setWaitingName(QWidget *window, const QString &name)
{
    window->setProperty(WaitingNameProperty, name);
}

void markOnlyRead(QWidget *window)
{
    window->setProperty(OnlyReadProperty, true);
}

bool isOnlyRead(const QWidget *window)
{
    return window->property(OnlyReadProperty).toBool();
}

void whenNoAnswerAwaited(QObject *context, std::function<void()> call)
{
    whenDue({ context, std::move(call), false });
}

void whenNoPressRuns(QObject *context, std::function<void()> call)
{
    whenDue({ context, std::move(call), true });
}

void closeNotices()
{
    for (const QPointer<QMessageBox> &box : std::as_const(noticesShown())) {
        if (box)
            box->done(QMessageBox::Ok);
    }
}

void setKind(QWidget *window, const QString &kind)
{
    window->setProperty(KindProperty, kind.trimmed());
}

QString kindOf(const QWidget *window)
{
    if (!window)
        return {};
    const QString kind = window->property(KindProperty).toString();
    if (!kind.isEmpty())
        return kind;
    // Their users know them by the heading they show.
    static const QHash<QString, QString> untitled {
        { QStringLiteral("frmReceivableEntry"), QStringLiteral("Receivable Request Entry") },
        { QStringLiteral("frmReceivableSearch"), QStringLiteral("Registered Outpatients") },
        { QStringLiteral("frmSOPDetails"), QStringLiteral("Standard Operating Procedure Details") },
    };
    QString name = window->objectName();
    // Qt's own classes name no kind of the program's.
    if (name.isEmpty() && !QByteArray(window->metaObject()->className()).startsWith('Q'))
        name = QString::fromLatin1(window->metaObject()->className());
    const QString named = untitled.value(name, wordsOf(name));
    return named.isEmpty() ? QStringLiteral("Window") : named;
}

QString unsavedEntryQuestion()
{
    return QStringLiteral("Data is not saved. Abandon current entry?");
}

bool abandonEntry(const QString &question)
{
    return MsgBox(question, Question | YesNo) == Yes;
}

void placeOnOwner(QDialog *dialog)
{
    // A maximised window fills the screen and is placed by it.
    if (dialog->isMaximized())
        return;
    QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : activeOwner();
    if (owner == dialog || (owner && !owner->isVisible()))
        owner = nullptr;
    QScreen *screen = owner ? owner->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int titleBar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);

    // The layout takes the widths its lists were given while their rows were read before the
    // window is measured, or a window would be placed at a width it grows past when shown.
    if (dialog->layout())
        dialog->layout()->activate();
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    // A window is never smaller than its layout's least size: a form that would not fit the screen
    // scrolls within it (WindowFit::scrollAllBut).
    const QSize fitted = dialog->size().boundedTo(area.size() - QSize(0, titleBar));
    if (fitted != dialog->size())
        dialog->resize(fitted);

    QPoint topLeft = dialog->pos();
    if (!dialog->testAttribute(Qt::WA_Moved)) {
        const QRect around = owner ? owner->frameGeometry() : area;
        topLeft = around.center() - QPoint(dialog->width() / 2, (dialog->height() + titleBar) / 2);
    }
    const auto onScreen = [&](QPoint p) {
        return QPoint(qBound(area.left(), p.x(), qMax(area.left(), area.right() + 1 - dialog->width())),
            qBound(area.top(), p.y(), qMax(area.top(), area.bottom() + 1 - dialog->height() - titleBar)));
    };
    // A window opened where another of its kind stands (a second result) stands below and right of
    // it, as far as the screen has room, so that each can be seen.
    for (int step = 0; step < 10 && standsOnAnother(dialog, onScreen(topLeft), titleBar); ++step)
        topLeft += QPoint(titleBar, titleBar);
    topLeft = onScreen(topLeft);
    // Before a window shows, X11 does not know its frame: a place moved to then is taken for the
    // frame's or for the contents' depending on whether the native window was made yet and on what
    // set its geometry last. The window is given the place of its contents, always taken as such,
    // and the window manager puts the title bar above them.
    if (!dialog->isVisible() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        dialog->setGeometry(QRect(topLeft + QPoint(0, titleBar), dialog->size()));
        return;
    }
    dialog->move(topLeft);
}

void placeBeside(QWidget *tool, QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect taken = window->frameGeometry();
    const QSize size = tool->frameGeometry().size().expandedTo(tool->sizeHint());
    const QList<QPoint> places { { taken.right() + 1, taken.top() },
        { taken.left() - size.width(), taken.top() }, { taken.left(), taken.bottom() + 1 },
        { taken.left(), taken.top() - size.height() } };
    for (const QPoint &p : places) {
        if (area.contains(QRect(p, size))) {
            tool->move(p);
            return;
        }
    }
    // No room beside it: the corner of the screen farthest from the window's middle.
    const QPoint middle = taken.center();
    tool->move(middle.x() < area.center().x() ? area.right() + 1 - size.width() : area.left(),
        middle.y() < area.center().y() ? area.bottom() + 1 - size.height() : area.top());
}

void markFocus()
{
    static bool marking = false;
    if (marking || !qApp)
        return;
    marking = true;
    // The marker lives in the window of the focused control and goes with it when that window
    // closes; the next focus change makes a new one.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        if (!marker())
            marker() = new FocusMarker;
        marker()->follow(now);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        if (marker() && !marker()->parentWidget())
            delete marker();
    });
}

QWidget *focusMarker()
{
    return marker();
}

namespace {

void widenToHeading(QHeaderView *header, int section)
{
    if (header->isHidden() || header->sectionSize(section) < MarkerWidth)
        return;
    const int needed = header->sectionSizeHint(section);
    if (header->sectionSize(section) < needed)
        header->resizeSection(section, needed);
}

void widenAllToHeadings(QHeaderView *header)
{
    for (int section = 0; section < header->count(); ++section)
        widenToHeading(header, section);
}

// Follows each column heading row from the first time it shows.
class HeadingKeeper : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *header = event->type() == QEvent::Show ? qobject_cast<QHeaderView *>(watched) : nullptr;
        if (header && header->orientation() == Qt::Horizontal) {
            if (!header->property("headingsKept").toBool()) {
                header->setProperty("headingsKept", true);
                connect(header, &QHeaderView::sectionResized, header,
                    [header](int section) { widenToHeading(header, section); });
                connect(header, &QHeaderView::sectionCountChanged, header,
                    [header] { widenAllToHeadings(header); });
            }
            widenAllToHeadings(header);
        }
        return false;
    }
};

} // namespace

void keepHeadingsWhole()
{
    static bool keeping = false;
    if (keeping || !qApp)
        return;
    keeping = true;
    auto *keeper = new HeadingKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
}

bool covered()
{
    return LockedScreen::covered();
}

int ShowModal(QDialog *dialog, bool wholePress)
{
    if (const std::optional<int> unseen = LockedScreen::answeredUnderCovers(dialog))
        return *unseen;
    markFocus();
    keepHeadingsWhole();
    keepValuesReadable();
    placeOnOwner(dialog);
    QWidget *over = activeOwner();
    if (!over && dialog->parentWidget())
        over = dialog->parentWidget()->window();
    LockedScreen::opensOver(dialog, over);
    AwaitedAnswer shown;
    shown.asked = dialog->windowTitle();
    shown.knownAs = dialog->property(WaitingNameProperty).toString();
    shown.over = kindOf(over);
    shown.wholePress = wholePress;
    shown.press = currentPress();
    shown.onlyRead = isOnlyRead(dialog);
    const Awaiting answer(std::move(shown));
    if (modalResponder())
        return modalResponder()(dialog);
    const UserAction::WaitingForUser waiting;
    return dialog->exec();
}

void setMsgBoxResponder(MsgBoxResponder responder)
{
    msgBoxResponder() = std::move(responder);
}

void setModalResponder(ModalResponder responder)
{
    modalResponder() = std::move(responder);
}

bool toldToScript(const MsgBoxCall &call)
{
    if (!msgBoxResponder())
        return false;
    msgBoxResponder()(call);
    return true;
}

} // namespace Ui
