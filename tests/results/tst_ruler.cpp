/*
 * Checks the ruler control on its own and inside the result editor. A ruler is given a size in
 * pixels and a mode, and its divisions are read back in twips at 15 to the pixel. Mouse positions
 * passed to MouseMoved leave a mark, which the tests read through visibleMarks. The last test
 * moves the mouse over the editor's text and expects the mark on its ruler to follow.
 */
#include "ResultEditor.h"
#include "asRuler1.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

// The ruler's divisions, its mark and its unit menu.
class TestRuler : public QObject
{
    Q_OBJECT

    static QList<float> positions(const asRuler1 &ruler, asRuler1::Division::Kind kind)
    {
        // Keeps the order in which divisions() returns them, so the expected lists below also fix
        // that order.
        QList<float> out;
        const auto divisions = ruler.divisions();
        for (const auto &d : divisions) {
            if (d.kind == kind)
                out << d.position;
        }
        return out;
    }

private slots:
    void inchRulerDivisions()
    {
        asRuler1 ruler;
        ruler.resize(267, 17); // 4005 twips
        ruler.setRulerMode(asRuler1::Inch);
        QCOMPARE(ruler.unitLength(), 1440);
        // 4005 twips are about 2.8 inches, yet three whole groups are listed, so the last full
        // mark at 4320 lies beyond the ruler's edge.
        QCOMPARE(positions(ruler, asRuler1::Division::Full), (QList<float> { 1440, 2880, 4320 }));
        QList<int> numbers;
        const auto divisions = ruler.divisions();
        for (const auto &d : divisions) {
            if (d.kind == asRuler1::Division::Full)
                numbers << d.number;
        }
        QCOMPARE(numbers, (QList<int> { 1, 2, 3 }));
        QCOMPARE(positions(ruler, asRuler1::Division::Half), (QList<float> { 720, 2160, 3600 }));
        const QList<float> eighths = positions(ruler, asRuler1::Division::Eighth);
        // Eight small marks per group make 24 for three groups. They start at 144, a tenth of the
        // unit, and the last is 2880 + 9 * 144 = 4176; the place at 5 * 144 = 720 belongs to the
        // half mark.
        QCOMPARE(eighths.size(), 24);
        QCOMPARE(eighths.first(), 144.0f);
        QCOMPARE(eighths.last(), 4176.0f);
    }

    // Units are in twips: 100 pixels at 15 twips each give 1500. The plain numbers 0 to 3 are used
    // because the menu sets the same values.
    void unitsByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("unit");
        QTest::newRow("centimetre") << 0 << 570;
        QTest::newRow("inch") << 1 << 1440;
        QTest::newRow("pixel * 100") << 2 << 1500;
        QTest::newRow("twip * 1000") << 3 << 1000;
    }
    void unitsByMode()
    {
        QFETCH(int, mode);
        QFETCH(int, unit);
        asRuler1 ruler;
        ruler.resize(400, 17);
        ruler.setRulerMode(mode);
        QCOMPARE(ruler.unitLength(), unit);
        QCOMPARE(positions(ruler, asRuler1::Division::Full).first(), float(unit));
    }

    void unknownModeKeepsTheDivisions()
    {
        asRuler1 ruler;
        ruler.resize(400, 17);
        ruler.setRulerMode(asRuler1::Inch);
        // A mark is made first so that its clearing can be seen. The spy is created after the
        // other setters and so counts the change to mode 7 alone.
        ruler.MouseMoved(1000);
        QSignalSpy changed(&ruler, &asRuler1::PropertyChanged);
        ruler.setRulerMode(7);
        QCOMPARE(ruler.RulerMode(), 7);
        QCOMPARE(ruler.unitLength(), 1440);
        QVERIFY(ruler.visibleMarks().isEmpty()); // the surface was cleared
        QCOMPARE(changed.size(), 1);
    }

    void mark()
    {
        asRuler1 ruler;
        ruler.resize(400, 17);
        ruler.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ruler));
        ruler.MouseMoved(1000);
        ruler.MouseMoved(2000);
        // The second move takes away the mark at 1000, leaving one.
        QCOMPARE(ruler.visibleMarks(), QList<float> { 2000 });
        ruler.MouseMoved(2000); // drawn twice and once again: still there
        QCOMPARE(ruler.visibleMarks(), QList<float> { 2000 });
        ruler.resize(500, 17); // a resize forgets the mark
        QVERIFY(ruler.visibleMarks().isEmpty());
        ruler.MouseMoved(300);
        QCOMPARE(ruler.visibleMarks(), QList<float> { 300 });
    }

    void verticalRuler()
    {
        asRuler1 ruler;
        ruler.resize(17, 200); // 3000 twips high
        ruler.setOrientation(1);
        ruler.setRulerMode(asRuler1::Inch);
        // The height of 3000 twips gives two groups, the second ending at 2880.
        QCOMPARE(positions(ruler, asRuler1::Division::Full), (QList<float> { 1440, 2880 }));
        ruler.setOrientation(0); // along the width, 255 twips: one group only
        QCOMPARE(positions(ruler, asRuler1::Division::Full), (QList<float> { 1440 }));
    }

    void unitMenu()
    {
        asRuler1 ruler;
        ruler.setRulerMode(asRuler1::Inch);
        QMenu *menu = ruler.mnuMenu();
        QStringList captions;
        const auto items = menu->actions();
        for (QAction *a : items)
            captions << a->text();
        QCOMPARE(captions, (QStringList { "Centimeter", "Inch", "Pixel * 100", "Twip * 1000" }));
        // The click handler brings the check marks in line with the current mode before the menu
        // is used. An action's place in the menu is its mode number, so item 1 is Inch and
        // triggering item 3 sets mode 3.
        ruler.mnuMenu_Click();
        QVERIFY(items.at(1)->isChecked());
        QVERIFY(!items.at(0)->isChecked());
        items.at(3)->trigger();
        QCOMPARE(ruler.RulerMode(), 3);
        QCOMPARE(ruler.unitLength(), 1000);
    }

    void editorRulerFollowsTheMouse()
    {
        ResultEditor editor(ResultEditor::Ruler);
        editor.resize(600, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        asRuler1 *ruler = editor.asRuler11();
        QCOMPARE(ruler->RulerMode(), int(asRuler1::Inch));
        QCOMPARE(ruler->Orientation(), 0);
        QWidget *viewport = editor.txtInterpretation()->viewport();
        QTest::mouseMove(viewport, QPoint(100, 20));
        QCOMPARE(ruler->visibleMarks().size(), 1);
        // The mark is measured from the ruler's left edge: the point is mapped from the viewport
        // to the editor, the ruler's x is subtracted, and the pixels are turned into twips.
        const int expected = (viewport->mapTo(&editor, QPoint(100, 20)).x() - ruler->x()) * 15;
        QCOMPARE(ruler->visibleMarks().first(), float(expected));
    }
};

QTEST_MAIN(TestRuler)
#include "tst_ruler.moc"
