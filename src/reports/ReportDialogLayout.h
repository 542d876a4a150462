#pragma once

#include <QList>
#include <Qt>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The small dialogs that start a report keep their designed sizes (in twips) as the least they
// take, and grow where the desktop's font needs more room: their controls sit in layouts.
namespace ReportDialogLayout {

// The control is at least its designed size, larger where its text needs it.
void atLeast(QWidget *w, int widthTwips, int heightTwips);

// The box at its designed width, wider where the font needs more room for a value like the sample;
// it does not grow with the window.
void holds(QLineEdit *box, int widthTwips, const QString &sample);
// A box for a month/day/year date.
void holdsDate(QLineEdit *box);

// The buttons side by side, each at least the designed size, to the right or centred.
QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, int widthTwips, Qt::Alignment alignment);

// The window's layout: the band across its top and, within the window's margin below it, the
// layout returned for the window's controls.
QVBoxLayout *underBand(QWidget *window, QWidget *band);

// The window at its designed size, larger where its layout needs it; the user does not resize it.
void fixSize(QWidget *window, int widthTwips, int heightTwips);

// A boxed panel of options that stands over its window when shown: its caption, the close
// picture "x" (`Image2`) in its corner, and a grid below them for the options.
struct OptionsPanel
{
    QFrame *frame;
    QPushButton *close;
    QGridLayout *options;
};
OptionsPanel optionsPanel(QWidget *window, const QString &caption);

// The panel at its designed place, as large as its controls need and at least its designed size.
void placeOver(QWidget *panel, int leftTwips, int topTwips, int widthTwips, int heightTwips);

} // namespace ReportDialogLayout
