/*
 * Shows a row of special characters and records in m_symbol the one the user picks. Each character
 * is a plain label, so mouse handling goes through eventFilter, which turns a label into its index
 * and calls the matching handler. Moving over a label already picks it; a double-click or the
 * Select button accepts the dialog, while Close empties the pick and rejects. The symbol table,
 * m_labels and the handlers share the same zero-based index.
 */
#include "frmSymbols.h"

#include "ColorScheme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// º ¼ ½ ¾ ¹ ² ³ § Ø ß © £ Ò Ñ ñ æ ®
constexpr char16_t Symbols[frmSymbols::Count] = { 0x00BA, 0x00BC, 0x00BD, 0x00BE, 0x00B9, 0x00B2, 0x00B3,
    0x00A7, 0x00D8, 0x00DF, 0x00A9, 0x00A3, 0x00D2, 0x00D1, 0x00F1, 0x00E6, 0x00AE };
} // namespace

// Index 1 gives ¼, for example, and -1 gives an empty string, so callers need not check the range.
QString frmSymbols::symbolAt(int index)
{
    return index >= 0 && index < Count ? QString(QChar(Symbols[index])) : QString();
}

frmSymbols::frmSymbols(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbols"));
    setWindowTitle(QStringLiteral("Commonly Used Symbols "));

    auto *heading = new QLabel(QStringLiteral("Select Symbol"), this);
    heading->setObjectName(QStringLiteral("Label6"));
    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("Shape2"));
    band->setFrameShape(QFrame::Box);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->addWidget(heading);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(frame);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(14);
    // Labels are appended in table order, so a label's position in m_labels is also its symbol's
    // index; eventFilter relies on that.
    for (int i = 0; i < Count; ++i) {
        auto *label = new QLabel(QLatin1Char(' ') + symbolAt(i) + QLatin1Char(' '), frame);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setFont(arial);
        // Without this the Window colour that marks the hovered label would not be painted.
        label->setAutoFillBackground(true);
        // Without mouse tracking, move events arrive only while a button is held down.
        label->setMouseTracking(true);
        label->setAlignment(Qt::AlignCenter);
        label->installEventFilter(this);
        row->addWidget(label);
        m_labels << label;
    }

    auto *hint = new QLabel(QStringLiteral("Double-Click the symbol to insert. "), this);
    hint->setObjectName(QStringLiteral("Label3"));
    auto *select = new QPushButton(QStringLiteral("&Select "), this);
    select->setObjectName(QStringLiteral("cmdSelect"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    connect(select, &QPushButton::clicked, this, &frmSymbols::cmdSelect_Click);
    connect(close, &QPushButton::clicked, this, &frmSymbols::Command1_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(select);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintBackground(band, scheme.band);
        ColorScheme::paintText(heading, scheme.other);
    }
}

// Repaints all labels, so the one hovered before loses its highlight without being remembered. The
// pick stays when the mouse leaves the row, which lets the user travel to the Select button
// without losing it.
void frmSymbols::Label1_MouseMove(int index)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        QPalette p = m_labels.at(i)->palette();
        const bool hovered = i == index;
        p.setColor(QPalette::Window, hovered ? QColor(0, 0, 128) : QColor(Qt::white));
        // The normal text colour comes from the dialog's palette, because the label's own may
        // still hold the white of an earlier hover.
        p.setColor(QPalette::WindowText, hovered ? QColor(Qt::white) : palette().color(QPalette::WindowText));
        m_labels.at(i)->setPalette(p);
        m_labels.at(i)->setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    m_symbol = symbolAt(index);
}

void frmSymbols::Label1_DblClick(int index)
{
    // The symbol is set from the clicked label itself and does not depend on an earlier move
    // event.
    m_symbol = symbolAt(index);
    accept();
}

void frmSymbols::cmdSelect_Click()
{
    // The pick is whatever Label1_MouseMove last stored; this handler does not change it.
    accept();
}

void frmSymbols::Command1_Click()
{
    // Hovering has probably stored a symbol by now, so it is removed before the dialog closes.
    m_symbol.clear();
    reject();
}

bool frmSymbols::eventFilter(QObject *watched, QEvent *event)
{
    // An object that is not one of the labels gives -1 and goes straight to QDialog.
    const int index = m_labels.indexOf(qobject_cast<QLabel *>(watched));
    if (index >= 0) {
        // Enter is handled as well, so a label is highlighted as soon as the pointer reaches it.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            Label1_MouseMove(index);
        else if (event->type() == QEvent::MouseButtonDblClick) {
            Label1_DblClick(index);
            // The double-click has been dealt with and the dialog accepted, so the label must not
            // process it too.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
