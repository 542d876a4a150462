#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// Whether a window opens whole on the screen its user has: the window with its title bar, and each
// button the user may press, within the screen's available area.
namespace WholeOnScreen {

// What the window's user does first where the window waits for it: the search its lists show the
// rows of, the modality the setup's pages show for.
void actAsItsUser(QWidget *window);

// The window as the screen holds it: from its place, with a title bar above its contents.
QRect withTitleBar(const QWidget *window);

// What of the shown window lies outside its screen's available area: the window with its title
// bar, and each shown, enabled button (one in a scrolled area as far as the area shows it); empty
// when the window is whole.
QStringList outside(QWidget *window);

// A Qt Test data row "<window> at <scale>" for every registered window, in the column "window".
void addRows(const QString &scale);

// Opens the registered window over `owner` as the program does, on a demo day of its own with the
// day's typical record handed over, acts as its user and tells what of it lies outside the screen
// (or that it did not show): empty when the window opens whole.
QStringList outsideWhenOpened(const QString &window, QWidget *owner);

} // namespace WholeOnScreen
