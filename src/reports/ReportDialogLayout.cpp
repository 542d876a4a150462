/*
 * Builds the frames of the report dialogs from sizes given in twips, which serve as lower limits
 * so that a larger font can widen a control, window or panel but not cut it off. fixSize() and
 * placeOver() hand their fitting to a Refitter, which runs it at once, whenever the widget is
 * shown and after its font changes. Both therefore need a widget that already has its layout, best
 * with its controls in it.
 */
#include "ReportDialogLayout.h"

#include "Vb.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace ReportDialogLayout {

namespace {

QSize designed(int widthTwips, int heightTwips)
{
    return { Vb::TwipsToPixels(widthTwips), Vb::TwipsToPixels(heightTwips) };
}

// A window's font can still change after it is made (its owner's, the screen's): the window, or
// a panel over it, is fitted again to the font it shows with.
class Refitter : public QObject
{
public:
    // Being the widget's child, it is deleted with it, so the widget pointer held by the fit stays
    // valid as long as the fit can run.
    Refitter(QWidget *widget, std::function<void()> fit)
        : QObject(widget)
        , m_fit(std::move(fit))
    {
        widget->installEventFilter(this);
        m_fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The widget hears of a new font before its controls do: it is fitted once they have it.
        if (event->type() == QEvent::Show)
            m_fit();
        else if (event->type() == QEvent::FontChange)
            QMetaObject::invokeMethod(this, m_fit, Qt::QueuedConnection);
        // Lets the event go on to the widget; this class only listens.
        return false;
    }

private:
    std::function<void()> m_fit;
};

// One refitter a widget: a new fitting replaces the one before.
void refitWith(QWidget *widget, std::function<void()> fit)
{
    const char *const Kept = "refitter";
    // On the first fitting the property is unset and null is deleted, which does nothing.
    delete widget->property(Kept).value<QObject *>();
    widget->setProperty(Kept, QVariant::fromValue<QObject *>(new Refitter(widget, std::move(fit))));
}

} // namespace

void atLeast(QWidget *w, int widthTwips, int heightTwips)
{
    w->setMinimumSize(designed(widthTwips, heightTwips));
}

// The wider of design and sample wins: with 100 pixels designed and a sample of 95, the box gets
// 95 + 12 = 107.
void holds(QLineEdit *box, int widthTwips, const QString &sample)
{
    // The box's frame and its text's margins on either side.
    const int room = box->fontMetrics().horizontalAdvance(sample) + 12;
    box->setFixedWidth(qMax(Vb::TwipsToPixels(widthTwips), room));
    box->setMinimumHeight(Vb::TwipsToPixels(315));
}

void holdsDate(QLineEdit *box)
{
    holds(box, 1500, QStringLiteral("00/00/0000"));
}

QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, int widthTwips, Qt::Alignment alignment)
{
    auto *row = new QHBoxLayout;
    // Right-aligned buttons get a stretch in front, centred ones on both sides, left-aligned ones
    // none.
    if (alignment != Qt::AlignLeft)
        row->addStretch();
    for (QPushButton *button : buttons) {
        atLeast(button, widthTwips, 435);
        row->addWidget(button);
    }
    if (alignment == Qt::AlignHCenter)
        row->addStretch();
    return row;
}

// The window must not have a layout yet. The caller fills the returned body, which the window's
// layout owns.
QVBoxLayout *underBand(QWidget *window, QWidget *band)
{
    const int margin = Vb::TwipsToPixels(120);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(margin, margin, margin, margin);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(body);
    return body;
}

void fixSize(QWidget *window, int widthTwips, int heightTwips)
{
    refitWith(window, [window, least = designed(widthTwips, heightTwips)] {
        // Brings the layout up to date first, so that the size hint reflects the present font.
        window->layout()->activate();
        window->setFixedSize(window->sizeHint().expandedTo(least));
    });
}

OptionsPanel optionsPanel(QWidget *window, const QString &caption)
{
    auto *frame = new QFrame(window);
    frame->setFrameShape(QFrame::Box);
    // Keeps the controls under the panel from showing through.
    frame->setAutoFillBackground(true);
    auto *title = new QLabel(caption, frame);
    auto *close = new QPushButton(QStringLiteral("x"), frame);
    close->setObjectName(QStringLiteral("Image2"));
    const int side = qMax(Vb::TwipsToPixels(300), close->fontMetrics().height() + 4);
    close->setFixedSize(side, side);
    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(close);
    auto *options = new QGridLayout;
    options->setContentsMargins(Vb::TwipsToPixels(120), 0, 0, 0);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(Vb::TwipsToPixels(120), 2, 2, Vb::TwipsToPixels(120));
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addStretch();
    return { frame, close, options };
}

void placeOver(QWidget *panel, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    refitWith(panel,
        [panel, at = QPoint(Vb::TwipsToPixels(leftTwips), Vb::TwipsToPixels(topTwips)),
            least = designed(widthTwips, heightTwips)] {
            panel->layout()->activate();
            // The corner stays put; a larger font makes the panel grow to the right and downwards.
            panel->setGeometry(QRect(at, panel->sizeHint().expandedTo(least)));
        });
}

} // namespace ReportDialogLayout
