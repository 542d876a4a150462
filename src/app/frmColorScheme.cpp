/*
 * Shows three sample labels, lets the user change the colour behind each, and stores the result on
 * request. open() builds the window, Form_Load fills m_scheme and paints the samples, and a mouse
 * release on a sample reaches its handler through eventFilter. Each handler passes its own field
 * of m_scheme to chooseColour, then repaints the sample and one part of this window as a preview.
 * Nothing is stored until cmdApply_Click saves m_scheme; closing drops the picks with the window.
 */
#include "frmColorScheme.h"

#include "Authorisation.h"
#include "Globals.h"
#include "Ui.h"
#include "Vb.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QSize twips(int width, int height)
{
    return { Vb::TwipsToPixels(width), Vb::TwipsToPixels(height) };
}
} // namespace

frmColorScheme::frmColorScheme(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColorScheme"));
    setWindowTitle(QStringLiteral("RADIOLOGY: Color Selection"));
    resize(twips(4230, 3630));

    m_title = new QLabel(QStringLiteral(" Color Scheme"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    // As designed, or taller where the font needs it.
    m_title->setFixedHeight(qMax(twips(4185, 465).height(), m_title->sizeHint().height()));
    // The title keeps these starting colours until a band or fore colour is chosen, as Form_Load
    // repaints the samples only.
    ColorScheme::paintBackground(m_title, ColorScheme::DefaultBand);
    ColorScheme::paintText(m_title, 0x00FFFFFF);

    auto *samples = new QGroupBox(this);
    auto *grid = new QGridLayout(samples);
    m_back = sampleLabel("lblBackColor");
    m_band = sampleLabel("lblBandColor");
    m_other = sampleLabel("lblOther");
    const QList<std::pair<QString, QLabel *>> rows { { QStringLiteral("BackColor : "), m_back },
        { QStringLiteral("BandColor :"), m_band }, { QStringLiteral("ForeColor : "), m_other } };
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i].first, samples), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }

    auto *apply = new QPushButton(QStringLiteral("&Apply "), this);
    apply->setObjectName(QStringLiteral("cmdApply"));
    connect(apply, &QPushButton::clicked, this, &frmColorScheme::cmdApply_Click);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &frmColorScheme::cmdClose_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, Vb::TwipsToPixels(120));
    layout->addWidget(m_title);
    layout->addWidget(samples, 1);
    layout->addLayout(buttons);

    // Starts at black and then at the colour last chosen in it.
    m_colourDialog = new QColorDialog(Qt::black, this);
    m_colourDialog->setObjectName(QStringLiteral("CommonDialog1"));
    showSamples();
}

// The label is made without a parent; adding it to the constructor's grid hands it to the group
// box, which then owns it. QLabel has no clicked signal, so this window filters its events
// instead.
QLabel *frmColorScheme::sampleLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(twips(2475, 585));
    label->setFrameShape(QFrame::Box);
    label->installEventFilter(this);
    return label;
}

int frmColorScheme::open(QWidget *parent)
{
    frmColorScheme window(parent);
    window.Form_Load();
    return Ui::ShowModal(&window);
}

void frmColorScheme::showSamples()
{
    ColorScheme::paintBackground(m_back, m_scheme.back);
    ColorScheme::paintBackground(m_band, m_scheme.band);
    ColorScheme::paintBackground(m_other, m_scheme.other);
}

void frmColorScheme::Form_Load()
{
    // With no scheme enabled, the samples start from a default-constructed ColorScheme.
    m_scheme = ColorScheme::enabled() ? ColorScheme::stored() : ColorScheme();
    showSamples();
}

// Writes to colour only after the dialog is accepted, so callers can pass a field of m_scheme
// directly and a cancel leaves it as it was.
bool frmColorScheme::chooseColour(qint32 &colour)
{
    if (Ui::ShowModal(m_colourDialog) != QDialog::Accepted)
        return false;
    colour = Vb::FromColor(m_colourDialog->currentColor());
    return true;
}

void frmColorScheme::lblBackColor_Click()
{
    if (!chooseColour(m_scheme.back))
        return;
    ColorScheme::paintBackground(m_back, m_scheme.back);
    ColorScheme::paintBackground(this, m_scheme.back);
}

void frmColorScheme::lblBandColor_Click()
{
    if (!chooseColour(m_scheme.band))
        return;
    ColorScheme::paintBackground(m_band, m_scheme.band);
    ColorScheme::paintBackground(m_title, m_scheme.band);
}

void frmColorScheme::lblOther_Click()
{
    if (!chooseColour(m_scheme.other))
        return;
    ColorScheme::paintBackground(m_other, m_scheme.other);
    // The sample shows the fore colour as a fill, while the title shows it as text on the band
    // colour.
    ColorScheme::paintText(m_title, m_scheme.other);
}

void frmColorScheme::cmdApply_Click()
{
    // Authorisation is asked for only when log-in IDs are required. A refusal leaves the window
    // open with the picks kept and nothing saved.
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    m_scheme.save();
    accept();
}

void frmColorScheme::cmdClose_Click()
{
    reject();
}

bool frmColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // Only the event type is tested, so the release of any mouse button opens the colour dialog.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_back)
            lblBackColor_Click();
        else if (watched == m_band)
            lblBandColor_Click();
        else if (watched == m_other)
            lblOther_Click();
    }
    // The release is passed on, not consumed, and reaches the label only after the modal colour
    // dialog has closed.
    return QDialog::eventFilter(watched, event);
}
