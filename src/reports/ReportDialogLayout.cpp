#include "ReportDialogLayout.h"

#include "Vb.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ReportDialogLayout {

namespace {

QSize designed(int widthTwips, int heightTwips)
{
    return { Vb::TwipsToPixels(widthTwips), Vb::TwipsToPixels(heightTwips) };
}

} // namespace

void atLeast(QWidget *w, int widthTwips, int heightTwips)
{
    w->setMinimumSize(designed(widthTwips, heightTwips));
}

QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, int widthTwips, Qt::Alignment alignment)
{
    auto *row = new QHBoxLayout;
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
    window->layout()->activate();
    window->setFixedSize(window->sizeHint().expandedTo(designed(widthTwips, heightTwips)));
}

} // namespace ReportDialogLayout
