#include "WindowFit.h"
#include "LockedScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <climits>
#include <optional>

namespace WindowFit {

namespace {

// The scrolled part of a window: as large as its form asks where the screen has room for it
// beside the window's kept items, and no larger than that room where it has not.
class FormScroll : public QScrollArea
{
public:
    FormScroll(QWidget *window, QBoxLayout *layout)
        : QScrollArea(window)
        , m_layout(layout)
    {
        setObjectName(QStringLiteral("scrolledForm"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // The window's own background shows through, whatever paints it.
        viewport()->setAutoFillBackground(false);
        viewport()->installEventFilter(this);
        window->installEventFilter(this);
    }

    QSize sizeHint() const override { return fitted(widget() ? widget()->sizeHint() : QSize()); }
    QSize minimumSizeHint() const override
    {
        return fitted(widget() ? widget()->minimumSizeHint() : QSize());
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::event(event);
    }

    // The form's measures changed (a list widened to its columns): the window measures the area
    // again and the area its scroll bars.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == viewport() && event->type() == QEvent::LayoutRequest)
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        // A window that grew once shown (a scroll bar the form takes) stays on the screen.
        if (watched == window() && event->type() == QEvent::Resize && window()->isVisible())
            pullOntoScreen(window());
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize fitted(QSize need) const
    {
        const QSize left = roomLeft();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        if (need.height() > left.height())
            need.rwidth() += bar;
        if (need.width() > left.width())
            need.rheight() += bar;
        return need.boundedTo(left);
    }

    // The window's room less its margins, its menu bar and the items it keeps beside the form.
    QSize roomLeft() const
    {
        QSize left = room(window());
        const QMargins m = m_layout->contentsMargins();
        left -= QSize(m.left() + m.right(), m.top() + m.bottom());
        if (m_layout->menuBar())
            left.rheight() -= m_layout->menuBar()->sizeHint().height();
        const bool across = m_layout->direction() == QBoxLayout::LeftToRight
            || m_layout->direction() == QBoxLayout::RightToLeft;
        const int spacing = qMax(0, m_layout->spacing());
        for (int i = m_layout->indexOf(this) + 1; i < m_layout->count(); ++i) {
            const QSize kept = m_layout->itemAt(i)->minimumSize();
            if (across)
                left.rwidth() -= kept.width() + spacing;
            else
                left.rheight() -= kept.height() + spacing;
        }
        // A few lines of the form at the least, on any screen.
        const int line = fontMetrics().lineSpacing();
        return left.expandedTo(QSize(20 * line, 4 * line));
    }

    QBoxLayout *m_layout;
};

} // namespace

QSize room(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    const QSize frame = window->frameGeometry().size() - window->size();
    const int titleBar = qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight), frame.height());
    return screen->availableGeometry().size() - QSize(frame.width(), titleBar);
}

QScrollArea *scrollAllBut(QWidget *window, QBoxLayout *layout, int kept)
{
    // Made in the window, so that its controls keep their place in the window's tab order.
    auto *form = new QWidget(window);
    auto *held = new QBoxLayout(layout->direction(), form);
    held->setContentsMargins(0, 0, 0, 0);
    held->setSpacing(layout->spacing());
    while (layout->count() > kept) {
        const int stretch = layout->stretch(0);
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *w = item->widget()) {
            held->addWidget(w, stretch, item->alignment());
            delete item;
        } else if (QLayout *inner = item->layout()) {
            inner->setParent(nullptr);
            held->addLayout(inner, stretch);
        } else {
            held->addItem(item);
            held->setStretch(held->count() - 1, stretch);
        }
    }
    auto *area = new FormScroll(window, layout);
    area->setWidget(form);
    layout->insertWidget(0, area, 1);
    return area;
}

namespace {

void moveOntoScreen(QWidget *window, bool shrink)
{
    QTimer::singleShot(0, window, [window, shrink] {
        const QScreen *screen = window->screen();
        if (!screen || !window->isVisible())
            return;
        const QRect area = screen->availableGeometry();
        const QSize over = window->frameGeometry().size() - area.size();
        if (shrink && (over.width() > 0 || over.height() > 0))
            window->resize(window->size() - over.expandedTo(QSize(0, 0)));
        const QRect frame = window->frameGeometry();
        const int right = frame.right() - area.right();
        const int below = frame.bottom() - area.bottom();
        if (right > 0 || below > 0)
            window->move(qMax(area.left(), window->x() - qMax(0, right)),
                qMax(area.top(), window->y() - qMax(0, below)));
    });
}

} // namespace

void pullOntoScreen(QWidget *window)
{
    moveOntoScreen(window, false);
}

void fitOntoScreen(QWidget *window)
{
    moveOntoScreen(window, true);
}

namespace {

// Where the buttons the opener keeps in reach begin on the screen: below its scrolled form where it
// has one, else at its lowest button.
std::optional<int> buttonsTop(const QWidget *opener)
{
    if (const auto *form = opener->findChild<QScrollArea *>(QStringLiteral("scrolledForm")))
        return form->mapToGlobal(QPoint(0, form->height())).y();
    std::optional<int> lowest;
    for (const QAbstractButton *b : opener->findChildren<QAbstractButton *>()) {
        if (b->window() == opener && b->isVisible())
            lowest = qMax(lowest.value_or(INT_MIN), b->mapToGlobal(QPoint()).y());
    }
    return lowest;
}

} // namespace

void standAboveButtonsOf(QWidget *window, const QWidget *opener)
{
    if (!opener || !opener->isVisible() || !opener->screen())
        return;
    const std::optional<int> buttons = buttonsTop(opener);
    if (!buttons)
        return;
    const QRect area = opener->screen()->availableGeometry();
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int gap = window->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    const int height = *buttons - gap - titleBar - area.top();
    if (window->layout())
        window->layout()->activate();
    if (height < window->minimumSizeHint().height())
        return;
    window->resize(window->width(), qMin(window->height(), height));
    window->move(opener->frameGeometry().center().x() - window->width() / 2, area.top());
}

void bringToFront(QWidget *window)
{
    // Under the cover of a locked workstation nothing of the user's windows may show: the question
    // asked next stands on the cover instead.
    if (LockedScreen::covered())
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

} // namespace WindowFit
