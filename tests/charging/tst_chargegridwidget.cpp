#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ChargeGridWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace C = OutPatientColumn;

// The grid widget passes the user's keys and clicks to the editing rules and shows the companion
// they choose over the current cell.
class TestChargeGridWidget : public QObject
{
    Q_OBJECT

private slots:
    void keySequenceEntersALine();
    void clickAndFilmButton();
    void longTextsShowWhole();
    void leavingTheQuantity_data();
    void leavingTheQuantity();
    void refusedLongEntryGivesItsWidthBack();
    void clickThatLeftARefusedTextIsDropped();
    void departmentRefusedAtEnterThenLeft_data();
    void departmentRefusedAtEnterThenLeft();

private:
    struct Fixture
    {
        ChargeGridModel model;
        QStringList commits;
        QStringList stats;
        QList<int> wrapped;
        int rowAmounts = 0;
        ChargeGridEditor editor;
        ChargeGridWidget widget;
        QLineEdit other; // another control of the window, for Tab and clicks
        QPushButton button;
        int pressed = 0;
        explicit Fixture(GridRules rules)
            : editor(model, std::move(rules),
                { [] { return QStringLiteral("XR"); },
                    // The window's look-up: accepts what it is given and moves on.
                    [this](const QString &v, const QString &d) {
                        commits << d + QLatin1Char(':') + v;
                        // A department the window does not know is refused: the editor stays.
                        if (v != QLatin1String("ZZ"))
                            editor.moveOn();
                    },
                    [this] { ++rowAmounts; }, [] {}, [this](int row) { wrapped << row; },
                    [this](int row, const QString &choice) { stats << QString::number(row) + choice; }, {} })
            , widget(editor)
            , other(&widget)
            , button(QStringLiteral("Save"), &widget)
        {
            button.setGeometry(120, 270, 80, 28);
            QObject::connect(&button, &QPushButton::clicked, &widget, [this] { ++pressed; });
            QList<ChargeGridModel::Column> columns(43, { QStringLiteral("c"), 1000 });
            model.setColumns(columns);
            widget.resize(900, 300);
            other.setGeometry(0, 280, 100, 20);
            widget.show();
        }
        QRect cellRect(int line, int column) const
        {
            const QRect r = widget.grid()->visualRect(model.index(line - 1, column));
            return QRect(widget.grid()->viewport()->mapTo(&widget, r.topLeft()), r.size());
        }
    };
};

void TestChargeGridWidget::keySequenceEntersALine()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
    QLineEdit *entry = f.widget.entry();

    // Entering the first cell opens the editor over it with the current department.
    f.editor.enterCell();
    f.widget.sync();
    QVERIFY(entry->isVisible());
    QCOMPARE(entry->text(), QStringLiteral("XR"));
    QCOMPARE(entry->geometry(), f.cellRect(1, C::Department));

    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(f.commits, QStringList { QStringLiteral("XR:XR") });
    QCOMPARE(f.editor.col(), int(C::Code));
    QCOMPARE(entry->geometry(), f.cellRect(1, C::Code));
    QCOMPARE(f.widget.grid()->currentIndex(), f.model.index(0, C::Code));

    // Letters arrive upper-case and are written into the cell as typed.
    QTest::keyClicks(entry, QStringLiteral("xr-chest"));
    QCOMPARE(entry->text(), QStringLiteral("XR-CHEST"));
    QCOMPARE(f.model.cell(1, C::Code), QStringLiteral("XR-CHEST"));
    QTest::keyClick(entry, Qt::Key_Enter);
    QCOMPARE(f.commits.last(), QStringLiteral("XR:XR-CHEST"));

    // The quantity opens as 1 and takes digits only (a point or a comma goes through, to be
    // refused at Enter rather than dropped).
    QCOMPARE(f.editor.col(), int(C::Quantity));
    QCOMPARE(entry->text(), QStringLiteral("1"));
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, QStringLiteral("a-3"));
    QCOMPARE(entry->text(), QStringLiteral("3"));
    QCOMPARE(f.model.cell(1, C::Quantity), QStringLiteral("3"));
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(f.rowAmounts, 1);

    // Then the Routine/Stat choice, shown with "Routine" in place of the editor.
    QCOMPARE(f.editor.col(), int(C::Stat));
    QVERIFY(!entry->isVisible());
    QComboBox *stat = f.widget.statChoice();
    QVERIFY(stat->isVisible());
    QCOMPARE(stat->currentText(), QStringLiteral("Routine"));
    QCOMPARE(f.model.cell(1, C::Stat), QStringLiteral("Routine"));
    stat->setCurrentIndex(0);
    QCOMPARE(f.model.cell(1, C::Stat), QStringLiteral("Stat"));
    QTest::keyClick(stat, Qt::Key_Return);
    QCOMPARE(f.stats, QStringList { QStringLiteral("1Stat") });

    // Past the last line a new one starts, its department filled in.
    QCOMPARE(f.model.lineCount(), 2);
    QCOMPARE(f.wrapped, QList<int> { 2 });
    QVERIFY(!stat->isVisible());
    QVERIFY(entry->isVisible());
    QCOMPARE(entry->geometry(), f.cellRect(2, C::Department));
    QCOMPARE(entry->text(), QStringLiteral("XR"));

    // Typing replaces the department filled in; Escape hides the editor and gives the cell back
    // what it held.
    QTest::keyClicks(entry, QStringLiteral("c"));
    QCOMPARE(f.model.cell(2, C::Department), QStringLiteral("C"));
    QTest::keyClick(entry, Qt::Key_Escape);
    QVERIFY(!entry->isVisible());
    QCOMPARE(f.model.cell(2, C::Department), QStringLiteral("XR"));
}

void TestChargeGridWidget::clickAndFilmButton()
{
    Fixture f(GridRules::outPatient(true, false, false, false));
    QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.model.setCell(1, C::Classification, QStringLiteral("A"));
    QList<int> counts { 1, 0, 2 };
    connect(&f.widget, &ChargeGridWidget::filmButtonClicked, &f.widget, [&f, counts] {
        f.editor.filmsChosen(counts);
        f.widget.sync();
    });

    // A click on a locked cell shows nothing; on the film cell of an "A" line, the film button.
    QTest::mouseClick(f.widget.grid()->viewport(), Qt::LeftButton, {},
        f.widget.grid()->visualRect(f.model.index(0, C::Exam)).center());
    QCOMPARE(f.editor.col(), int(C::Exam));
    QVERIFY(!f.widget.entry()->isVisible());
    QTest::mouseClick(f.widget.grid()->viewport(), Qt::LeftButton, {},
        f.widget.grid()->visualRect(f.model.index(0, C::FilmCell)).center());
    QPushButton *film = f.widget.filmButton();
    QVERIFY(film->isVisible());
    const QRect cell = f.cellRect(1, C::FilmCell);
    QCOMPARE(film->geometry(), QRect(cell.topLeft(), QSize(cell.height(), cell.height())));

    QTest::mouseClick(film, Qt::LeftButton);
    QCOMPARE(f.model.cell(1, C::Film1), QStringLiteral("1"));
    QCOMPARE(f.model.cell(1, C::Film1 + 2), QStringLiteral("2"));
    QVERIFY(!film->isVisible());
    QCOMPARE(f.editor.col(), int(C::Stat));
    QVERIFY(f.widget.statChoice()->isVisible());

    // A click on the department cell opens the editor there.
    QTest::mouseClick(f.widget.grid()->viewport(), Qt::LeftButton, {},
        f.widget.grid()->visualRect(f.model.index(0, C::Department)).center());
    QVERIFY(f.widget.entry()->isVisible());
    QVERIFY(!f.widget.statChoice()->isVisible());
    QCOMPARE(f.widget.entry()->text(), QStringLiteral("XR"));
}

// A code longer than its column's design width and the Routine/Stat choice show whole.
void TestChargeGridWidget::longTextsShowWhole()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
    QTableView *grid = f.widget.grid();
    grid->setColumnWidth(C::Code, 40);
    grid->setColumnWidth(C::Stat, 30);
    f.model.setCell(1, C::Code, QStringLiteral("MM-BILATERAL"));
    QVERIFY(
        grid->columnWidth(C::Code) >= grid->fontMetrics().horizontalAdvance(QStringLiteral("MM-BILATERAL")));
    f.editor.setCurrent(1, C::Stat);
    f.editor.enterCell();
    f.widget.sync();
    QComboBox *stat = f.widget.statChoice();
    QVERIFY(stat->isVisible());
    QVERIFY(stat->width() >= stat->sizeHint().width());
    QVERIFY(grid->columnWidth(C::Stat) >= grid->fontMetrics().horizontalAdvance(QStringLiteral("Routine")));
}

void TestChargeGridWidget::leavingTheQuantity_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("shown"); // the quantity once the editor is gone
    QTest::addColumn<int>("rowAmounts");
    QTest::newRow("Escape") << "Esc"
                            << "1" << 0;
    QTest::newRow("Tab") << "Tab"
                         << "4" << 1;
    QTest::newRow("a click on another cell") << "cell"
                                             << "4" << 1;
    QTest::newRow("a click on another control") << "control"
                                                << "4" << 1;
}

// The quantity typed over the 1 it opened with is taken, priced, however the editor is left but
// by Escape, which gives the cell back its 1.
void TestChargeGridWidget::leavingTheQuantity()
{
    QFETCH(QString, way);
    QFETCH(QString, shown);
    QFETCH(int, rowAmounts);
    Fixture f(GridRules::outPatient(false, false, false, false));
    QVERIFY(QTest::qWaitForWindowActive(&f.widget));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.model.setCell(1, C::Code, QStringLiteral("XR-CHEST-PA"));
    f.model.setCell(1, C::Quantity, QStringLiteral("1"));
    QTest::mouseClick(f.widget.grid()->viewport(), Qt::LeftButton, {},
        f.widget.grid()->visualRect(f.model.index(0, C::Quantity)).center());
    QLineEdit *entry = f.widget.entry();
    QVERIFY(entry->hasFocus());
    // The 1 is selected: typing replaces it.
    QTest::keyClicks(entry, QStringLiteral("4"));
    QCOMPARE(entry->text(), QStringLiteral("4"));
    if (way == QLatin1String("Esc"))
        QTest::keyClick(entry, Qt::Key_Escape);
    else if (way == QLatin1String("Tab"))
        QTest::keyClick(entry, Qt::Key_Tab);
    else if (way == QLatin1String("cell"))
        QTest::mouseClick(f.widget.grid()->viewport(), Qt::LeftButton, {},
            f.widget.grid()->visualRect(f.model.index(0, C::Exam)).center());
    else
        QTest::mouseClick(&f.other, Qt::LeftButton);
    QVERIFY(!entry->isVisible());
    QCOMPARE(f.model.cell(1, C::Quantity), shown);
    QCOMPARE(f.rowAmounts, rowAmounts);
    if (way != QLatin1String("Esc") && way != QLatin1String("cell"))
        QVERIFY(f.other.hasFocus());
}

// A long entry widens its column while it is typed; refused, the column narrows back, so that the
// grid's other columns show again.
void TestChargeGridWidget::refusedLongEntryGivesItsWidthBack()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    QVERIFY(QTest::qWaitForWindowActive(&f.widget));
    QTableView *grid = f.widget.grid();
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.model.setCell(1, C::Quantity, QStringLiteral("1"));
    const int before = grid->columnWidth(C::Quantity);
    f.editor.click(1, C::Quantity);
    f.widget.sync();
    QTest::keyClicks(f.widget.entry(), QString(500, QLatin1Char('9')));
    QVERIFY(grid->columnWidth(C::Quantity) > 10 * before);
    QTest::keyClick(f.widget.entry(), Qt::Key_Return);
    QCOMPARE(f.model.cell(1, C::Quantity), QStringLiteral("1"));
    QCOMPARE(grid->columnWidth(C::Quantity), before);
    // A width given by hand stands.
    grid->setColumnWidth(C::Quantity, before + 30);
    f.widget.entry()->clear();
    QTest::keyClicks(f.widget.entry(), QStringLiteral("3"));
    QTest::keyClick(f.widget.entry(), Qt::Key_Escape);
    QCOMPARE(grid->columnWidth(C::Quantity), before + 30);
}

// A click on a button that leaves a refused quantity is dropped once the refusal is told: the
// cell has its 1 back, the button is not left pressed and has done nothing.
void TestChargeGridWidget::clickThatLeftARefusedTextIsDropped()
{
    Fixture f(GridRules::outPatient(false, false, false, false));
    QVERIFY(QTest::qWaitForWindowActive(&f.widget));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.model.setCell(1, C::Quantity, QStringLiteral("1"));
    f.editor.click(1, C::Quantity);
    f.widget.sync();
    QTest::keyClicks(f.widget.entry(), QStringLiteral("2.5"));
    QTest::mouseClick(&f.button, Qt::LeftButton);
    QCOMPARE(f.model.cell(1, C::Quantity), QStringLiteral("1"));
    QCOMPARE(f.pressed, 0);
    QVERIFY(!f.button.isDown());
    // The dropping ends with that click: the next one is the button's.
    QTest::qWait(1);
    QTest::mouseClick(&f.button, Qt::LeftButton);
    QCOMPARE(f.pressed, 1);
}

void TestChargeGridWidget::departmentRefusedAtEnterThenLeft_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a click on another cell") << "cell";
    QTest::newRow("a click on another control") << "control";
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("Escape") << "Esc";
}

// A department typed over a priced line and refused at Enter stays in the editor to be mended,
// also once the window, active again after the refusal's box, has entered the cell anew. Left
// then, it is refused again (Escape: given up) and the line gets back its exam: the refused text
// never stays in the cell over an emptied line.
void TestChargeGridWidget::departmentRefusedAtEnterThenLeft()
{
    QFETCH(QString, way);
    Fixture f(GridRules::outPatient(false, false, false, false));
    QVERIFY(QTest::qWaitForWindowActive(&f.widget));
    f.model.setCell(1, C::Department, QStringLiteral("XR"));
    f.model.setCell(1, C::Code, QStringLiteral("XR-CHEST-PA"));
    f.model.setCell(1, C::Exam, QStringLiteral("CHEST PA"));
    f.model.setCell(1, C::Quantity, QStringLiteral("1"));
    f.model.setCell(1, C::Amount, QStringLiteral("385.00"));
    QTest::mouseClick(f.widget.grid()->viewport(), Qt::LeftButton, {},
        f.widget.grid()->visualRect(f.model.index(0, C::Department)).center());
    QLineEdit *entry = f.widget.entry();
    QTRY_VERIFY(entry->hasFocus());
    QTest::keyClicks(entry, QStringLiteral("zz"));
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(f.commits, QStringList { QStringLiteral("ZZ:ZZ") });
    // The window's activation enters the current cell again.
    f.editor.enterCell();
    f.widget.sync();
    QVERIFY(entry->isVisible());
    QCOMPARE(entry->text(), QStringLiteral("ZZ"));
    if (way == QLatin1String("cell"))
        QTest::mouseClick(f.widget.grid()->viewport(), Qt::LeftButton, {},
            f.widget.grid()->visualRect(f.model.index(0, C::Exam)).center());
    else if (way == QLatin1String("control"))
        QTest::mouseClick(&f.other, Qt::LeftButton);
    else if (way == QLatin1String("Tab"))
        QTest::keyClick(entry, Qt::Key_Tab);
    else
        QTest::keyClick(entry, Qt::Key_Escape);
    QCOMPARE(f.commits.size(), way == QLatin1String("Esc") ? 1 : 2);
    QCOMPARE(f.commits.last(), QStringLiteral("ZZ:ZZ"));
    QCOMPARE(f.model.cell(1, C::Department), QStringLiteral("XR"));
    QCOMPARE(f.model.cell(1, C::Code), QStringLiteral("XR-CHEST-PA"));
    QCOMPARE(f.model.cell(1, C::Exam), QStringLiteral("CHEST PA"));
    QCOMPARE(f.model.cell(1, C::Amount), QStringLiteral("385.00"));
}

QTEST_MAIN(TestChargeGridWidget)
#include "tst_chargegridwidget.moc"
