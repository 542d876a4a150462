#include "Application.h"

#include "RadError.h"
#include "Ui.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

// The program's application: an error that escaped every handler is shown, and the program goes
// on handling events.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Ui::setMsgBoxResponder({}); }
    void escapedErrorIsShownAndTheProgramGoesOn_data();
    void escapedErrorIsShownAndTheProgramGoesOn();
    void aBoxNamesThePressThatAskedIt_data();
    void aBoxNamesThePressThatAskedIt();
    void anUntitledWindowIsNamedAsTheProgramNamesItself();
};

void TestApplication::escapedErrorIsShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("database error") << 0 << QStringLiteral("no such table: RADIOLOGY.tbRadioSetup");
    QTest::newRow("other error") << 1 << QStringLiteral("vector::_M_range_check");
    QTest::newRow("unknown error") << 2 << Application::unknownErrorText();
}

void TestApplication::escapedErrorIsShownAndTheProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QList<Ui::MsgBoxCall> boxes;
    Ui::setMsgBoxResponder([&boxes](const Ui::MsgBoxCall &call) {
        boxes << call;
        return int(Ui::OK);
    });
    QTimer::singleShot(0, qApp, [kind, shown] {
        if (kind == 0)
            throw DbError(shown);
        if (kind == 1)
            throw std::out_of_range(shown.toStdString());
        throw 42;
    });
    bool after = false;
    QTimer::singleShot(0, qApp, [&after] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst().text, shown);
    QCOMPARE(boxes.constFirst().icon(), int(Ui::Critical));
}

void TestApplication::aBoxNamesThePressThatAskedIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("clicked") << "click";
    QTest::newRow("its mnemonic, Alt+X") << "mnemonic";
    QTest::newRow("the space bar on it") << "space";
}

// A box a press asks in knows the press by its button's words, however the user pressed it.
void TestApplication::aBoxNamesThePressThatAskedIt()
{
    QFETCH(QString, how);
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("E&xit"), &window);
    QString press;
    Ui::setMsgBoxResponder([&press](const Ui::MsgBoxCall &) {
        press = Ui::awaitedAnswers().constLast().press;
        return int(Ui::No);
    });
    QObject::connect(button, &QPushButton::clicked,
        [] { Ui::MsgBox(QStringLiteral("Want to Exit Program?"), Ui::YesNo, Ui::appTitle()); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (how == QLatin1String("click")) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == QLatin1String("mnemonic")) {
        QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    } else {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    QTRY_COMPARE(press, QStringLiteral("Exit"));
}

// A window given no title of its own is titled by the platform with the application's name: the
// program's one title, as its boxes carry, never a second name.
void TestApplication::anUntitledWindowIsNamedAsTheProgramNamesItself()
{
    QCOMPARE(QCoreApplication::applicationName(), Ui::appTitle());
}

// The test runs under the program's own application class, so its entry is registered by hand.
static int runTestApplication(int argc, char *argv[])
{
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
static const bool testApplicationAdded = TestRegistry::add("TestApplication", runTestApplication);

#include "tst_application.moc"
