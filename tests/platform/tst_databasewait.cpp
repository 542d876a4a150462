#include "BusyCursor.h"
#include "Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

// The line that says the database waits for another program, and the boxes that open while it
// shows: a refusal's box opens before the program handles its events again, so the wait ends
// (and its line goes) under the box.
class TestDatabaseWait : public QObject
{
    Q_OBJECT

private slots:
    void aBoxOutlivesTheWaitEndedUnderIt_data();
    void aBoxOutlivesTheWaitEndedUnderIt();
};

namespace {

QLabel *waitLine()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == u"lblDatabaseWait")
            return qobject_cast<QLabel *>(top);
        if (auto *line = top->findChild<QLabel *>(QStringLiteral("lblDatabaseWait")))
            return line;
    }
    return nullptr;
}

} // namespace

void TestDatabaseWait::aBoxOutlivesTheWaitEndedUnderIt_data()
{
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("no window shown: the line is a window of its own, the active one") << false;
    QTest::newRow("the line at the foot of the window in front") << true;
}

// The box is shown for real (no responder): it opens while the line shows, the wait ends in the
// box's own handling of events, and the box stays until the user answers it. Before, a line of
// its own that was the active window (as the platform makes it on show, or the user's click)
// became the box's owner and took the box with it when it went: the program crashed.
void TestDatabaseWait::aBoxOutlivesTheWaitEndedUnderIt()
{
    QFETCH(bool, windowShown);
    std::unique_ptr<QWidget> window;
    if (windowShown) {
        window = std::make_unique<QWidget>();
        window->resize(480, 320);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    BusyCursor::showDatabaseWait(1500, 10000);
    const QPointer<QLabel> line = waitLine();
    QVERIFY(line);
    QCOMPARE(line->isWindow(), !windowShown);
    if (!windowShown) {
        QApplication::setActiveWindow(line);
        QCOMPARE(QApplication::activeWindow(), line.data());
    }

    QPointer<QMessageBox> box;
    QWidget *owner = nullptr;
    bool lineGoneUnderTheBox = false;
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, this, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || box)
            return;
        box = shown;
        owner = shown->parentWidget();
        lineGoneUnderTheBox = line.isNull() && shown->isVisible();
        QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    });
    look.start();
    const int answer = Ui::MsgBox(QStringLiteral("The refusal."), Ui::OKOnly | Ui::Exclamation);
    look.stop();

    QCOMPARE(answer, int(Ui::OK));
    QVERIFY(lineGoneUnderTheBox);
    QCOMPARE(owner, window.get());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestDatabaseWait)
#include "tst_databasewait.moc"
