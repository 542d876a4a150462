/*
 * Tests the formatting commands of a ResultEditor made without options. A test sets plain text,
 * selects a range by character positions, runs a command and reads the format back from single
 * characters or paragraphs. Commands are reached in three ways: by triggering the toolbar action,
 * by calling tbrFormatting_ButtonClick with the button's key, or by calling the Select method
 * itself. The colour and font dialogs are answered by responders, which init takes away again so
 * that no choice carries over to another test.
 */
#include "CommonDialog.h"
#include "ResultEditor.h"
#include "Settings.h"
#include "Ui.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QtTest>

// The formatting toolbar and its commands on selections of the result text.
class TestEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    QList<Ui::MsgBoxCall> m_boxes;

    // The first setPosition moves caret and anchor together, the second moves the caret alone. The
    // range is from 'from' up to but not including 'to'; equal values just place the caret with
    // nothing selected.
    static void select(QTextEdit *box, int from, int to)
    {
        QTextCursor c(box->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }
    // Takes the index of a character. The cursor is put one position further because charFormat()
    // describes the character before it.
    static QTextCharFormat formatAt(QTextEdit *box, int position)
    {
        QTextCursor c(box->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }

private slots:
    void initTestCase()
    {
        Settings::setStoreFolder(m_store.path());
        Ui::setMsgBoxResponder([this](const Ui::MsgBoxCall &call) {
            m_boxes << call;
            return int(Ui::OK);
        });
    }
    void init()
    {
        m_boxes.clear();
        CommonDialog::setColorResponder({});
        CommonDialog::setFontResponder({});
    }

    void toolbarHasTheTwelveButtons()
    {
        ResultEditor editor;
        // The keys and the tips below belong together by index, and the keys are also the expected
        // order of the buttons. An added button needs an entry in both lists.
        const QStringList keys { "Font", "Bold", "Italic", "Underline", "Image", "Color", "Lowercase",
            "Uppercase", "AlignLeft", "AlignCenter", "AlignRight", "Bullets" };
        const QStringList tips { "", "Bold", "Italic", "Underline", "Load an Image to Text Area", "Color",
            "Lower Case", "Upper Case", "Align Left", "Center", "Align Right", "Bullets" };
        QStringList actualKeys;
        const auto actions = editor.tbrFormatting()->actions();
        // The key of a button is kept in the data of its action, and it is what button() and
        // tbrFormatting_ButtonClick are given.
        for (QAction *a : actions)
            actualKeys << a->data().toString();
        QCOMPARE(actualKeys, keys);
        for (int i = 0; i < keys.size(); ++i) {
            // An empty tip means that the test makes no claim about that button's tooltip.
            if (!tips.at(i).isEmpty())
                QCOMPARE(editor.button(keys.at(i))->toolTip(), tips.at(i));
        }
        QVERIFY(editor.findChild<QTextEdit *>("txtInterpretation"));
        QCOMPARE(editor.tbrFormatting()->objectName(), QString("tbrFormatting"));
        QVERIFY(!editor.button("bold")); // keys are compared exactly
    }

    // A toggle on a selection that is wholly on, wholly off or mixed.
    void toggles_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("initial"); // 0 none, 1 all, 2 only the first paragraph
        QTest::addColumn<bool>("expectOn");
        // Gives 12 rows, three for each key. The rule behind them: the command switches off just
        // when the whole selection has the format already; a mixed selection becomes wholly on.
        for (const char *key : { "Bold", "Italic", "Underline", "Bullets" }) {
            QTest::addRow("%s on plain", key) << QString(key) << 0 << true;
            QTest::addRow("%s on wholly set", key) << QString(key) << 1 << false;
            QTest::addRow("%s on mixed", key) << QString(key) << 2 << true;
        }
    }
    void toggles()
    {
        QFETCH(QString, key);
        QFETCH(int, initial);
        QFETCH(bool, expectOn);
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("alpha\nbeta");
        // Bullets belong to the paragraph and the other three to the characters, so they are read
        // from different places. A paragraph without bullets has no list, and textList() is null.
        const auto isOn = [&](int position) {
            QTextCursor c(box->document());
            c.setPosition(position);
            if (key == "Bullets")
                return c.block().textList() != nullptr;
            const QTextCharFormat f = formatAt(box, position);
            return key == "Bold"  ? f.fontWeight() > QFont::Medium
                : key == "Italic" ? f.fontItalic()
                                  : f.fontUnderline();
        };
        if (initial > 0) {
            // "alpha" takes 0 to 4, the line break 5 and "beta" 6 to 9. So 0 to 10 covers both
            // paragraphs, and 0 to 5 the first alone, which gives the mixed case.
            select(box, 0, initial == 1 ? 10 : 5);
            editor.tbrFormatting_ButtonClick(key);
            // Makes sure the starting state was really reached; otherwise the toggle below would
            // be tested from plain text.
            QVERIFY(isOn(0));
        }
        select(box, 0, 10);
        editor.button(key)->trigger(); // a click, as the user makes it
        // Index 0 lies in the first paragraph and 7 in the second, so a command that changed just
        // one of them is caught.
        QCOMPARE(isOn(0), expectOn);
        QCOMPARE(isOn(7), expectOn);
        // The button must show what the text now has, in the mixed case too.
        QCOMPARE(editor.isPressed(key), expectOn);
    }

    void pressedStateKeptWhenCaretMoves()
    {
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("bold plain");
        select(box, 0, 4);
        editor.SelectBold();
        QVERIFY(editor.isPressed("Bold"));
        // Places the caret in the plain word. The button is expected to stay pressed: it shows the
        // last command, not the format under the caret.
        select(box, 7, 7);
        QVERIFY(editor.isPressed("Bold"));
        editor.SelectBold(); // no selection: the format typing will use
        QVERIFY(editor.isPressed("Bold"));
        // The new character takes index 7 and pushes the old one to 8. The typed one must be bold
        // and the old one still plain.
        box->textCursor().insertText("x");
        QVERIFY(formatAt(box, 7).fontWeight() > QFont::Medium);
        QVERIFY(formatAt(box, 8).fontWeight() <= QFont::Medium);
    }

    void fontAndImageKeysChangeNothing()
    {
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("text");
        select(box, 0, 4);
        // Comparing the HTML catches a change of format as well as of text.
        const QString before = box->toHtml();
        for (const char *key : { "Font", "Image" }) {
            editor.button(key)->trigger();
            QCOMPARE(box->toHtml(), before);
        }
        const auto actions = editor.tbrFormatting()->actions();
        for (QAction *a : actions)
            QVERIFY(!a->isChecked());
        QVERIFY(m_boxes.isEmpty());
    }

    void colour()
    {
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("red black");
        select(box, 0, 3);
        CommonDialog::setColorResponder([] { return std::optional<QColor>(); });
        editor.tbrFormatting_ButtonClick("Color");
        // Asks whether a colour was set at all; reading the colour alone could not tell an unset
        // one from black.
        QVERIFY(!formatAt(box, 0).hasProperty(QTextFormat::ForegroundBrush));
        CommonDialog::setColorResponder([] { return std::optional<QColor>(Qt::red); });
        editor.tbrFormatting_ButtonClick("Color");
        QCOMPARE(formatAt(box, 0).foreground().color(), QColor(Qt::red));
        // Index 5 lies in "black", outside the selection.
        QVERIFY(!formatAt(box, 5).hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(m_boxes.isEmpty());
    }

    void letterCase()
    {
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("normal chest study");
        // setPlainText leaves the caret at the start with no selection, and the command must then
        // change nothing.
        editor.tbrFormatting_ButtonClick("Uppercase"); // nothing selected
        QCOMPARE(box->toPlainText(), QString("normal chest study"));
        select(box, 7, 12);
        editor.SelectBold();
        // Spans a plain run, "normal ", and a bold one, "chest". Replacing the selection by one
        // piece of text would give both the same format, which the two checks below would notice.
        select(box, 0, 12);
        editor.tbrFormatting_ButtonClick("Uppercase");
        QCOMPARE(box->toPlainText(), QString("NORMAL CHEST study"));
        QVERIFY(formatAt(box, 8).fontWeight() > QFont::Medium); // the bold run stays bold
        QVERIFY(formatAt(box, 1).fontWeight() <= QFont::Medium);
        // Runs without selecting again, so it also needs the selection to have survived the first
        // change; the last check looks at this directly.
        editor.tbrFormatting_ButtonClick("Lowercase");
        QCOMPARE(box->toPlainText(), QString("normal chest study"));
        QCOMPARE(box->textCursor().selectedText(), QString("normal chest"));
    }

    void alignment()
    {
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("one\ntwo\nthree");
        // Centres the first paragraph and presses its button, so that AlignRight has something to
        // release. The three alignment buttons exclude each other.
        editor.SelectAlignCenter();
        select(box, 2, 5); // touches "one" and "two"
        editor.tbrFormatting_ButtonClick("AlignRight");
        const QTextBlock first = box->document()->begin();
        // The mask removes the vertical flags, which may be set as well and would spoil a plain
        // comparison.
        QCOMPARE(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // The third paragraph lies outside the selection and must not be aligned to the right.
        QVERIFY(!(first.next().next().blockFormat().alignment() & Qt::AlignRight));
        QVERIFY(editor.isPressed("AlignRight"));
        QVERIFY(!editor.isPressed("AlignCenter"));
        QVERIFY(!editor.isPressed("AlignLeft"));
    }

    void fontDialog()
    {
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("impression");
        select(box, 0, 10);
        // An empty choice means that the dialog was cancelled; no font size may then be set on the
        // text.
        CommonDialog::setFontResponder([] { return std::optional<CommonDialog::FontChoice>(); });
        editor.SelectFont();
        QVERIFY(!formatAt(box, 0).hasProperty(QTextFormat::FontPointSize));
        CommonDialog::setFontResponder([] {
            QFont f("Courier", 16);
            // Bold and strikeout are set and italic is not, so the checks show that the properties
            // follow the chosen font one by one, and the colour comes along with it.
            f.setBold(true);
            f.setStrikeOut(true);
            return std::optional<CommonDialog::FontChoice>({ f, QColor(Qt::blue) });
        });
        editor.SelectFont();
        const QTextCharFormat f = formatAt(box, 3);
        QCOMPARE(f.fontFamilies().toStringList(), QStringList { "Courier" });
        QCOMPARE(f.fontPointSize(), 16.0);
        QVERIFY(f.fontWeight() > QFont::Medium);
        QVERIFY(f.fontStrikeOut());
        QVERIFY(!f.fontItalic());
        QCOMPARE(f.foreground().color(), QColor(Qt::blue));
        QVERIFY(m_boxes.isEmpty());
    }

    void subAndSuperscript()
    {
        ResultEditor editor;
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("m2 and cm3");
        // Index 1 is the "2" of "m2"; below, index 9 is the "3" of "cm3".
        select(box, 1, 2);
        editor.SelectSuperscript();
        QCOMPARE(formatAt(box, 1).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        select(box, 9, 10);
        editor.SelectSubscript();
        QCOMPARE(formatAt(box, 9).verticalAlignment(), QTextCharFormat::AlignSubScript);
        // Mixed sizes: nothing happens.
        QTextCharFormat big;
        big.setFontPointSize(20);
        // Enlarges the "a" of "and" alone. The next selection, 3 to 6, covers the whole word and
        // so two font sizes.
        select(box, 3, 4);
        box->mergeCurrentCharFormat(big);
        select(box, 3, 6);
        editor.SelectSuperscript();
        // Reads the "n", which kept its size, and finds its alignment still normal.
        QCOMPARE(formatAt(box, 4).verticalAlignment(), QTextCharFormat::AlignNormal);
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
