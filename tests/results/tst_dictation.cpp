/*
 * Runs dictation without a microphone: a test starts listening through the Dictate button or its
 * handler, then calls say() on the one shared SimulatedRecognizer and reads the text that arrived
 * in the editor. Starting and stopping share one command, so the button's caption, "Dictate" or
 * "Stop", tells which state the editor is in. Because the recogniser is shared by the editors, a
 * test ends its dictation by a second click or by destroying the editor. The context factory and
 * the recogniser setting outlive a test too, and init resets both.
 */
#include "Globals.h"
#include "RadError.h"
#include "ResultEditor.h"
#include "Settings.h"
#include "SpeechInput.h"
#include "Ui.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

// Dictation through the simulated shared recogniser: phrases at the caret, the button's caption.
class TestDictation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    // Messages shown since the last init; the tests read it to prove either one exact error or
    // silence.
    QList<Ui::MsgBoxCall> m_boxes;

    static std::unique_ptr<ResultEditor> editorWith(const QString &text, int caret)
    {
        auto editor = std::make_unique<ResultEditor>(ResultEditor::Dictation);
        // Without this the button is disabled while gDictation is false, and click() on a disabled
        // button does nothing.
        editor->setDictationEnabled(true);
        editor->txtInterpretation()->setPlainText(text);
        QTextCursor c(editor->txtInterpretation()->document());
        // The position must lie between 0 and the length of the text. The anchor moves along, so
        // nothing is selected.
        c.setPosition(caret);
        editor->txtInterpretation()->setTextCursor(c);
        return editor;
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
        // contextIsMadeOnceAndReused installs a factory that refers to a local counter of that
        // test; it has to be gone before another editor starts listening.
        SpeechInput::setContextFactory({});
        // Removes the "none" saved by noRecognizerShowsTheError, with which dictation cannot
        // start.
        Settings::DeleteSetting("KORVANRADIOLOGY", "SPEECH", "Recognizer");
    }

    void buttonFollowsTheSetting()
    {
        ResultEditor editor(ResultEditor::Dictation);
        QCOMPARE(editor.cmdDictate()->text(), QString("Dictate"));
        QVERIFY(!editor.cmdDictate()->isEnabled());
        // The flag is global and is read for editors made afterwards, so it is set back to false
        // two lines below to keep the other tests on the disabled default.
        G().gDictation = true;
        QVERIFY(ResultEditor(ResultEditor::Dictation).cmdDictate()->isEnabled());
        G().gDictation = false;
        // An editor made without the Dictation option has no such button, and cmdDictate() returns
        // null.
        QVERIFY(!ResultEditor().cmdDictate());
    }

    void phrasesGoInAtTheCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("anchor"); // selection start when different from the caret
        QTest::addColumn<QString>("expected");
        QTest::newRow("at the end") << "FINDINGS:" << 9 << 9 << "FINDINGS: normal study";
        QTest::newRow("at the start") << "FINDINGS:" << 0 << 0 << " normal studyFINDINGS:";
        // Positions 10 to 13 select "abc". The phrase goes in at 10 with its own leading space, so
        // two spaces follow the colon, and the selected text is kept behind it instead of being
        // replaced.
        QTest::newRow("selection stays after") << "FINDINGS: abc" << 13 << 10 << "FINDINGS:  normal studyabc";
    }
    void phrasesGoInAtTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, anchor);
        QFETCH(QString, expected);
        // The caret is first put on the anchor; moving it on with KeepAnchor then selects the text
        // between the two. When both are equal the selection stays empty.
        auto editor = editorWith(text, anchor);
        if (caret != anchor) {
            QTextCursor c = editor->txtInterpretation()->textCursor();
            c.setPosition(caret, QTextCursor::KeepAnchor);
            editor->txtInterpretation()->setTextCursor(c);
        }
        editor->cmdDictate()->click();
        QCOMPARE(editor->cmdDictate()->text(), QString("Stop"));
        // say() returns true when some editor took the phrase, and false once the dictation is
        // stopped, as checked further down.
        QVERIFY(SimulatedRecognizer::shared().say("normal study"));
        QCOMPARE(editor->txtInterpretation()->toPlainText(), expected);
        // The inserted text is a space and the 12 characters of "normal study", 13 in all. For the
        // selection row the caret therefore ends at 10 + 13 = 23, just before "abc".
        QCOMPARE(editor->txtInterpretation()->textCursor().position(), anchor + 13);
        editor->cmdDictate()->click();
        QCOMPARE(editor->cmdDictate()->text(), QString("Dictate"));
        QVERIFY(!SimulatedRecognizer::shared().say("not heard"));
        QCOMPARE(editor->txtInterpretation()->toPlainText(), expected);
        QVERIFY(m_boxes.isEmpty());
    }

    void formattingIsKept()
    {
        auto editor = editorWith("IMPRESSION:", 0);
        QTextCursor all = editor->txtInterpretation()->textCursor();
        all.select(QTextCursor::Document);
        editor->txtInterpretation()->setTextCursor(all);
        editor->SelectBold();
        // Drops the selection, so that the phrase lands after the colon.
        editor->txtInterpretation()->moveCursor(QTextCursor::End);
        editor->cmdDictate_Click();
        SimulatedRecognizer::shared().say("normal");
        QCOMPARE(editor->txtInterpretation()->toPlainText(), QString("IMPRESSION: normal"));
        QTextCursor first(editor->txtInterpretation()->document());
        // charFormat() describes the character before the cursor, so position 1 reads the first
        // letter. It must still be bold, which would fail if the phrase were added by setting the
        // whole text anew.
        first.setPosition(1);
        QVERIFY(first.charFormat().fontWeight() > QFont::Medium);
        editor->cmdDictate_Click();
    }

    void contextIsMadeOnceAndReused()
    {
        int contexts = 0;
        SpeechInput::setContextFactory([&contexts] {
            ++contexts;
            // Counts the call but still hands out a context of the shared recogniser, so that
            // say() below reaches this editor.
            return SimulatedRecognizer::shared().createContext();
        });
        auto editor = editorWith("", 0);
        editor->cmdDictate_Click();
        editor->cmdDictate_Click();
        // The three calls start, stop and start again. Two starts with one context made show that
        // the context is kept over a stop.
        editor->cmdDictate_Click();
        QCOMPARE(editor->cmdDictate()->text(), QString("Stop"));
        QCOMPARE(contexts, 1);
        SimulatedRecognizer::shared().say("one");
        QCOMPARE(editor->txtInterpretation()->toPlainText(), QString(" one"));
        editor->cmdDictate_Click();
    }

    void phraseGoesToTheEditorThatStartedLast()
    {
        auto first = editorWith("A", 1);
        auto second = editorWith("B", 1);
        first->cmdDictate_Click();
        // Takes the phrases over from the first editor, although that one was never stopped. Once
        // the second is destroyed, the next phrase goes to the first again.
        second->cmdDictate_Click();
        SimulatedRecognizer::shared().say("two");
        QCOMPARE(first->txtInterpretation()->toPlainText(), QString("A"));
        QCOMPARE(second->txtInterpretation()->toPlainText(), QString("B two"));
        second.reset(); // a closed window no longer hears
        SimulatedRecognizer::shared().say("one");
        QCOMPARE(first->txtInterpretation()->toPlainText(), QString("A one"));
        first->cmdDictate_Click();
    }

    void panelFeedsTheSimulatedRecognizer()
    {
        auto editor = editorWith("FINDINGS:", 9);
        editor->show();
        editor->cmdDictate_Click();
        // The panel is looked up as a child of the editor, after dictation has started.
        auto *panel = editor->findChild<QDialog *>("frmSimulatedSpeech");
        QVERIFY(panel);
        panel->findChild<QLineEdit *>("txtSimulatedPhrase")->setText("clear lungs");
        panel->findChild<QPushButton *>("cmdSay")->click();
        QCOMPARE(editor->txtInterpretation()->toPlainText(), QString("FINDINGS: clear lungs"));
        editor->cmdDictate_Click();
    }

    void noRecognizerShowsTheError()
    {
        // Has to be saved before the start is tried; the caption checked at the end shows that a
        // failed start does not leave the button on "Stop".
        Settings::SaveSetting("KORVANRADIOLOGY", "SPEECH", "Recognizer", "none");
        auto editor = editorWith("", 0);
        editor->cmdDictate_Click();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.at(0).text, QString("No speech recognizer is installed on this workstation."));
        QCOMPARE(m_boxes.at(0).style, int(Ui::OKOnly));
        QCOMPARE(m_boxes.at(0).title, Ui::appTitle());
        QCOMPARE(editor->cmdDictate()->text(), QString("Dictate"));
    }
};

QTEST_MAIN(TestDictation)
#include "tst_dictation.moc"
