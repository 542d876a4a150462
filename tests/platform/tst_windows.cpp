#include "LockedScreen.h"
#include "ProgramEvents.h"
#include "RegistryWarnings.h"
#include "Ui.h"
#include "Windows.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>
#include <algorithm>

namespace {
// A window with a hand-over: a request number in, a Valid flag and a result code out.
class Picker : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
public:
    using QDialog::QDialog;
    QString Requestnum;
    bool Valid = false;
    QString ResultCode;
    QString loadedWith; // Requestnum as the load saw it
    bool Form_Load()
    {
        loadedWith = Requestnum;
        return Requestnum != QLatin1String("refuse");
    }
};

// A window without a hand-over nor a load step.
class Plain : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

// A window with unsaved work: its close asks, and "No" keeps it open.
class Unsaved : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (Ui::MsgBox(QStringLiteral("Data is not saved. Abandon current entry?"), Ui::YesNo) != Ui::Yes)
            event->ignore();
    }
};

// A window whose close asks about its unsaved entry, as the program's entry windows do.
class Entry : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (!Ui::abandonEntry(Ui::unsavedEntryQuestion()))
            event->ignore();
    }
};

// A list whose entry windows go with it: its close asks about the one left typed into, as the
// worklists do.
class ListOfEntries : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    QPointer<QWidget> entry;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (entry && entry->isVisible() && !Ui::abandonEntry(Ui::unsavedEntryQuestion())) {
            event->ignore();
            return;
        }
        if (entry)
            entry->hide();
    }
};
} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handOverAndReadBack_data();
    void handOverAndReadBack();
    void unknownNamesShowNothing();
    void registryWarningsFailTheTests();
    void validWithoutTheProperty();
    void modelessWindowDeletesItself();
    void eventsReachTheWindowsThatAreOpen();
    void enterAnswersTheDefaultButton_data();
    void enterAnswersTheDefaultButton();
    void closeAllButAsksEachWindow_data();
    void closeAllButAsksEachWindow();
    void theLastOpenedClosesFirst();
};

void TestWindows::init()
{
    Windows::add<Picker>(QStringLiteral("frmPicker"));
    Windows::add<Plain>(QStringLiteral("frmPlain"));
    Windows::add<Entry>(QStringLiteral("frmEntry"));
    Windows::add<ListOfEntries>(QStringLiteral("frmListOfEntries"));
}

void TestWindows::cleanup()
{
    Ui::setModalResponder({});
    Windows::remove(QStringLiteral("frmPicker"));
    Windows::remove(QStringLiteral("frmPlain"));
    Windows::remove(QStringLiteral("frmEntry"));
    Windows::remove(QStringLiteral("frmListOfEntries"));
}

void TestWindows::handOverAndReadBack_data()
{
    QTest::addColumn<QString>("requestnum");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("valid");
    QTest::newRow("chosen") << "R1" << true << true << true;
    QTest::newRow("closed") << "R1" << false << true << false;
    QTest::newRow("the load refuses") << "refuse" << true << false << false;
}

void TestWindows::handOverAndReadBack()
{
    QFETCH(QString, requestnum);
    QFETCH(bool, choose);
    QFETCH(bool, shown);
    QFETCH(bool, valid);
    QString loadedWith;
    int shows = 0;
    Ui::setModalResponder([&](QDialog *dialog) {
        ++shows;
        auto *picker = qobject_cast<Picker *>(dialog);
        loadedWith = picker->loadedWith;
        picker->Valid = choose;
        picker->ResultCode = choose ? picker->Requestnum + QStringLiteral("-H") : QString();
        return int(choose ? QDialog::Accepted : QDialog::Rejected);
    });
    const Windows::Outcome o
        = Windows::showModal(QStringLiteral("frmPicker"), { { QStringLiteral("Requestnum"), requestnum } });
    QCOMPARE(o.shown, shown);
    QCOMPARE(shows, shown ? 1 : 0);
    QCOMPARE(o.Valid, valid);
    if (!shown)
        return;
    QCOMPARE(loadedWith, requestnum); // handed over before the load
    QCOMPARE(o.value(QStringLiteral("ResultCode")).toString(), choose ? requestnum + "-H" : QString());
    QCOMPARE(o.value(QStringLiteral("Requestnum")).toString(), requestnum);
}

void TestWindows::unknownNamesShowNothing()
{
    int shows = 0;
    Ui::setModalResponder([&shows](QDialog *) { return ++shows; });
    QVERIFY(!Windows::exists(QStringLiteral("frmNotYetBuilt")));
    RegistryWarnings warnings;
    QVERIFY(!Windows::showModal(QStringLiteral("frmNotYetBuilt")).shown);
    QVERIFY(!Windows::show(QStringLiteral("frmNotYetBuilt")));
    // A property the window does not declare is named, not silently lost.
    QVERIFY(Windows::showModal(QStringLiteral("frmPlain"), { { QStringLiteral("Requestnum"), "R1" } }).shown);
    Windows::showModal(QStringLiteral("frmPicker"), { { QStringLiteral("objectName"), "x" } });
    QCOMPARE(shows, 2);
    QCOMPARE(warnings.texts(),
        (QStringList { "No window named frmNotYetBuilt is registered",
            "No window named frmNotYetBuilt is registered", "Window frmPlain takes no property Requestnum",
            "Window frmPicker takes no property objectName" }));
}

// Every test program turns the registry's warnings into failures; without a handler they go to
// the log.
void TestWindows::registryWarningsFailTheTests()
{
    const Windows::WarningHandler installed = Windows::setWarningHandler({});
    QVERIFY(installed);
    QTest::ignoreMessage(QtWarningMsg, "No window named frmNotYetBuilt is registered");
    QVERIFY(!Windows::showModal(QStringLiteral("frmNotYetBuilt")).shown);
    Windows::setWarningHandler(installed);
}

void TestWindows::validWithoutTheProperty()
{
    for (const int answer : { int(QDialog::Accepted), int(QDialog::Rejected) }) {
        Ui::setModalResponder([answer](QDialog *) { return answer; });
        const Windows::Outcome o = Windows::showModal(QStringLiteral("frmPlain"));
        QVERIFY(o.shown);
        QCOMPARE(o.result, answer);
        QCOMPARE(o.Valid, answer == QDialog::Accepted);
        QVERIFY(o.values.isEmpty());
    }
}

void TestWindows::modelessWindowDeletesItself()
{
    QPointer<QWidget> w
        = Windows::show(QStringLiteral("frmPicker"), { { QStringLiteral("Requestnum"), "R2" } });
    QVERIFY(w);
    QCOMPARE(qobject_cast<Picker *>(w.data())->loadedWith, QStringLiteral("R2"));
    QVERIFY(w->isVisible());
    w->close();
    QTRY_VERIFY(!w);
}

// An event reaches every listener still open, and nothing of a closed one.
void TestWindows::eventsReachTheWindowsThatAreOpen()
{
    QStringList heard;
    auto *open = new Plain;
    auto *closed = new Plain;
    for (const auto &[w, name] : { std::pair { open, "open " }, std::pair { closed, "closed " } })
        connect(&ProgramEvents::hub(), &ProgramEvents::resultSaved, w,
            [&heard, name](const QString &request, bool) { heard << QLatin1String(name) + request; });
    delete closed;
    emit ProgramEvents::hub().resultSaved(QStringLiteral("R7"), false);
    QCOMPARE(heard, QStringList { QStringLiteral("open R7") });
    delete open;
    emit ProgramEvents::hub().resultSaved(QStringLiteral("R8"), false);
    QCOMPARE(heard.size(), 1);
}

// The box itself, without a responder: Enter presses the button the style names as default.
void TestWindows::enterAnswersTheDefaultButton_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes/No") << int(Ui::YesNo | Ui::Question) << int(Ui::Yes);
    QTest::newRow("Yes/No, No the default")
        << int(Ui::YesNo | Ui::Question | Ui::DefaultButton2) << int(Ui::No);
    QTest::newRow("Yes/No/Cancel, the third") << int(Ui::YesNoCancel | 512 | 4096) << int(Ui::Cancel);
    QTest::newRow("OK only, a second asked for") << int(Ui::OKOnly | 256) << int(Ui::OK);
}

void TestWindows::enterAnswersTheDefaultButton()
{
    QFETCH(int, style);
    QFETCH(int, answer);
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(Ui::MsgBox(QStringLiteral("Proceed?"), style, QStringLiteral("Test")), answer);
}

void TestWindows::closeAllButAsksEachWindow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("allClosed");
    QTest::newRow("unsaved work abandoned") << int(Ui::Yes) << true;
    QTest::newRow("unsaved work kept") << int(Ui::No) << false;
}

// Every shown window but the one kept closes through its own close, which may keep it open.
void TestWindows::closeAllButAsksEachWindow()
{
    QFETCH(int, answer);
    QFETCH(bool, allClosed);
    QStringList asked;
    Ui::setMsgBoxResponder([&](const Ui::MsgBoxCall &call) {
        asked << call.text;
        return answer;
    });
    Plain main;
    main.show();
    QPointer<QWidget> plain = Windows::show(QStringLiteral("frmPlain"), {}, &main);
    auto *unsaved = new Unsaved(&main);
    unsaved->show();
    QCOMPARE(Windows::closeAllBut(&main), allClosed);
    QCOMPARE(asked, QStringList { "Data is not saved. Abandon current entry?" });
    QVERIFY(main.isVisible());
    QCOMPARE(unsaved->isVisible(), !allClosed);
    if (allClosed)
        QTRY_VERIFY(!plain);
    Ui::setMsgBoxResponder({});
}

// The windows close in the reverse order of their opening, so that the question on a window's
// unsaved entry names the window that holds it, not the list it was opened from, whatever order
// the program holds its windows in.
void TestWindows::theLastOpenedClosesFirst()
{
    const QString whose = QStringLiteral("Santos, Clara M. (CLERK01)");
    QStringList asked;
    Ui::setMsgBoxResponder([&](const Ui::MsgBoxCall &call) {
        asked << call.text;
        return int(Ui::Yes);
    });
    const auto answered = qScopeGuard([] { Ui::setMsgBoxResponder({}); });
    Plain main;
    main.show();
    QStringList expected;
    for (int i = 0; i < 8; ++i) {
        auto *list = qobject_cast<ListOfEntries *>(Windows::show(QStringLiteral("frmListOfEntries")));
        QVERIFY(list);
        Ui::setKind(list, QStringLiteral("Patient Monitoring %1").arg(i));
        list->entry = Windows::show(QStringLiteral("frmEntry"));
        Ui::setKind(list->entry, QStringLiteral("Result Entry %1").arg(i));
        expected << LockedScreen::closingQuestion(Ui::unsavedEntryQuestion(), whose, Ui::kindOf(list->entry));
    }
    QVERIFY(Windows::closeAllBut(&main, whose));
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(asked, expected);
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
