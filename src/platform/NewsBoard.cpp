#include "NewsBoard.h"

#include "KeyboardOnClick.h"
#include "Ui.h"
#include "WindowFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>

#include <memory>

namespace {

QPointer<NewsBoard> &theBoard()
{
    static QPointer<NewsBoard> board;
    return board;
}

QStyle::StandardPixmap iconOf(int style)
{
    switch (style & 0x70) {
    case Ui::Critical:
        return QStyle::SP_MessageBoxCritical;
    case Ui::Exclamation:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

// The board's width, and the part of its screen's height it may take before it scrolls.
constexpr int Width = 460;
constexpr double MostOfScreen = 0.6;
constexpr int Margin = 16;

// One piece of news, as tall as its words at the width it is given. The words break between words
// where they can and anywhere else (a spool file's path), so that none is cut at the edge; they are
// shown as told, so that a path copied from them is the path.
class NewsWords : public QTextEdit
{
public:
    explicit NewsWords(const QString &text)
    {
        setObjectName(QStringLiteral("txtNews"));
        setReadOnly(true);
        // The words can be copied; the keyboard stays off them.
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        setPlainText(text);
        // Its height is its words' at the width its row gives it, narrower than the board's: a fixed
        // policy would hold it to its hint's height, measured at the board's width, its last lines cut.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Measured once a width: the board asks every row at each piece of news it adds, and a
        // measure lays the words out anew; the words never change, their font may.
        if (const auto known = m_heights.constFind(width); known != m_heights.cend())
            return *known;
        const std::unique_ptr<QTextDocument> measured(document()->clone());
        measured->setDefaultFont(document()->defaultFont());
        measured->setDefaultTextOption(document()->defaultTextOption());
        measured->setDocumentMargin(document()->documentMargin());
        measured->setTextWidth(qMax(1, width - 2 * frameWidth()));
        const int height = qCeil(measured->size().height()) + 2 * frameWidth();
        m_heights.insert(width, height);
        return height;
    }
    QSize sizeHint() const override { return { Width, heightForWidth(Width) }; }
    QSize minimumSizeHint() const override { return { 0, heightForWidth(Width) }; }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_heights.clear();
        QTextEdit::changeEvent(event);
    }

private:
    mutable QHash<int, int> m_heights;
};

// The part of `area` that `window`'s controls (its buttons and boxes) take up, and then the part the
// window itself takes up.
std::pair<qint64, qint64> covered(const QRect &area, const QWidget *window)
{
    const auto overlap = [&area](const QRect &r) {
        const QRect common = area.intersected(r);
        return qint64(common.width()) * common.height();
    };
    qint64 controls = 0;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisible() && !w->isWindow() && w->focusPolicy() != Qt::NoFocus)
            controls += overlap(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    return { controls, overlap(window->frameGeometry()) };
}

} // namespace

void NewsBoard::tell(const QString &text, int style)
{
    if (!theBoard())
        theBoard() = new NewsBoard;
    theBoard()->add(text, style);
}

void NewsBoard::clear()
{
    if (theBoard())
        theBoard()->close();
}

NewsBoard *NewsBoard::board()
{
    return theBoard();
}

NewsBoard::NewsBoard()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NewsBoard"));
    setWindowTitle(Ui::appTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    // Typing goes on where the user types: the board takes the keyboard only when clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A desktop without a window manager activates no window on a click: the board would show the
    // user's click and leave their Enter to the window behind it.
    KeyboardOnClick::installOnWindow(this);
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->addStretch();
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("scrNews"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(list);
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll);
    layout->addLayout(buttons);
    setFixedWidth(Width);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &NewsBoard::lookAgainSoon);
}

void NewsBoard::add(const QString &text, int style)
{
    m_texts << text;
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel;
    const int side = this->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(this->style()->standardIcon(iconOf(style), nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *words = new NewsWords(text);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(words, 1);
    m_list->insertLayout(m_list->count() - 1, row);
    // A row added to a board already shown counts in its size only once shown, which its layout
    // does a moment later: the board would stay a row short, the newest words under the fold.
    icon->show();
    words->show();
    const int most = int((screen() ? screen()->availableGeometry().height() : 768) * MostOfScreen);
    // The words wrap: the list is as tall as they are at the board's width, not as a guess at
    // another width would make it (rows cut off, or blank space below them).
    const QMargins margins = layout()->contentsMargins();
    const QWidget *list = m_scroll->widget();
    const int across = Width - margins.left() - margins.right();
    m_scroll->setFixedHeight(
        qMin(list->hasHeightForWidth() ? list->heightForWidth(across) : list->sizeHint().height(), most));
    adjustSize();
    // A list taller than the board shows its newest words: the list's new height counts once its
    // layout has run.
    QTimer::singleShot(0, m_scroll, [scroll = m_scroll] {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
    // Grown, it stays where it stands, as far as its screen lets its foot show.
    if (m_placed && isVisible())
        WindowFit::pullOntoScreen(this);
    standWhereItBelongs();
}

void NewsBoard::standWhereItBelongs()
{
    m_lookingAgain = false;
    if (m_closed)
        return;
    if (Ui::covered()) {
        hide();
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!m_placed)
        placeFirst();
    // One of the topmost modal window's own: its modality blocks no click or key meant for the board.
    create();
    windowHandle()->setTransientParent(modal ? modal->windowHandle() : nullptr);
    if (!isVisible())
        show();
    raise();
}

void NewsBoard::lookAgainSoon()
{
    if (std::exchange(m_lookingAgain, true))
        return;
    QTimer::singleShot(0, this, &NewsBoard::standWhereItBelongs);
}

void NewsBoard::placeFirst()
{
    const QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    if (front == this)
        front = nullptr;
    QScreen *at = front ? front->screen() : QGuiApplication::primaryScreen();
    if (!at)
        return;
    const QRect area = at->availableGeometry();
    // Before the window manager frames it, its title bar is not yet counted.
    const int titleBar = frameGeometry().height() > height()
        ? 0
        : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize size(frameGeometry().width(), frameGeometry().height() + titleBar);
    const int left = area.left() + Margin;
    const int right = area.right() - size.width() - Margin;
    const int top = area.top() + Margin;
    const int bottom = area.bottom() - size.height() - Margin;
    const int middleX = area.center().x() - size.width() / 2;
    const int middleY = area.center().y() - size.height() / 2;
    // The bottom right corner first, where nothing else is less covered.
    const QList<QPoint> places { { right, bottom }, { left, bottom }, { right, top }, { left, top },
        { middleX, bottom }, { middleX, top }, { right, middleY }, { left, middleY } };
    QPoint best = places.first();
    if (front) {
        auto least = covered(QRect(best, size), front);
        for (const QPoint &place : places) {
            const auto here = covered(QRect(place, size), front);
            if (here < least) {
                least = here;
                best = place;
            }
        }
    }
    move(best);
    m_placed = true;
}

void NewsBoard::closeEvent(QCloseEvent *event)
{
    // Closed for good, though deleted only later: after Log Out the log-in dialog's own event loop
    // holds its deletion back, and its showing would bring the board back, the last user's words
    // on it. News told from now on starts a board of its own.
    m_closed = true;
    qApp->removeEventFilter(this);
    disconnect(qApp, &QGuiApplication::focusWindowChanged, this, nullptr);
    if (theBoard() == this)
        theBoard() = nullptr;
    m_texts.clear();
    QWidget::closeEvent(event);
}

void NewsBoard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool NewsBoard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate: {
        // Another window came or went: a modal one, a cover, the windows back after the unlock.
        const auto *widget = qobject_cast<const QWidget *>(watched);
        if (widget && widget->isWindow() && widget != this)
            lookAgainSoon();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
