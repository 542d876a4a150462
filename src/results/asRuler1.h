#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QMenu;
class QAction;

// A strip marked in centimetres, inches or screen units that lies along another control and
// shows by a line where the mouse is. Lengths are in twips (15 per pixel). The mark is drawn
// by inversion: a line drawn twice at one place is gone again.
class asRuler1 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int RulerMode READ RulerMode WRITE setRulerMode)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
public:
    enum Mode { Centimeter = 0, Inch = 1, Pixel100 = 2, Twip1000 = 3 };

    struct Division
    {
        enum Kind { Full, Half, Eighth };
        float position = 0; // twips along the ruler's axis
        Kind kind = Eighth;
        int number = 0; // printed beside a full line
    };

    explicit asRuler1(QWidget *parent = nullptr);

    int RulerMode() const { return m_mode; }
    void setRulerMode(int mode);
    int Orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    QColor BackColor() const;
    void setBackColor(const QColor &colour);
    QColor ForeColor() const;
    void setForeColor(const QColor &colour);

    // Twips per major division.
    int unitLength() const { return m_unit; }
    // Moves the mark to x twips along the ruler.
    void MouseMoved(float x);

    // What the surface shows: its divisions and the mark lines left visible.
    QList<Division> divisions() const { return m_divisions; }
    QList<float> visibleMarks() const { return m_marks; }

    QMenu *mnuMenu() const { return m_menu; }
    // Before the popup opens: check the item of the current mode.
    void mnuMenu_Click();
    void mnuMode_Click(int index);

signals:
    // A property was written, for the host to keep.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void clearSurface();
    void DrawRuler();
    void invertLine(float position);
    bool horizontal() const { return m_orientation == 0; }

    int m_mode = Centimeter;
    int m_orientation = 0;
    int m_unit = 570;
    float m_mark = 0;
    QList<Division> m_divisions;
    QList<float> m_marks;
    QMenu *m_menu;
    QList<QAction *> m_modeItems;
};
