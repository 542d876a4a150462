#pragma once

#include <QList>
#include <Qt>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The small dialogs that start a report keep their designed sizes (in twips) as the least they
// take, and grow where the desktop's font needs more room: their controls sit in layouts.
namespace ReportDialogLayout {

// The control is at least its designed size, larger where its text needs it.
void atLeast(QWidget *w, int widthTwips, int heightTwips);

// The buttons side by side, each at least the designed size, to the right or centred.
QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, int widthTwips, Qt::Alignment alignment);

// The window's layout: the band across its top and, within the window's margin below it, the
// layout returned for the window's controls.
QVBoxLayout *underBand(QWidget *window, QWidget *band);

// The window at its designed size, larger where its layout needs it; the user does not resize it.
void fixSize(QWidget *window, int widthTwips, int heightTwips);

} // namespace ReportDialogLayout
