/*
 * Checks that a wheel turn pages the grid under the pointer, using wheel events sent to a shown
 * window. turn() sends the event to a widget, the hook hands it to MouseWheel() of the ListWindow,
 * and that records it and asks ScrollGridsUnder() to move the grid. The tests then compare the
 * recorded calls and the rows at the grids' edges. They wait until the window is exposed, because
 * row positions and screen coordinates depend on its final layout.
 */
#include "MouseWheel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>

namespace {
// A list window with two grids and a text box, scrolling the grid under the pointer.
class ListWindow : public QWidget, public WheelWindow
{
public:
    // 100 rows of 20 pixels make 2000 pixels in a window 240 high, so both grids have to scroll.
    // Column 0 gets items because scrollToItem() needs one to aim at.
    ListWindow()
    {
        auto *layout = new QHBoxLayout(this);
        for (QTableWidget *grid : { &left, &right }) {
            grid->setColumnCount(2);
            grid->setRowCount(100);
            for (int r = 0; r < 100; ++r)
                grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
            grid->verticalHeader()->setDefaultSectionSize(20);
            layout->addWidget(grid);
        }
        box.setText(QStringLiteral("box"));
        layout->addWidget(&box);
        setFixedSize(600, 240);
    }
    // The call is recorded before scrolling, so calls also counts turns that move no grid.
    void MouseWheel(int keys, int rotation, int x, int y) override
    {
        calls.append({ keys, rotation });
        modMouseWheelHook::ScrollGridsUnder(this, keys, rotation, x, y);
    }

    // The grids and the box are members as well as child widgets. They are destroyed before the
    // QWidget base, which takes them off the parent's list and avoids a second delete.
    QTableWidget left;
    QTableWidget right;
    QLineEdit box;
    QList<std::pair<int, int>> calls;
};

// Aims at the middle of the widget; a negative rotation turns towards the user, that is, down.
// sendEvent() returns after delivery, so results can be checked at once.
void turn(QWidget *under, int rotation, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(under->width() / 2.0, under->height() / 2.0);
    QWheelEvent event(local, under->mapToGlobal(local), QPoint(), QPoint(0, rotation), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &event);
}

// The row at the lowest visible pixel, which may be partly cut off; rowAt() gives -1 when the rows
// end above it.
int lastVisibleRow(const QTableWidget &grid)
{
    return grid.rowAt(grid.viewport()->height() - 1);
}
} // namespace

class TestMouseWheel : public QObject
{
    Q_OBJECT

private slots:
    void pagesThroughTheGridUnderThePointer();
    void staysWithinTheRows();
    void gridWhoseRowsFitDoesNotMove();
    void outsideAndUnhooked();
};

// A page down puts the old last row at the top, so one row stays in view: with 40 to 49 showing,
// 49 comes first. A page up undoes it. Shift arrives as 4 in the keys.
void TestMouseWheel::pagesThroughTheGridUnderThePointer()
{
    ListWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    modMouseWheelHook::HookWheel(&window);

    window.left.scrollToItem(window.left.item(40, 0), QAbstractItemView::PositionAtTop);
    const int top = window.left.rowAt(0);
    const int last = lastVisibleRow(window.left);
    QVERIFY(last > top);
    turn(window.left.viewport(), -120, Qt::ShiftModifier);
    QCOMPARE(window.left.rowAt(0), last);
    QCOMPARE(window.right.rowAt(0), 0);
    QCOMPARE(window.calls, (QList<std::pair<int, int>> { { 4, -120 } }));

    turn(window.left.viewport(), 120);
    QCOMPARE(window.left.rowAt(0), top);
    modMouseWheelHook::UnhookWheel(&window);
}

// From row 2 a page up stops at row 0, and twenty pages down end with row 99 at the bottom.
void TestMouseWheel::staysWithinTheRows()
{
    ListWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    modMouseWheelHook::HookWheel(&window);
    window.right.scrollToItem(window.right.item(2, 0), QAbstractItemView::PositionAtTop);
    turn(window.right.viewport(), 120);
    QCOMPARE(window.right.rowAt(0), 0);
    for (int i = 0; i < 20; ++i)
        turn(window.right.viewport(), -120);
    QCOMPARE(lastVisibleRow(window.right), 99);
}

// Three rows take 60 pixels and fit, yet the window still hears the turn.
void TestMouseWheel::gridWhoseRowsFitDoesNotMove()
{
    ListWindow window;
    window.left.setRowCount(3);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    modMouseWheelHook::HookWheel(&window);
    turn(window.left.viewport(), -120);
    QCOMPARE(window.left.rowAt(0), 0);
    QCOMPARE(window.calls.size(), 1);
}

void TestMouseWheel::outsideAndUnhooked()
{
    ListWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    modMouseWheelHook::HookWheel(&window);
    // Over the text box: the window hears the turn, no grid scrolls, the box still gets it.
    turn(&window.box, -120);
    QCOMPARE(window.calls.size(), 1);
    QCOMPARE(window.left.rowAt(0), 0);
    QCOMPARE(window.right.rowAt(0), 0);

    const QPoint corner = window.mapToGlobal(QPoint(0, 0));
    // The right and bottom edges count as inside: 600 and 240 are accepted, 601 is not.
    QVERIFY(modMouseWheelHook::IsOverWindow(&window, corner.x() + 600, corner.y() + 240));
    QVERIFY(!modMouseWheelHook::IsOverWindow(&window, corner.x() + 601, corner.y()));

    modMouseWheelHook::UnhookWheel(&window);
    turn(window.left.viewport(), -120);
    QCOMPARE(window.calls.size(), 1);
}

QTEST_MAIN(TestMouseWheel)
#include "tst_mousewheel.moc"
