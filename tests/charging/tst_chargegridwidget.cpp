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
        explicit Fixture(GridRules rules)
            : editor(model, std::move(rules),
                { [] { return QStringLiteral("XR"); },
                    // The window's look-up: accepts what it is given and moves on.
                    [this](const QString &v, const QString &d) {
                        commits << d + QLatin1Char(':') + v;
                        editor.moveOn();
                    },
                    [this] { ++rowAmounts; }, [] {}, [this](int row) { wrapped << row; },
                    [this](int row, const QString &choice) { stats << QString::number(row) + choice; }, {} })
            , widget(editor)
        {
            QList<ChargeGridModel::Column> columns(43, { QStringLiteral("c"), 1000 });
            model.setColumns(columns);
            widget.resize(900, 300);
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

    // The quantity opens as 1 and takes digits only.
    QCOMPARE(f.editor.col(), int(C::Quantity));
    QCOMPARE(entry->text(), QStringLiteral("1"));
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, QStringLiteral("a-3,"));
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

    // Typing replaces the department filled in; Escape hides the editor and keeps what it wrote.
    QTest::keyClicks(entry, QStringLiteral("c"));
    QTest::keyClick(entry, Qt::Key_Escape);
    QVERIFY(!entry->isVisible());
    QCOMPARE(f.model.cell(2, C::Department), QStringLiteral("C"));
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

QTEST_MAIN(TestChargeGridWidget)
#include "tst_chargegridwidget.moc"
