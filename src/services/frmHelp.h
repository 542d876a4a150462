#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QTabWidget;

// "Shortcut Keys": the keys of the main window (tab 0) and of result entry (tab 1). The caller
// chooses the tab and shows it modally; Esc closes it.
class frmHelp : public QDialog
{
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);

    QTabWidget *SSTab1;
    QFrame *shpBand;
    QLabel *lblHeading;

private:
    void Form_Load();
};
