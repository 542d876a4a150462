/*
 * Builds a dialog of fixed key lists, one tab for each table, under a heading band. The
 * constructor makes the widgets, fills the tabs from the tables and lays everything out, then
 * calls Form_Load, which recolours the finished widgets when a colour scheme is enabled.
 */
#include "frmHelp.h"

#include "ColorScheme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using Keys = QList<std::pair<const char *, const char *>>;

// The rows appear on the tab in the order written here. The texts are for reading only: no key is
// bound from them.
const Keys MainScreenKeys {
    { "F1", "View Shortcut Keys" },
    { "F2", "Pharmacy Request Entry" },
    { "F3", "CSS Request Entry" },
    { "F4", "In- Patient Request Entry" },
    { "F5", "Out - Patient Request Entry" },
    { "F6", "Assessment Entry" },
    { "F7", "Pending Request" },
    { "F8", "Request Cancellation" },
    { "F9", "Request Status" },
    { "F11", "Result Entry" },
    { "F12", "Result Inquiry/ Retrieval" },
    { "Ctrl + L", "Patient's Ledger" },
};

const Keys ResultEntryKeys {
    { "F1", "View Shortcut Keys" },
    { "F2", "Direct Print / Verify" },
    { "F3", "Save / Verify" },
    { "F4", "Print / Verify" },
    { "F5", "Save Only" },
    { "F6", "Save / Print" },
    { "F7", "View Previous Result" },
    { "F8", "Coded Interpretation" },
    { "F9", "View Remarks" },
    { "F11", "To Enlarge Result Entry" },
    { "F12", "Show the list of Patients" },
    { "Ctrl + V", "Result Verification" },
};

// Makes one grid row per entry: key, equals sign, action. The page is returned without a parent,
// and addTab hands it to the tab widget, which then owns it; the grid does the same for the
// labels.
QWidget *keyList(const Keys &keys)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int row = 0;
    for (const auto &[key, action] : keys) {
        grid->addWidget(new QLabel(QLatin1String(key)), row, 0);
        grid->addWidget(new QLabel(QStringLiteral("=")), row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(action)), row, 2);
        ++row;
    }
    // The action column takes the spare width, which keeps the keys and equals signs close
    // together at the left.
    grid->setColumnStretch(2, 1);
    return page;
}
} // namespace

frmHelp::frmHelp(QWidget *parent)
    : QDialog(parent)
    , SSTab1(new QTabWidget)
    , shpBand(new QFrame)
    , lblHeading(new QLabel(QStringLiteral("Result Entry")))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Shortcut Keys"));
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    shpBand->setObjectName(QStringLiteral("shpBand"));
    lblHeading->setObjectName(QStringLiteral("lblHeading"));

    shpBand->setFrameShape(QFrame::Box);
    shpBand->setFrameShadow(QFrame::Plain);
    // Without this the frame would not fill itself with its own palette's background.
    shpBand->setAutoFillBackground(true);
    auto *band = new QVBoxLayout(shpBand);
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 4);
    lblHeading->setFont(headingFont);
    band->addWidget(lblHeading);

    SSTab1->addTab(keyList(MainScreenKeys), QStringLiteral("Main Screen"));
    SSTab1->addTab(keyList(ResultEntryKeys), QStringLiteral("Result Entry/Retrieval"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(shpBand);
    layout->addWidget(SSTab1);
    Form_Load();
}

void frmHelp::Form_Load()
{
    // With schemes off, the widgets keep their default palette.
    if (!ColorScheme::enabled())
        return;
    const ColorScheme scheme = ColorScheme::stored();
    ColorScheme::paintBackground(this, scheme.back);
    ColorScheme::paintBackground(shpBand, scheme.band);
    QPalette border = shpBand->palette();
    // A plain box frame is drawn in WindowText, so giving that role the band's background colour
    // makes the border blend in. It comes after paintBackground to read the palette as that call
    // left it.
    border.setColor(QPalette::WindowText, border.color(QPalette::Window));
    shpBand->setPalette(border);
    // The heading inherits the band's WindowText, just set to the background colour, so it needs
    // its own.
    ColorScheme::paintText(lblHeading, scheme.other);
}
