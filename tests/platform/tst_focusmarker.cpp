#include "Ui.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The control's place in its window.
QRect placeIn(QWidget *window, QWidget *control)
{
    return { control->mapTo(window, QPoint()), control->size() };
}

// A window whose focused control stands, with a neighbour, in a container of the given kind.
QWidget *windowWith(const QString &container, QWidget *&control)
{
    control = new QLineEdit;
    if (container == u"main window") {
        auto *main = new QMainWindow;
        main->setCentralWidget(control);
        return main;
    }
    auto *neighbour = new QLineEdit;
    auto *window = new QDialog;
    auto *layout = new QVBoxLayout(window);
    if (container == u"splitter") {
        auto *splitter = new QSplitter;
        splitter->addWidget(neighbour);
        splitter->addWidget(control);
        layout->addWidget(splitter);
    } else if (container == u"stacked pages") {
        auto *stack = new QStackedWidget;
        stack->addWidget(control);
        stack->addWidget(neighbour);
        layout->addWidget(stack);
    } else if (container == u"tabs") {
        auto *tabs = new QTabWidget;
        tabs->addTab(control, QStringLiteral("First"));
        tabs->addTab(neighbour, QStringLiteral("Second"));
        layout->addWidget(tabs);
    } else if (container == u"tool box") {
        auto *box = new QToolBox;
        box->addItem(control, QStringLiteral("First"));
        box->addItem(neighbour, QStringLiteral("Second"));
        layout->addWidget(box);
    } else {
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(control);
        layout->addWidget(scroll);
        delete neighbour;
    }
    return window;
}

bool showActive(QWidget *window)
{
    window->resize(400, 300);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

// The frame around the focused control is laid over the control, in every kind of container,
// without becoming a part of it.
class TestFocusMarker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Ui::markFocus(); }
    void leavesItsContainerAsItWas_data();
    void leavesItsContainerAsItWas();
    void followsAControlScrolledInItsView();
};

void TestFocusMarker::leavesItsContainerAsItWas_data()
{
    QTest::addColumn<QString>("container");
    for (const char *container :
        { "splitter", "stacked pages", "tabs", "tool box", "main window", "scroll area" })
        QTest::newRow(container) << QString::fromLatin1(container);
}

// A splitter takes each new child for a pane of its own: a frame made its child squeezed the
// control it marked into a strip.
void TestFocusMarker::leavesItsContainerAsItWas()
{
    QFETCH(QString, container);
    QWidget *control = nullptr;
    const std::unique_ptr<QWidget> window(windowWith(container, control));
    QVERIFY(showActive(window.get()));
    const QRect before = placeIn(window.get(), control);
    // A main window's control stands in the window itself, where the frame stands too.
    const auto children = [control] {
        QList<QWidget *> found = control->parentWidget()->findChildren<QWidget *>();
        found.removeAll(Ui::focusMarker());
        return found;
    };
    const QList<QWidget *> childrenBefore = children();

    control->setFocus();
    QTRY_VERIFY(Ui::focusMarker() && Ui::focusMarker()->isVisible());
    QCoreApplication::processEvents();
    QWidget *marker = Ui::focusMarker();
    QCOMPARE(placeIn(window.get(), control), before);
    QCOMPARE(children(), childrenBefore);
    QCOMPARE(marker->window(), window.get());
    QVERIFY(placeIn(window.get(), marker).contains(before));
}

// The frame moves with its control when the container around it scrolls, and shows no more of
// itself than the view shows of the control.
void TestFocusMarker::followsAControlScrolledInItsView()
{
    QDialog window;
    auto *scroll = new QScrollArea;
    auto *page = new QWidget;
    page->setFixedSize(300, 1000);
    auto *control = new QLineEdit(page);
    control->setGeometry(20, 100, 200, 24);
    scroll->setWidget(page);
    (new QVBoxLayout(&window))->addWidget(scroll);
    QVERIFY(showActive(&window));
    control->setFocus();
    QTRY_VERIFY(Ui::focusMarker() && Ui::focusMarker()->isVisible());
    QWidget *marker = Ui::focusMarker();
    QVERIFY(placeIn(&window, marker).contains(placeIn(&window, control)));

    scroll->verticalScrollBar()->setValue(60);
    QTRY_VERIFY(placeIn(&window, marker).contains(placeIn(&window, control)));
    scroll->verticalScrollBar()->setValue(600);
    QTRY_VERIFY(!marker->isVisible());
    scroll->verticalScrollBar()->setValue(0);
    QTRY_VERIFY(marker->isVisible() && placeIn(&window, marker).contains(placeIn(&window, control)));
}

QTEST_MAIN(TestFocusMarker)
#include "tst_focusmarker.moc"
