#include "LockedScreen.h"
#include "Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace LockedScreen {

namespace {

const char *const OwnTitleProperty = "titleUnderCover";
const char *const StandsOverProperty = "standsOver";

QPointer<QWidget> &cover()
{
    static QPointer<QWidget> c;
    return c;
}

// How many of the lock's own windows (the stand-by) are shown now, one inside another.
int &ownShown()
{
    static int n = 0;
    return n;
}

std::optional<Acting> &acting()
{
    static std::optional<Acting> a;
    return a;
}

// A frameless window painted in one colour over a whole screen; it takes no close request.
class Cover : public QWidget
{
public:
    explicit Cover(QScreen *screen)
    {
        setObjectName(QStringLiteral("lockCover"));
        // A window list names it as the program names itself everywhere else.
        setWindowTitle(Ui::appTitle());
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // It paints every pixel itself: what its memory held before (another window's pixels) never
        // shows through.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setScreen(screen);
        setGeometry(screen->geometry());
    }

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
    void paintEvent(QPaintEvent *event) override { QPainter(this).fillRect(event->rect(), Qt::black); }
};

// Whether the window stands on top of the others (a cover, a box asked over it, the database's
// waiting line), or opens from one that does.
bool standsOnTop(const QWidget *window)
{
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (w->isWindow() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    }
    return false;
}

// The window's own title, kept while a cover stood, given back.
void giveTitleBack(QWidget *window)
{
    const QVariant own = window->property(OwnTitleProperty);
    if (!own.isValid())
        return;
    window->setProperty(OwnTitleProperty, QVariant());
    window->setWindowTitle(own.toString());
}

// While a cover stands: the windows under it carry the program's title, and each keeps the last
// title it was given, which it gets back when the cover goes.
class TitlesUnderCover : public QObject
{
public:
    TitlesUnderCover()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            hideTitle(w);
        qApp->installEventFilter(this);
    }

    ~TitlesUnderCover() override
    {
        qApp->removeEventFilter(this);
        for (QWidget *w : QApplication::topLevelWidgets())
            giveTitleBack(w);
    }

    TitlesUnderCover(const TitlesUnderCover &) = delete;
    TitlesUnderCover &operator=(const TitlesUnderCover &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowTitleChange && !m_renaming && watched->isWidgetType())
            hideTitle(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void hideTitle(QWidget *window)
    {
        if (!window->isWindow() || standsOnTop(window))
            return;
        window->setProperty(OwnTitleProperty, window->windowTitle());
        const QScopedValueRollback renaming(m_renaming, true);
        window->setWindowTitle(Ui::appTitle());
    }

    bool m_renaming = false;
};

// The notice a press shows now, the last one when several do.
std::optional<Ui::AwaitedAnswer> noticeShown()
{
    const QList<Ui::AwaitedAnswer> awaited = Ui::awaitedAnswers();
    const auto notice = std::find_if(
        awaited.crbegin(), awaited.crend(), [](const Ui::AwaitedAnswer &a) { return a.notice; });
    return notice == awaited.crend() ? std::nullopt : std::make_optional(*notice);
}

// While it lives, the stand-by acts for the locked user in the presses left running.
class PressesFinishing
{
public:
    explicit PressesFinishing(Acting on) { acting() = std::move(on); }
    ~PressesFinishing() { acting().reset(); }
    PressesFinishing(const PressesFinishing &) = delete;
    PressesFinishing &operator=(const PressesFinishing &) = delete;
};

// The window a window was opened over, else its parent's window.
QWidget *below(const QWidget *window)
{
    if (const auto over = window->property(StandsOverProperty).value<QPointer<QWidget>>(); over)
        return over->window();
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

} // namespace

bool covered()
{
    return !cover().isNull();
}

int showOnCovers(QDialog *window)
{
    const QScopedValueRollback shown(ownShown(), ownShown() + 1);
    return Ui::ShowModal(window);
}

Closing::Closing(const QString &whose, const QString &window)
    : m_before(std::exchange(acting(), Acting { whose, window, true }))
{
}

Closing::~Closing()
{
    acting() = m_before;
}

QString closingQuestion(const QString &question, const QString &whose, const QString &window)
{
    return QStringLiteral("\"%1\" holds work of %2 that is not saved.\n\n%3\n\nYes loses that work; No keeps "
                          "it, and the program stays locked.")
        .arg(window, whose, question);
}

QString pressQuestion(const QString &question, const QString &whose, const QString &window)
{
    return QStringLiteral("The work of %1 in \"%2\" asks:\n\n%3").arg(whose, window, question);
}

bool finishRunningPresses(QObject *context, const QString &whose, std::function<void()> then)
{
    const std::optional<Ui::AwaitedAnswer> notice = noticeShown();
    if (!notice || !Ui::pressesWaiting().isEmpty())
        return false;
    auto finishing = std::make_shared<PressesFinishing>(
        Acting { whose, notice->over.isEmpty() ? QStringLiteral("Window") : notice->over, false });
    Ui::whenNoPressRuns(context, [finishing, then = std::move(then)]() mutable {
        finishing.reset();
        then();
    });
    Ui::closeNotices();
    return true;
}

void opensOver(QWidget *window, QWidget *below)
{
    if (below && below->window() != window)
        window->setProperty(StandsOverProperty, QVariant::fromValue(QPointer<QWidget>(below->window())));
}

Standing windowsAsTheyStand()
{
    Standing standing;
    standing.control = QApplication::focusWidget();
    QSet<const QWidget *> seen;
    for (QWidget *w = QApplication::activeWindow(); w && !seen.contains(w); w = below(w)) {
        seen.insert(w);
        standing.windows.append(w);
    }
    return standing;
}

void bringBack(const Standing &stood, QObject *context)
{
    QList<QPointer<QWidget>> windows;
    for (const QPointer<QWidget> &w : stood.windows) {
        if (w && w->isVisible())
            windows.append(w);
    }
    if (windows.isEmpty())
        return;
    // Each comes over the one it stood over, and last the user's, which has the keyboard: a window
    // manager that hands the keyboard on by the order windows had it (as it does when a window
    // closes) then goes down the same windows.
    const auto takeBack = [windows, control = stood.control] {
        for (auto w = windows.crbegin(); w != windows.crend(); ++w) {
            if (!*w || !(*w)->isVisible())
                continue;
            (*w)->raise();
            (*w)->activateWindow();
        }
        const QPointer<QWidget> &user = windows.constFirst();
        if (user && control && control->window() == user)
            control->setFocus(Qt::ActiveWindowFocusReason);
    };
    takeBack();
    QTimer::singleShot(0, context, takeBack);
}

Ui::MsgBoxCall asked(Ui::MsgBoxCall call)
{
    const std::optional<Acting> &on = acting();
    if (!on || call.buttons() == Ui::OKOnly)
        return call;
    call.text = on->closing ? closingQuestion(call.text, on->whose, on->window)
                            : pressQuestion(call.text, on->whose, on->window);
    call.style = Ui::lastButtonDefault(call.style);
    call.title = Ui::appTitle();
    return call;
}

std::optional<int> answeredUnseen(const Ui::MsgBoxCall &call)
{
    if (acting() && !acting()->closing && call.buttons() == Ui::OKOnly)
        return Ui::OK;
    return std::nullopt;
}

QWidget *boxOwner()
{
    return cover();
}

void standOnCovers(QWidget *box)
{
    if (!covered() || box->isVisible())
        return;
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Asked on the cover (the log-in box of Unlock), it reads as it always does.
    giveTitleBack(box);
}

std::optional<int> answeredUnderCovers(QDialog *dialog)
{
    if (!covered())
        return std::nullopt;
    if (ownShown() > 0 || standsOnTop(dialog)) {
        standOnCovers(dialog);
        return std::nullopt;
    }
    dialog->setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

} // namespace LockedScreen

LockCovers::LockCovers()
    : m_stood(LockedScreen::windowsAsTheyStand())
{
    for (QScreen *screen : QGuiApplication::screens()) {
        auto cover = std::make_unique<LockedScreen::Cover>(screen);
        cover->show();
        m_covers.push_back(std::move(cover));
    }
    if (m_covers.empty())
        return;
    LockedScreen::cover() = m_covers.front().get();
    m_titles = std::make_unique<LockedScreen::TitlesUnderCover>();
}

LockCovers::~LockCovers()
{
    m_titles.reset();
    LockedScreen::cover() = nullptr;
}

QWidget *LockCovers::over(const QWidget *window) const
{
    for (const std::unique_ptr<QWidget> &cover : m_covers) {
        if (window && cover->screen() == window->screen())
            return cover.get();
    }
    return m_covers.empty() ? nullptr : m_covers.front().get();
}
