#include "NewsBoard.h"

#include "Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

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
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrNews"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(list);
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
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
    auto *words = new QLabel(text);
    words->setObjectName(QStringLiteral("lblNews"));
    words->setWordWrap(true);
    // The words can be copied (a spool file's path); the keyboard stays off them.
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(icon);
    row->addWidget(words, 1);
    m_list->insertLayout(m_list->count() - 1, row);
    // A row added to a board already shown counts in its size only once shown, which its layout
    // does a moment later: the board would stay a row short, the newest words under the fold.
    icon->show();
    words->show();
    const int most = int((screen() ? screen()->availableGeometry().height() : 768) * MostOfScreen);
    auto *scroll = findChild<QScrollArea *>();
    // The words wrap: the list is as tall as they are at the board's width, not as a guess at
    // another width would make it (rows cut off, or blank space below them).
    const QMargins margins = layout()->contentsMargins();
    const QWidget *list = scroll->widget();
    const int across = Width - margins.left() - margins.right();
    scroll->setFixedHeight(
        qMin(list->hasHeightForWidth() ? list->heightForWidth(across) : list->sizeHint().height(), most));
    adjustSize();
    // A list taller than the board shows its newest words: the list's new height counts once its
    // layout has run.
    QTimer::singleShot(0, scroll,
        [scroll] { scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum()); });
    m_placed = false;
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
        placeInCorner();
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

void NewsBoard::placeInCorner()
{
    const QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    QScreen *at = front ? front->screen() : QGuiApplication::primaryScreen();
    if (!at)
        return;
    const QRect area = at->availableGeometry();
    // Before the window manager frames it, its title bar is not yet counted.
    const int titleBar = frameGeometry().height() > height()
        ? 0
        : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    move(area.right() - frameGeometry().width() - Margin,
        area.bottom() - frameGeometry().height() - titleBar - Margin);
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
