#pragma once

#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QLabel;
class QRadioButton;
class QWidget;

// The title band and the row of department options that windows working on one department share. With all
// sections in one client the options name the active departments (at most eleven); choosing one makes it the
// program's current department.
namespace DepartmentOptions {

constexpr int Count = 11;

// The window's title label, bold and a little larger.
QLabel *makeTitle(const QString &text, const char *name);

// Adds the hidden options optDepartment1 to optDepartment11 in a row of `layout`; a click runs
// `clicked` with the option's index (1 to 11).
QList<QRadioButton *> make(QBoxLayout *layout, QWidget *owner, const std::function<void(int)> &clicked);

// Loads the active departments and shows an option for each, its code as caption and tag and
// its section name as tool tip.
void fill(const QList<QRadioButton *> &options);

// The position (1 to 11) of the current department's option; 0 when it has none.
int currentPosition(const QList<QRadioButton *> &options);

// Fills the options and checks the current department's; returns its position as currentPosition.
int fillAndCheckCurrent(const QList<QRadioButton *> &options);

// The department an option stands for.
QString tag(const QRadioButton *option);

// Makes the option's department the program's current one and reloads its settings row; false
// when there is no option or the switch was refused.
bool switchTo(const QRadioButton *option);

} // namespace DepartmentOptions
