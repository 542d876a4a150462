#pragma once

#include "ColorScheme.h"

#include <QDialog>

class QColorDialog;
class QLabel;

// The colour-scheme window: the user picks the three colours of the workstation's scheme on
// sample labels, and Apply saves them for every window to use.
class frmColorScheme : public QDialog
{
    Q_OBJECT
public:
    explicit frmColorScheme(QWidget *parent = nullptr);

    // Creates the window, loads it and shows it modally (the main window's menu).
    static int open(QWidget *parent);

    void Form_Load();
    void lblBackColor_Click();
    void lblBandColor_Click();
    void lblOther_Click();
    void cmdApply_Click();
    void cmdClose_Click();

    // The colours the sample labels show.
    const ColorScheme &scheme() const { return m_scheme; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *sampleLabel(const char *name);
    // Asks the colour dialog; False when it was cancelled.
    bool chooseColour(qint32 &colour);
    void showSamples();

    ColorScheme m_scheme;
    QLabel *m_title = nullptr;
    QLabel *m_back = nullptr;
    QLabel *m_band = nullptr;
    QLabel *m_other = nullptr;
    QColorDialog *m_colourDialog = nullptr;
};
