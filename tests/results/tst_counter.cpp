/*
 * Checks the counting of lines and pages in two ways: directly through PageCounter::pageOf, and
 * through a shown ResultEditor whose labels are read after the caret has been moved. Message boxes
 * are answered by a responder and collected in m_boxes, so a test can tell both what the user was
 * told and that nothing was said. Settings live in a temporary folder and are deleted before each
 * test and each data row, so a test starts from the default of 43 lines per page unless it saves a
 * value itself.
 */
#include "PageCounter.h"
#include "RadError.h"
#include "ResultEditor.h"
#include "Settings.h"
#include "Ui.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

// The page and line of the caret, counted against the text as it is laid out.
class TestCounter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    // Filled by the responder set in initTestCase and emptied by init, so its size is the number
    // of messages shown in the current test or data row.
    QList<Ui::MsgBoxCall> m_boxes;

    // Takes text, not a number, because badSettings has to store values such as "4x" that no
    // number could hold.
    static void linesPerPage(const QString &value)
    {
        Settings::SaveSetting("KORVANRADIOLOGY", "RESULTENTRY", "TOTALLINEBREAKSPERPAGE", value);
    }
    // An editor showing `lines` short lines, laid out in a window of its own.
    static std::unique_ptr<ResultEditor> shownEditor(int lines)
    {
        auto editor = std::make_unique<ResultEditor>(ResultEditor::Counter);
        editor->resize(600, 400);
        // The line count depends on the laid-out width, and isVisible() on a child label is true
        // just when its window is shown, so the editor gets a fixed size and is shown before it is
        // filled.
        editor->show();
        QStringList text;
        // Lines are numbered from 0, so 100 lines give blocks 0 to 99. With 0 lines the text is
        // empty, yet the document still holds one empty block.
        for (int i = 0; i < lines; ++i)
            text << QString("line %1").arg(i);
        editor->txtInterpretation()->setPlainText(text.join('\n'));
        return editor;
    }
    static void caretToLine(ResultEditor &editor, int line)
    {
        // The number is that of a paragraph, counted from 0, and must exist in the document. It
        // equals the line index as long as no paragraph above it wraps, which is why shownEditor
        // writes very short lines.
        QTextCursor c(editor.txtInterpretation()->document()->findBlockByNumber(line));
        editor.txtInterpretation()->setTextCursor(c);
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
        // caretMovesAcrossPages and badSettings leave a value behind; without this delete the next
        // test would count with it instead of 43.
        Settings::DeleteSetting("KORVANRADIOLOGY", "RESULTENTRY", "TOTALLINEBREAKSPERPAGE");
        Settings::DeleteSetting("KORVANRADIOLOGY", "RESULTENTRY", "LINEBREAK");
    }

    void pageOfLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QString>("page");
        QTest::newRow("first line") << 0 << 43 << "1";
        QTest::newRow("line 43 still page 1") << 43 << 43 << "1";
        QTest::newRow("line 44") << 44 << 43 << "2";
        QTest::newRow("line 86 exact quotient") << 86 << 43 << "2";
        QTest::newRow("line 87") << 87 << 43 << "3";
        QTest::newRow("10 a page, line 10") << 10 << 10 << "1";
        QTest::newRow("10 a page, line 11") << 11 << 10 << "2";
        QTest::newRow("10 a page, line 20") << 20 << 10 << "2";
        QTest::newRow("10 a page, line 21") << 21 << 10 << "3";
        // 14001 / 7000 is 2.00014..., and the expected page is the quotient at four decimals,
        // whereas 44 / 43 = 1.0233 in the row above goes up to the whole page 2. This is why the
        // page is handled as text and not as an integer.
        QTest::newRow("four decimals of 0001") << 14001 << 7000 << "2.0001";
    }
    void pageOfLine()
    {
        QFETCH(int, line);
        QFETCH(int, perPage);
        QFETCH(QString, page);
        QCOMPARE(PageCounter::pageOf(line, perPage), page);
    }

    void caretMovesAcrossPages()
    {
        auto editor = shownEditor(100);
        caretToLine(*editor, 0);
        QCOMPARE(editor->lblPageNum()->text(), QString("1"));
        QCOMPARE(editor->lblLineBreaks()->text(), QString("0"));
        caretToLine(*editor, 43);
        QCOMPARE(editor->lblPageNum()->text(), QString("1"));
        caretToLine(*editor, 44);
        QCOMPARE(editor->lblPageNum()->text(), QString("2"));
        QCOMPARE(editor->lblLineBreaks()->text(), QString("44"));
        caretToLine(*editor, 87);
        QCOMPARE(editor->lblPageNum()->text(), QString("3"));
        linesPerPage("10");
        caretToLine(*editor, 21);
        QCOMPARE(editor->lblPageNum()->text(), QString("3"));
        QVERIFY(m_boxes.isEmpty());
    }

    void wrappedLinesCount()
    {
        auto editor = shownEditor(0);
        QTextEdit *box = editor->txtInterpretation();
        // The second paragraph has 400 words, 2000 characters, far more than a window 600 pixels
        // wide can show on one line.
        box->setPlainText(QString("first\n") + QString("word ").repeated(400));
        box->moveCursor(QTextCursor::End);
        const QTextBlock last = box->document()->lastBlock();
        // Guards the test itself: if the paragraph did not wrap, counting paragraphs would give
        // the same result as counting laid-out lines, and the next check would prove nothing.
        QVERIFY(last.layout()->lineCount() > 3);
        // The 1 stands for the line taken by "first"; the last line of the wrapped paragraph has
        // index lineCount() - 1 within it. With 30 laid-out lines the caret is at index 1 + 30 - 1
        // = 30.
        QCOMPARE(editor->lineIndex(), 1 + last.layout()->lineCount() - 1);
        QCOMPARE(editor->lblLineBreaks()->text(), QString::number(editor->lineIndex()));
    }

    // A stored value that is no whole number counts as the default of 43 lines: the user is told
    // once, and the caret and the typing go on.
    void badSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("typed with a letter") << "4x";
        // 40000 is a whole number, but above 32767, the largest value of a signed 16-bit integer
        // and the upper limit named in the message.
        QTest::newRow("beyond 16 bits") << "40000";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
    }
    void badSettings()
    {
        QFETCH(QString, setting);
        auto editor = shownEditor(60);
        caretToLine(*editor, 50);
        // Saved after the editor has already counted with the default, so the bad value is met at
        // the next caret move, and the single message must come from there.
        linesPerPage(setting);
        caretToLine(*editor, 55);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.at(0).text,
            QStringLiteral(
                "The setting \"Total Line Breaks per Page (Result Entry)\" of this workstation reads "
                "\"%1\", which is not a whole number from 1 to 32767; 43 is used instead. Correct "
                "it in the Radiology Setup (F12).")
                .arg(setting));
        QCOMPARE(m_boxes.at(0).title, Ui::appTitle());
        QCOMPARE(m_boxes.at(0).icon(), int(Ui::Exclamation));
        QCOMPARE(editor->lblPageNum()->text(), QString("2"));
        QCOMPARE(editor->lblLineBreaks()->text(), QString("55"));
        // One more caret move and five typed characters follow, and the number of messages must
        // still be 1.
        caretToLine(*editor, 56);
        QTest::keyClicks(editor->txtInterpretation(), "typed");
        QVERIFY(editor->txtInterpretation()->toPlainText().contains(QStringLiteral("typed")));
        QCOMPARE(m_boxes.size(), 1);
    }

    void lineLabelFollowsSetting()
    {
        auto hidden = shownEditor(5);
        QVERIFY(!hidden->lblLineBreaks()->isVisible());
        caretToLine(*hidden, 3);
        // The label is kept up to date even while it is hidden.
        QCOMPARE(hidden->lblLineBreaks()->text(), QString("3"));
        Settings::SaveSetting("KORVANRADIOLOGY", "RESULTENTRY", "LINEBREAK", "True");
        // A new editor is made after the setting is saved; the test says nothing about editors
        // that are already open.
        auto shown = shownEditor(5);
        QVERIFY(shown->lblLineBreaks()->isVisible());
    }

    void doubleClicksOnlyInform()
    {
        auto editor = shownEditor(3);
        const QString before = editor->txtInterpretation()->toPlainText();
        QTest::mouseDClick(editor->findChild<QLabel *>("Label38"), Qt::LeftButton);
        QTest::mouseDClick(editor->lblPageNum(), Qt::LeftButton);
        // The boxes are recorded in the order of the clicks: index 0 belongs to Label38, index 1
        // to the page number.
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes.at(0).text,
            QString("Please contact IT Department for template, page, formattin settings."));
        QCOMPARE(m_boxes.at(1).text, QString("Please contact IT Department for result template settings."));
        QCOMPARE(m_boxes.at(1).title, Ui::appTitle());
        QCOMPARE(editor->lblPageNum()->toolTip(), QString("double-click for result template settings"));
        QCOMPARE(editor->txtInterpretation()->toPlainText(), before);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// below, after the class.
QTEST_MAIN(TestCounter)
#include "tst_counter.moc"
