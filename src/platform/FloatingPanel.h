#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes a panel stand over its window rather than in its layout: each time it shows it is put above
// the button that opens it, at the button's left (without a button, at the window's bottom left
// corner), and kept there while the window is resized. Opening it so takes no room from the
// window's list and the window keeps its size, so its buttons stay on the screen.
class FloatingPanel : public QObject
{
public:
    // The panel's parent is the window; the helper lives as long as the panel.
    FloatingPanel(QWidget *panel, QWidget *button);

    // A panel placed by its window and grown with its lists after it was placed (rows read, columns
    // widened to their values, a larger font) is moved back within the window whenever it shows,
    // moves or grows, as little as that takes.
    static void keepWithinWindow(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_panel;
    QPointer<QWidget> m_button;
};
