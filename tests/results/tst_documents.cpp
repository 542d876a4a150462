/*
 * Tests the Documents option of ResultEditor: saving and opening results, and inserting pictures,
 * tables and symbols. No dialog waits for a user: answerFile supplies the file name and records
 * the request, Ui::setModalResponder operates the table and symbol dialogs, and message boxes are
 * collected in m_boxes. The files themselves are real and lie in a temporary folder, so a test can
 * look at the saved bytes or prepare a file to be opened. A file answer stays in force until the
 * next answerFile call, while the modal responder is removed before each test.
 */
#include "CommonDialog.h"
#include "RadError.h"
#include "ResultEditor.h"
#include "Settings.h"
#include "Ui.h"
#include "frmSymbols.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QtTest>

// Saving and opening results as files, and pictures, tables and symbols in the result.
class TestDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<Ui::MsgBoxCall> m_boxes;
    // Holds the file dialogs in the order they were asked for, so in roundTrip index 0 is the save
    // and index 1 the open.
    QList<CommonDialog::FileRequest> m_requests;

    // The name is what the user would have picked; std::nullopt stands for Cancel. The responder
    // copies it, since it is called long after this function has returned. init does not reset it,
    // so a test that reaches a file dialog must set its own answer first.
    void answerFile(const std::optional<QString> &fileName)
    {
        CommonDialog::setFileResponder([this, fileName](const CommonDialog::FileRequest &request) {
            m_requests << request;
            return fileName;
        });
    }
    // A file that cannot be opened reads as empty, so a save that wrote nothing shows up as a
    // failed comparison in the test.
    static QByteArray readAll(const QString &fileName)
    {
        QFile f(fileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the content of an existing file. A failed QVERIFY leaves just this helper: the
    // failure is recorded, but the calling test goes on. The bytes are flushed when f is closed at
    // the end of the function.
    static void writeAll(const QString &fileName, const QByteArray &bytes)
    {
        QFile f(fileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Takes the index of a character. charFormat() describes the character before the cursor,
    // hence the position one further on. The character must exist, so position has to be below the
    // length of the text.
    static bool boldAt(QTextEdit *box, int position)
    {
        QTextCursor c(box->document());
        c.setPosition(position + 1);
        return c.charFormat().fontWeight() > QFont::Medium;
    }

private slots:
    void initTestCase()
    {
        // A subfolder of its own keeps the settings apart from the result files that the tests
        // write next to it.
        Settings::setStoreFolder(m_dir.filePath("settings"));
        Ui::setMsgBoxResponder([this](const Ui::MsgBoxCall &call) {
            m_boxes << call;
            return int(Ui::OK);
        });
    }
    void init()
    {
        m_boxes.clear();
        m_requests.clear();
        // The table and symbol tests install responders that expect their own dialog; one left
        // over would meet the wrong dialog in a later test.
        Ui::setModalResponder({});
    }

    void fileMenu()
    {
        ResultEditor editor(ResultEditor::Documents);
        QMenu *menu = editor.mnuFile();
        QCOMPARE(menu->title(), QString("&File"));
        // The actions are found by object name among the children of the menu, so renaming one
        // breaks this test even if the menu looks the same.
        auto *saveAs = menu->findChild<QAction *>("mnuSaveas");
        auto *open = menu->findChild<QAction *>("open");
        QCOMPARE(saveAs->text(), QString("&Save As"));
        QCOMPARE(saveAs->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(open->text(), QString("&Open"));
        QCOMPARE(open->shortcut(), QKeySequence("Ctrl+O"));
        QVERIFY(!ResultEditor().mnuFile()); // the template window has no documents
    }

    // Saved by the name's type rule, then opened again by the same rule.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("rtf") << "result.rtf" << true;
        // The extension is compared with its case: ".RTF" does not count as rich text, and the
        // result is written as plain text without its formatting.
        QTest::newRow("RTF in capitals") << "result2.RTF" << false;
        QTest::newRow("txt") << "result.txt" << false;
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(bool, rtf);
        const QString path = m_dir.filePath(name);
        QWidget window;
        // The title matters here: the save dialog must propose it as the file name, which is
        // checked below.
        window.setWindowTitle("DELA CRUZ, JUAN - [X-RAY Result Entry]");
        // Owned by window through the Qt parent and destroyed with it, so there is no delete.
        auto *editor = new ResultEditor(ResultEditor::Documents, &window);
        QTextEdit *box = editor->txtInterpretation();
        box->setPlainText("IMPRESSION:\nNo active lung lesion; heart isn't enlarged. ½");
        QTextCursor c(box->document());
        // The cursor starts at 0, so this selects the 11 characters of "IMPRESSION:" and leaves
        // the second paragraph plain. The two boldAt checks at the end rely on that.
        c.setPosition(11, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
        editor->SelectBold();

        answerFile(path);
        editor->mnuSaveas_Click();
        QCOMPARE(m_requests.size(), 1);
        QVERIFY(m_requests.at(0).save);
        QCOMPARE(m_requests.at(0).filter,
            QString("Rich Text Documents(*.rtf)|*.rtf|Text Files(*.txt)|*.txt|All Files(*.*)|*.*"));
        QCOMPARE(m_requests.at(0).fileName, window.windowTitle());
        const QByteArray saved = readAll(path);
        // An RTF file is recognised by its opening mark; the data column says for which names it
        // must be there.
        QCOMPARE(saved.startsWith("{\\rtf"), rtf);
        if (!rtf)
            QCOMPARE(QString::fromUtf8(saved), box->toPlainText().replace('\n', "\r\n"));

        // Without other text in between, an open that did nothing would pass. The file answer
        // given above still holds, so open_Click reads the file just saved.
        box->setPlainText("something else");
        editor->open_Click();
        // This is the second request: an open dialog, which unlike the save dialog proposes no
        // name.
        QVERIFY(!m_requests.at(1).save);
        QVERIFY(m_requests.at(1).fileName.isEmpty());
        QCOMPARE(box->toPlainText(), QString("IMPRESSION:\nNo active lung lesion; heart isn't enlarged. ½"));
        // Bold survives just in the RTF file. Index 12 is the first letter of the second
        // paragraph, since the heading takes 0 to 10 and the line break 11.
        QCOMPARE(boldAt(box, 0), rtf);
        QVERIFY(!boldAt(box, 12));
        QVERIFY(m_boxes.isEmpty());
    }

    void openingTextShowsItUnformatted()
    {
        const QString path = m_dir.filePath("plain.txt");
        // The content looks like RTF but the name ends in .txt, so the marks have to appear as
        // ordinary characters. The CR LF pair must come out as one line break.
        writeAll(path, "{\\rtf1 not read as RTF}\r\nline two");
        ResultEditor editor(ResultEditor::Documents);
        // Leaves bold formatting in the editor that must not pass over to the opened text.
        editor.txtInterpretation()->setHtml("<b>old</b>");
        answerFile(path);
        editor.open_Click();
        QCOMPARE(editor.txtInterpretation()->toPlainText(), QString("{\\rtf1 not read as RTF}\nline two"));
        QVERIFY(!boldAt(editor.txtInterpretation(), 0));
    }

    void cancellingIsSilent()
    {
        ResultEditor editor(ResultEditor::Documents);
        editor.txtInterpretation()->setPlainText("kept");
        // One answer serves all three commands, and each must leave both the text and m_boxes
        // untouched.
        answerFile(std::nullopt);
        editor.mnuSaveas_Click();
        editor.open_Click();
        editor.InsertPicture();
        QCOMPARE(editor.txtInterpretation()->toPlainText(), QString("kept"));
        QVERIFY(m_boxes.isEmpty());
    }

    void failuresShowTheEditorErrorBox_data()
    {
        QTest::addColumn<int>("command"); // 0 save, 1 open, 2 picture
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        // The expected text stops after the error number, and the test compares just the
        // beginning, so the wording that follows may differ. The picture row gives its description
        // in full.
        QTest::newRow("save") << 0 << "Save As Error"
                              << "The following error has occurred:\nError # 75 - ";
        QTest::newRow("open") << 1 << "Open Error"
                              << "The following error has occurred:\nError # 75 - ";
        QTest::newRow("picture") << 2 << "Select Picture Error"
                                 << "The following error has occurred:\nError # 481 - Invalid picture";
    }
    void failuresShowTheEditorErrorBox()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(QString, start);
        const QString notAPicture = m_dir.filePath("notapicture.bmp");
        // This file exists and can be read but holds no image, so the picture command fails while
        // loading it and not while finding it.
        writeAll(notAPicture, "no picture here");
        ResultEditor editor(ResultEditor::Documents);
        editor.txtInterpretation()->setPlainText("kept");
        // Save and open get a path in a folder that does not exist, which makes both fail with
        // error 75.
        answerFile(command == 2 ? notAPicture : m_dir.filePath("missing/folder/result.rtf"));
        if (command == 0)
            editor.mnuSaveas_Click();
        else if (command == 1)
            editor.open_Click();
        else
            editor.InsertPicture();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.at(0).title, title);
        QCOMPARE(m_boxes.at(0).icon(), int(Ui::Critical));
        QVERIFY2(m_boxes.at(0).text.startsWith(start), qPrintable(m_boxes.at(0).text));
        // A failed open must not have cleared the editor, and a failed picture must not have left
        // a placeholder in it.
        QCOMPARE(editor.txtInterpretation()->toPlainText(), QString("kept"));
    }

    void picture()
    {
        const QString path = m_dir.filePath("film.png");
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(path));
        ResultEditor editor(ResultEditor::Documents);
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("before after");
        QTextCursor c(box->document());
        // Just after "before " with its space, so the picture falls between the two words.
        c.setPosition(7);
        box->setTextCursor(c);
        answerFile(path);
        editor.InsertPicture();
        QCOMPARE(m_requests.at(0).title, QString("Select Picture"));
        // bmp is merely the proposed extension; the test goes on to insert a PNG file.
        QCOMPARE(m_requests.at(0).defaultExt, QString("bmp"));
        QTextCursor at(box->document());
        // The picture counts as one character, at index 7, so the cursor has to stand at 8 to read
        // its format.
        at.setPosition(8);
        QVERIFY(at.charFormat().isImageFormat());
        const QString name = at.charFormat().toImageFormat().name();
        // The format holds just a name; the pixels must be found in the document under that name,
        // in their full size of 20 by 10.
        QCOMPARE(box->document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size(),
            QSize(20, 10));
        // In plain text the picture shows as the single object replacement character.
        QCOMPARE(box->toPlainText(), QString("before ") + QChar(QChar::ObjectReplacementCharacter) + "after");
    }

    void tableRtf()
    {
        // Compares the whole RTF text, so a change to borders, font or order shows up here. For a
        // width of 9000 and two columns the right cell edges are expected at 2250 and 4500, and
        // the single row ends with one \cell per column and a \row.
        QCOMPARE(ResultEditor::TableRtf(9000, 1, 2),
            QString("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Tahoma;}}"
                    "\\viewkind4\\uc1\\trowd\\trqc\\trgaph108\\trleft-8\\trbrdrt\\brdrs\\brdrw100"
                    "\\trbrdrl\\brdrs\\brdrw100\\trbrdrb\\brdrs\\brdrw100\\trbrdrr\\brdrs\\brdrw100"
                    "\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw150\\brdrs\\clbrdrb\\brdrw150\\brdrs"
                    "\\clbrdrr\\brdrw150\\brdrs\\cellx2250\\clbrdrt"
                    "\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw150\\brdrs\\clbrdrb\\brdrw150\\brdrs"
                    "\\clbrdrr\\brdrw150\\brdrs\\cellx4500\\clbrdrt"
                    "\\pard\\intbl\\lang3082\\f0\\fs24\\intbl\\clmrg\\cell\\cell\\row}"));
        // Without columns there is no cell edge to work out, but each of the two rows still writes
        // its own \row.
        const QString noColumns = ResultEditor::TableRtf(9000, 2, 0);
        QVERIFY(!noColumns.contains("\\cellx"));
        QVERIFY(noColumns.endsWith("\\fs24\\intbl\\clmrg\\row\\intbl\\clmrg\\row}"));
        // Without rows the three column edges are still defined, and the text closes right after
        // the font size.
        const QString noRows = ResultEditor::TableRtf(9000, 0, 3);
        QCOMPARE(noRows.count("\\cellx"), 3);
        QVERIFY(noRows.endsWith("\\fs24}"));
        // Too many columns are reported by a RadError, so a caller has to be ready to catch it.
        QVERIFY_THROWS_EXCEPTION(RadError, ResultEditor::TableRtf(9000, 1, 16384));
    }

    void tableAtCaret()
    {
        ResultEditor editor(ResultEditor::Documents);
        editor.resize(600, 300);
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("MEASUREMENTS:");
        box->moveCursor(QTextCursor::End);
        // Stands in for the user: it fills in the two spin boxes and accepts. The return value is
        // taken as the result of the dialog.
        Ui::setModalResponder([](QDialog *dialog) {
            dialog->findChild<QSpinBox *>("spnRows")->setValue(2);
            dialog->findChild<QSpinBox *>("spnCols")->setValue(3);
            return int(QDialog::Accepted);
        });
        editor.mnuInsert()->findChild<QAction *>("mnuInsertTable")->trigger();
        QTextTable *table = nullptr;
        // Walks the paragraphs until one lies inside a table. currentTable() is null outside a
        // table, so without one the loop ends with null and the QVERIFY below stops the test
        // before table is used.
        for (QTextBlock b = box->document()->begin(); b.isValid() && !table; b = b.next()) {
            QTextCursor c(b);
            table = c.currentTable();
        }
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 3);
        QVERIFY(box->toPlainText().startsWith("MEASUREMENTS:"));
    }

    void symbolPicker()
    {
        frmSymbols picker;
        QCOMPARE(picker.windowTitle(), QString("Commonly Used Symbols "));
        QCOMPARE(picker.findChild<QLabel *>("Label6")->text(), QString("Select Symbol"));
        QCOMPARE(
            picker.findChild<QLabel *>("Label3")->text(), QString("Double-Click the symbol to insert. "));
        // The labels show each symbol between two spaces, while symbolAt, checked below, gives the
        // bare character.
        QCOMPARE(picker.findChild<QLabel *>("Label1_0")->text(), QString(" º "));
        QCOMPARE(picker.findChild<QLabel *>("Label1_16")->text(), QString(" ® "));
        QString all;
        for (int i = 0; i < frmSymbols::Count; ++i)
            all += frmSymbols::symbolAt(i);
        // The order is part of the contract, because labels and handlers use the index: counting
        // from 0, © has index 10 and ® index 16.
        QCOMPARE(all, QString("º¼½¾¹²³§Øß©£ÒÑñæ®"));

        picker.findChild<QPushButton *>("cmdSelect")->click(); // nothing hovered
        QVERIFY(picker.Symbol().isEmpty());

        // A picker of its own for each case, since the hovered symbol is remembered within the
        // dialog.
        frmSymbols hovered;
        // Hovering marks the symbol with a navy background and makes it the one that cmdSelect
        // takes; its neighbour stays white.
        hovered.Label1_MouseMove(10);
        QCOMPARE(
            hovered.findChild<QLabel *>("Label1_10")->palette().color(QPalette::Window), QColor(0, 0, 128));
        QCOMPARE(
            hovered.findChild<QLabel *>("Label1_9")->palette().color(QPalette::Window), QColor(Qt::white));
        hovered.findChild<QPushButton *>("cmdSelect")->click();
        QCOMPARE(hovered.Symbol(), QString("©"));
        QCOMPARE(hovered.result(), int(QDialog::Accepted));

        frmSymbols closed;
        // Hovers ¾ first, to show that closing with Command1 yields no symbol even when one was
        // marked.
        closed.Label1_MouseMove(3);
        closed.findChild<QPushButton *>("Command1")->click();
        QVERIFY(closed.Symbol().isEmpty());
    }

    void symbolEntersAtCaret()
    {
        ResultEditor editor(ResultEditor::Documents);
        QTextEdit *box = editor.txtInterpretation();
        box->setPlainText("37 C");
        QTextCursor c(box->document());
        c.setPosition(2);
        box->setTextCursor(c);
        Ui::setModalResponder([](QDialog *dialog) {
            auto *picker = qobject_cast<frmSymbols *>(dialog);
            // Index 0 is º. The double click chooses the symbol and finishes the dialog in one
            // step, so result() can be read straight afterwards.
            picker->Label1_DblClick(0);
            return picker->result();
        });
        editor.mnuInsert()->findChild<QAction *>("mnuInsertSymbol")->trigger();
        // The bare symbol goes in at position 2, without the spaces that its label shows.
        QCOMPARE(box->toPlainText(), QString("37º C"));
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
