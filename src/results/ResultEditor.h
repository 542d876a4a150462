#pragma once

#include <QHash>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QToolBar;
class SpeechContext;
class SpeechGrammar;
class asRuler1;

// The rich-text box in which results and interpretation templates are written, with its
// formatting toolbar. The result entry window adds the extras: the page and line counter,
// saving and opening documents with picture, table and symbol insertion, dictation and a ruler
// above the box. The editor keeps no state outside the box and its controls.
class ResultEditor : public QWidget
{
    Q_OBJECT
public:
    enum Extra {
        NoExtras = 0,
        Counter = 0x1, // page and line of the caret
        Documents = 0x2, // File menu (Save As, Open) and the Insert menu
        Dictation = 0x4, // the "Dictate" button
        Ruler = 0x8, // a ruler in inches above the box
        ResultEntryExtras = Counter | Documents | Dictation | Ruler,
    };
    Q_DECLARE_FLAGS(Extras, Extra)

    explicit ResultEditor(Extras extras = NoExtras, QWidget *parent = nullptr);
    ~ResultEditor() override;

    QTextEdit *txtInterpretation() const { return m_text; }
    QToolBar *tbrFormatting() const { return m_toolbar; }
    // The toolbar button of the key ("Bold", "AlignLeft", ...); null for an unknown key.
    QAction *button(const QString &key) const { return m_buttons.value(key); }
    bool isPressed(const QString &key) const;

    // Runs the command of the button's key. Keys are compared exactly.
    void tbrFormatting_ButtonClick(const QString &key);

    // The formatting commands; each works on the selection of the box.
    void SelectBold();
    void SelectItalic();
    void SelectUnderline();
    void SelectColor();
    void SelectLowercase();
    void SelectUppercase();
    void SelectAlignLeft();
    void SelectAlignCenter();
    void SelectAlignRight();
    void SelectBullets();
    void SelectFont();
    void SelectSubscript();
    void SelectSuperscript();

    // Page and line counter (with Counter).
    void txtInterpretation_SelChange();
    void Label38_DblClick();
    void lblPageNum_DblClick();
    QLabel *lblPageNum() const { return m_pageNum; }
    QLabel *lblLineBreaks() const { return m_lineBreaks; }
    int lineIndex() const { return m_lineIndex; }

    // Documents (with Documents). The File menu is the host window's to place and hide.
    QMenu *mnuFile() const { return m_fileMenu; }
    QMenu *mnuInsert() const { return m_insertMenu; }
    void mnuSaveas_Click();
    void open_Click();
    void InsertPicture();
    void InsertSymbol();
    void InsertTableDialog();
    // Puts an empty table of rows x cols cells, half as wide as the box, at its selection.
    // Throws RadError("Overflow") when cols x 2 leaves the 16-bit range.
    static void InsertTable(QTextEdit *box, qint16 rows, qint16 cols);
    // The RTF text of such a table for a box `widthTwips` wide.
    static QString TableRtf(int widthTwips, qint16 rows, qint16 cols);

    // Dictation (with Dictation).
    QPushButton *cmdDictate() const { return m_dictate; }
    void setDictationEnabled(bool enabled);
    void cmdDictate_Click();
    void SetDictateButton(bool dictating);
    void RecoContext_Recognition(const QString &phrase);

    // Ruler (with Ruler).
    asRuler1 *asRuler11() const { return m_ruler; }

    // The editor error box of the dialog commands.
    static void ShowEditorError(const QString &title, int number, const QString &description);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addButton(const QString &key, const QString &tooltip, bool toggles);
    void setPressed(const QString &key, bool pressed);
    void changeCase(bool upper);
    void align(Qt::Alignment alignment, const QString &key);
    void buildCounter(QWidget *strip);
    void buildDocuments();
    void insertPictureFile(const QString &fileName);

    Extras m_extras;
    QTextEdit *m_text = nullptr;
    QToolBar *m_toolbar = nullptr;
    QHash<QString, QAction *> m_buttons;
    QLabel *m_pageCaption = nullptr;
    QLabel *m_pageNum = nullptr;
    QLabel *m_lineBreaks = nullptr;
    int m_lineIndex = 0;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_insertMenu = nullptr;
    QPushButton *m_dictate = nullptr;
    std::unique_ptr<SpeechContext> m_recoContext;
    SpeechGrammar *m_recoGrammar = nullptr;
    asRuler1 *m_ruler = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ResultEditor::Extras)
