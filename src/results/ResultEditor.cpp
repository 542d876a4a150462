/*
 * A formatted-text editor built around one QTextEdit, to which the Extras flags add a dictation
 * button, a ruler, a page counter, and File and Insert menus. A toolbar click travels by its key
 * through tbrFormatting_ButtonClick to a Select method, which changes the text and, for the
 * toggling buttons, sets the button from the outcome. Caret moves update the counter, mouse moves
 * over the text drive the ruler, and recognised phrases are inserted at the selection. The parts
 * behind a flag are created only when it is given, so code that reaches them must allow for null
 * pointers.
 */
#include "ResultEditor.h"

#include "CommonDialog.h"
#include "Globals.h"
#include "PageCounter.h"
#include "RadError.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "Settings.h"
#include "SpeechInput.h"
#include "Ui.h"
#include "Vb.h"
#include "WholeNumberSetting.h"
#include "asRuler1.h"
#include "frmSymbols.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>
#include <functional>

namespace {

// The counter's settings are looked up under these two names, so a change here would miss the
// values already stored.
const QString App = QStringLiteral("KORVANRADIOLOGY");
const QString Section = QStringLiteral("RESULTENTRY");
const QString DocumentFilter
    = QStringLiteral("Rich Text Documents(*.rtf)|*.rtf|Text Files(*.txt)|*.txt|All Files(*.*)|*.*");
const QString PictureFilter
    = QStringLiteral("Picture Files(*.bmp,*.jpg,*.gif,*.wmf)|*.bmp;*.jpg;*.gif;*.wmf|All Files(*.*)|*.*");

// Error numbers of the editor error box.
constexpr int FileAccessError = 75;
constexpr int InvalidPicture = 481;

// Mixed is kept apart from Off so that a button can stay unpressed for a partly formatted
// selection; the toggles treat both as "switch it on".
enum class State { Off, On, Mixed };

// The state of a character property over the selection; with no selection, the state of the
// format that typing would use.
State charState(const QTextCursor &cursor, const std::function<bool(const QTextCharFormat &)> &isOn)
{
    if (!cursor.hasSelection())
        return isOn(cursor.charFormat()) ? State::On : State::Off;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    bool seenOn = false;
    bool seenOff = false;
    const QTextDocument *doc = cursor.document();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment covers its position up to, but not including, position plus length. For a
            // selection from 5 to 9, a fragment at 0 with length 5 ends at 5 and is skipped, and
            // so is one that starts at 9.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            (isOn(f.charFormat()) ? seenOn : seenOff) = true;
        }
    }
    if (seenOn && seenOff)
        return State::Mixed;
    if (seenOn || seenOff)
        return seenOn ? State::On : State::Off;
    // Reached when the selection holds no fragment, for example only the break between two empty
    // paragraphs; the cursor's own format then decides.
    return isOn(cursor.charFormat()) ? State::On : State::Off;
}

// The blocks the selection touches.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *doc = cursor.document();
    // This is the block holding the end position, so a selection that stops at the very start of a
    // paragraph still includes that paragraph. Without a selection, start and end share one block
    // and the list has one entry.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        blocks << b;
        if (b == last)
            break;
    }
    return blocks;
}

State bulletState(const QTextCursor &cursor)
{
    bool seenOn = false;
    bool seenOff = false;
    // Membership of any list counts as a bullet here, whatever the list's style.
    for (const QTextBlock &b : selectedBlocks(cursor))
        (b.textList() ? seenOn : seenOff) = true;
    return seenOn && seenOff ? State::Mixed : seenOn ? State::On : State::Off;
}

bool isBold(const QTextCharFormat &f)
{
    // Normal (400) and Medium (500) are not bold; DemiBold (600) and heavier weights are.
    return f.fontWeight() > QFont::Medium;
}
bool isItalic(const QTextCharFormat &f)
{
    return f.fontItalic();
}
bool isUnderline(const QTextCharFormat &f)
{
    return f.fontUnderline();
}

// A document file is RTF when its name ends in ".rtf", lower case; anything else is text.
bool isRtfName(const QString &fileName)
{
    // Saving and opening both decide by this test, so a file is read back in the form it was
    // written. "A.RTF" is handled as plain text both ways.
    return fileName.endsWith(QLatin1String(".rtf"), Qt::CaseSensitive);
}

QString decodeText(const QByteArray &bytes)
{
    // UTF-8 is tried first because text in another code page rarely passes as valid UTF-8: the
    // byte E9 followed by a space is an error there, but "é" in windows-1252. The decoder runs
    // when its result is turned into a QString, so hasError says something only after that
    // assignment.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Older documents are in the Windows code page.
    QStringDecoder ansi("windows-1252");
    // Whether Qt can decode this code page by name depends on the platform and build. Latin-1
    // accepts every byte and differs from it only between 80 and 9F.
    if (ansi.isValid())
        return ansi(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

ResultEditor::ResultEditor(Extras extras, QWidget *parent)
    : QWidget(parent)
    , m_extras(extras)
{
    setObjectName(QStringLiteral("ResultEditor"));
    // The text box is made before the optional parts, because the ruler's event filter and the
    // counter's signal connection both need it.
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtInterpretation"));
    m_text->setAcceptRichText(true);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbrFormatting"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(QStringLiteral("Font"), {}, false);
    addButton(QStringLiteral("Bold"), QStringLiteral("Bold"), true);
    addButton(QStringLiteral("Italic"), QStringLiteral("Italic"), true);
    addButton(QStringLiteral("Underline"), QStringLiteral("Underline"), true);
    addButton(QStringLiteral("Image"), QStringLiteral("Load an Image to Text Area"), false);
    addButton(QStringLiteral("Color"), QStringLiteral("Color"), false);
    addButton(QStringLiteral("Lowercase"), QStringLiteral("Lower Case"), false);
    addButton(QStringLiteral("Uppercase"), QStringLiteral("Upper Case"), false);
    addButton(QStringLiteral("AlignLeft"), QStringLiteral("Align Left"), true);
    addButton(QStringLiteral("AlignCenter"), QStringLiteral("Center"), true);
    addButton(QStringLiteral("AlignRight"), QStringLiteral("Align Right"), true);
    addButton(QStringLiteral("Bullets"), QStringLiteral("Bullets"), true);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_toolbar, 1);
    if (m_extras & Dictation) {
        m_dictate = new QPushButton(QStringLiteral("Dictate"), this);
        m_dictate->setObjectName(QStringLiteral("cmdDictate"));
        // The department's Dictation setting, as it stands when the window loads.
        m_dictate->setEnabled(G().gDictation);
        connect(m_dictate, &QPushButton::clicked, this, &ResultEditor::cmdDictate_Click);
        top->addWidget(m_dictate);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    if (m_extras & Ruler) {
        m_ruler = new asRuler1(this);
        m_ruler->setObjectName(QStringLiteral("asRuler11"));
        // 255 twips are 17 pixels at 96 dots an inch, with 1440 twips to the inch.
        m_ruler->setFixedHeight(Vb::TwipsToPixels(255));
        m_ruler->setOrientation(0);
        m_ruler->setRulerMode(asRuler1::Inch);
        // Without tracking, moves would arrive only while a mouse button is held. The filter sits
        // on the viewport because that is the widget that receives a text box's mouse events.
        m_text->viewport()->setMouseTracking(true);
        m_text->viewport()->installEventFilter(this);
        layout->addWidget(m_ruler);
    }
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_text, 1);
    if (m_extras & Counter) {
        auto *strip = new QWidget(this);
        strip->setObjectName(QStringLiteral("pctPageCounter"));
        buildCounter(strip);
        body->addWidget(strip);
    }
    layout->addLayout(body, 1);
    if (m_extras & Documents)
        buildDocuments();
}

ResultEditor::~ResultEditor() = default;

void ResultEditor::addButton(const QString &key, const QString &tooltip, bool toggles)
{
    static const QHash<QString, QString> captions {
        { QStringLiteral("Font"), QStringLiteral("Font") },
        { QStringLiteral("Bold"), QStringLiteral("B") },
        { QStringLiteral("Italic"), QStringLiteral("I") },
        { QStringLiteral("Underline"), QStringLiteral("U") },
        { QStringLiteral("Image"), QStringLiteral("Image") },
        { QStringLiteral("Color"), QStringLiteral("Color") },
        { QStringLiteral("Lowercase"), QStringLiteral("abc") },
        { QStringLiteral("Uppercase"), QStringLiteral("ABC") },
        { QStringLiteral("AlignLeft"), QStringLiteral("Left") },
        { QStringLiteral("AlignCenter"), QStringLiteral("Center") },
        { QStringLiteral("AlignRight"), QStringLiteral("Right") },
        { QStringLiteral("Bullets"), QStringLiteral("Bullets") },
    };
    // A key without an entry in the table is shown as its own caption.
    QAction *action = m_toolbar->addAction(captions.value(key, key));
    action->setObjectName(key);
    action->setData(key);
    action->setToolTip(tooltip);
    action->setCheckable(toggles);
    if (key == QLatin1String("Bold")) {
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
    } else if (key == QLatin1String("Italic")) {
        QFont f = action->font();
        f.setItalic(true);
        action->setFont(f);
    } else if (key == QLatin1String("Underline")) {
        QFont f = action->font();
        f.setUnderline(true);
        action->setFont(f);
    }
    // Qt has already flipped a checkable action when triggered arrives. Flipping it back first
    // means that a command which fails or changes nothing leaves the button as it was. setChecked
    // does not emit triggered, so the handler does not call itself again.
    connect(action, &QAction::triggered, this, [this, action, key](bool checked) {
        // A button shows the state its command gives it, not the one the click toggled.
        if (action->isCheckable())
            action->setChecked(!checked);
        tbrFormatting_ButtonClick(key);
    });
    m_buttons.insert(key, action);
}

bool ResultEditor::isPressed(const QString &key) const
{
    // An unknown key gives a null action and counts as not pressed.
    const QAction *action = m_buttons.value(key);
    return action && action->isChecked();
}

void ResultEditor::setPressed(const QString &key, bool pressed)
{
    if (QAction *action = m_buttons.value(key))
        action->setChecked(pressed);
}

void ResultEditor::tbrFormatting_ButtonClick(const QString &key)
{
    static const QHash<QString, void (ResultEditor::*)()> commands {
        { QStringLiteral("Bold"), &ResultEditor::SelectBold },
        { QStringLiteral("Italic"), &ResultEditor::SelectItalic },
        { QStringLiteral("Underline"), &ResultEditor::SelectUnderline },
        { QStringLiteral("Color"), &ResultEditor::SelectColor },
        { QStringLiteral("Lowercase"), &ResultEditor::SelectLowercase },
        { QStringLiteral("Uppercase"), &ResultEditor::SelectUppercase },
        { QStringLiteral("AlignLeft"), &ResultEditor::SelectAlignLeft },
        { QStringLiteral("AlignCenter"), &ResultEditor::SelectAlignCenter },
        { QStringLiteral("AlignRight"), &ResultEditor::SelectAlignRight },
        { QStringLiteral("Bullets"), &ResultEditor::SelectBullets },
    };
    // "Font" is recognised and does nothing; "Image" is not handled.
    const auto command = commands.value(key);
    // QHash::value gives a null member pointer for a key that is not in the table, and calling
    // through it would be undefined.
    if (!command)
        return;
    try {
        (this->*command)();
    } catch (const std::exception &) {
        // A failing command ends the click quietly; the box keeps what was already changed.
    }
}

namespace {
// Toggles a character property of the editor's selection and shows the result on the button; a
// selection that mixes both states gets the property throughout.
void toggleCharacters(QTextEdit *box, const std::function<bool(const QTextCharFormat &)> &test,
    const std::function<void(QTextCharFormat &, bool)> &apply, QAction *button)
{
    // The format starts empty and apply sets one property in it, so the merge leaves font, size,
    // colour and the other properties of the text alone.
    QTextCharFormat format;
    // Only a selection that is On throughout is switched off. Half bold text therefore becomes
    // fully bold at the first click and loses its bold at the second.
    apply(format, charState(box->textCursor(), test) != State::On);
    box->mergeCurrentCharFormat(format);
    // textCursor returns a copy, so a new one is taken after the merge to read the state that now
    // holds.
    if (button)
        button->setChecked(charState(box->textCursor(), test) == State::On);
}
} // namespace

void ResultEditor::SelectBold()
{
    toggleCharacters(
        m_text, isBold,
        [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); },
        button(QStringLiteral("Bold")));
}

void ResultEditor::SelectItalic()
{
    toggleCharacters(
        m_text, isItalic, [](QTextCharFormat &f, bool on) { f.setFontItalic(on); },
        button(QStringLiteral("Italic")));
}

void ResultEditor::SelectUnderline()
{
    toggleCharacters(
        m_text, isUnderline, [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); },
        button(QStringLiteral("Underline")));
}

void ResultEditor::SelectColor()
{
    // A cancelled dialog gives no colour, and the text stays as it is.
    const std::optional<QColor> colour = CommonDialog::ShowColor(this);
    if (!colour)
        return;
    try {
        QTextCharFormat format;
        format.setForeground(*colour);
        m_text->mergeCurrentCharFormat(format);
    } catch (const RadError &e) {
        ShowEditorError(QStringLiteral("Color Error"), 5, e.description());
    }
}

void ResultEditor::changeCase(bool upper)
{
    QTextCursor cursor = m_text->textCursor();
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Each formatted run keeps its format; runs are replaced from the last so that positions
    // before them stay valid. Pictures are not text and stay as they are.
    struct Run
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<Run> runs;
    QTextDocument *doc = m_text->document();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Runs are clipped to the selection: with 3 to 8 selected over runs 0 to 5 and 5 to
            // 10, the parts 3 to 5 and 5 to 8 are kept, each with its own format.
            const int from = std::max(start, f.position());
            const int to = std::min(end, f.position() + f.length());
            if (from < to && !f.charFormat().isImageFormat())
                runs << Run { from, to, f.charFormat() };
        }
    }
    // Changing case can change the length: "ß" in upper case is "SS", one character more. The sum
    // moves the end of the restored selection by as much.
    int grown = 0;
    // The edit block makes the replacements one step for undo.
    cursor.beginEditBlock();
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        QTextCursor run(doc);
        run.setPosition(it->from);
        run.setPosition(it->to, QTextCursor::KeepAnchor);
        const QString text = run.selectedText();
        const QString changed = upper ? text.toUpper() : text.toLower();
        if (changed == text)
            continue;
        run.insertText(changed, it->format);
        grown += int(changed.size() - text.size());
    }
    cursor.endEditBlock();
    // The replacements disturb the old selection, so it is rebuilt from the saved numbers. The
    // start needs no correction because nothing before it was edited. The caret ends up at the end
    // even if the selection had been made backwards.
    QTextCursor selection(doc);
    selection.setPosition(start);
    selection.setPosition(end + grown, QTextCursor::KeepAnchor);
    m_text->setTextCursor(selection);
}

void ResultEditor::SelectLowercase()
{
    changeCase(false);
}

void ResultEditor::SelectUppercase()
{
    changeCase(true);
}

void ResultEditor::align(Qt::Alignment alignment, const QString &key)
{
    QTextCursor cursor = m_text->textCursor();
    // Only the alignment is set, so the merge keeps indents and list membership. Paragraph formats
    // belong to the document, so working through a copy of the cursor is enough; without a
    // selection the caret's paragraph is changed.
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    // The three alignment buttons act as one group.
    for (const QString &k :
        { QStringLiteral("AlignLeft"), QStringLiteral("AlignCenter"), QStringLiteral("AlignRight") })
        setPressed(k, k == key);
}

void ResultEditor::SelectAlignLeft()
{
    align(Qt::AlignLeft, QStringLiteral("AlignLeft"));
}

void ResultEditor::SelectAlignCenter()
{
    align(Qt::AlignHCenter, QStringLiteral("AlignCenter"));
}

void ResultEditor::SelectAlignRight()
{
    align(Qt::AlignRight, QStringLiteral("AlignRight"));
}

void ResultEditor::SelectBullets()
{
    QTextCursor cursor = m_text->textCursor();
    // Off and Mixed both go to the other branch, so a partly bulleted selection becomes bulleted
    // throughout before a further click removes the bullets.
    if (bulletState(cursor) == State::On) {
        // The blocks are collected once, before the first change; removing list membership adds or
        // deletes no text, so the collected blocks stay valid.
        for (const QTextBlock &b : selectedBlocks(cursor)) {
            if (QTextList *list = b.textList())
                list->remove(b);
            QTextCursor bc(b);
            // The format must be read after the removal: setBlockFormat replaces the whole format,
            // and one read earlier would still name the list and put the paragraph back.
            // QTextList::remove hands the list's indent to the paragraph, so the indent is set to
            // 0 to return the text to the margin; an indent the paragraph had of its own goes too.
            QTextBlockFormat format = b.blockFormat();
            format.setIndent(0);
            bc.setBlockFormat(format);
        }
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        // createList gathers the selected paragraphs into one new list; those that were in another
        // list move to it.
        cursor.createList(format);
    }
    setPressed(QStringLiteral("Bullets"), bulletState(m_text->textCursor()) == State::On);
}

void ResultEditor::SelectFont()
{
    const std::optional<CommonDialog::FontChoice> choice = CommonDialog::ShowFont(this);
    if (!choice)
        return;
    try {
        QTextCharFormat format;
        format.setFontFamilies({ choice->font.family() });
        // A font whose size is set in pixels reports a point size of -1, which is no usable size;
        // the text then keeps the sizes it has.
        if (choice->font.pointSizeF() > 0)
            format.setFontPointSize(choice->font.pointSizeF());
        format.setFontItalic(choice->font.italic());
        format.setFontWeight(choice->font.bold() ? QFont::Bold : QFont::Normal);
        format.setFontUnderline(choice->font.underline());
        format.setFontStrikeOut(choice->font.strikeOut());
        // The colour is optional in the choice; without one, existing text colours survive the
        // font change.
        if (choice->colour)
            format.setForeground(*choice->colour);
        m_text->mergeCurrentCharFormat(format);
    } catch (const RadError &e) {
        ShowEditorError(QStringLiteral("Font Error"), 5, e.description());
    }
}

namespace {
// The single font size of the selection, or 0 when it mixes sizes.
qreal selectionFontSize(const QTextEdit *box)
{
    const QTextCursor cursor = box->textCursor();
    const QFont base = box->document()->defaultFont();
    // A run's format may name no size. Resolving it against the document's default font fills the
    // gap, so such a run compares equal to one that states the default size outright.
    const auto sizeOf = [&base](const QTextCharFormat &f) { return f.font().resolve(base).pointSizeF(); };
    if (!cursor.hasSelection())
        return sizeOf(cursor.charFormat());
    // -1 means that no run has been seen yet, which keeps it apart from the 0 returned for mixed
    // sizes: runs of 10 and 12 points give 0, two runs of 10 give 10.
    qreal size = -1;
    const QTextDocument *doc = box->document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            const qreal s = sizeOf(f.charFormat());
            if (size >= 0 && !qFuzzyCompare(size, s))
                return 0;
            size = s;
        }
    }
    // With no fragment in the selection, the size at the cursor is used.
    return size < 0 ? sizeOf(cursor.charFormat()) : size;
}
} // namespace

void ResultEditor::SelectSubscript()
{
    // A selection of mixed sizes gives 0 and is left unchanged. The alignment is set and not
    // toggled, so a second call keeps the subscript; since a character has a single vertical
    // alignment, this also replaces a superscript.
    if (selectionFontSize(m_text) <= 0)
        return;
    QTextCharFormat format;
    format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    m_text->mergeCurrentCharFormat(format);
}

void ResultEditor::SelectSuperscript()
{
    // The same size condition as for subscript applies, and a subscript in the selection gives way
    // to the superscript.
    if (selectionFontSize(m_text) <= 0)
        return;
    QTextCharFormat format;
    format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    m_text->mergeCurrentCharFormat(format);
}

void ResultEditor::ShowEditorError(const QString &title, int number, const QString &description)
{
    // The description is filled in last, so a percent sign followed by a digit in it, as a file
    // name may contain, is not taken for a placeholder.
    Ui::MsgBox(
        QStringLiteral("The following error has occurred:\nError # %1 - %2").arg(number).arg(description),
        Ui::Critical, title);
}

// ---- Page and line counter ----

void ResultEditor::buildCounter(QWidget *strip)
{
    auto *column = new QVBoxLayout(strip);
    column->setContentsMargins(2, 0, 2, 0);
    m_pageCaption = new QLabel(QStringLiteral("Page"), strip);
    m_pageCaption->setObjectName(QStringLiteral("Label38"));
    m_pageNum = new QLabel(QStringLiteral("1"), strip);
    m_pageNum->setObjectName(QStringLiteral("lblPageNum"));
    m_pageNum->setToolTip(QStringLiteral("double-click for result template settings"));
    m_lineBreaks = new QLabel(QStringLiteral("1"), strip);
    m_lineBreaks->setObjectName(QStringLiteral("lblLineBreaks"));
    for (QLabel *label : { m_pageCaption, m_pageNum, m_lineBreaks }) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addStretch(1);
    // QLabel has no signal for a double click, so eventFilter catches it for these two labels.
    m_pageCaption->installEventFilter(this);
    m_pageNum->installEventFilter(this);
    // Read once, when the strip is built. The line label is still updated while hidden, so its
    // visibility is the only thing that depends on this setting.
    const bool showLine = Vb::toBool(
        Settings::GetSetting(App, Section, QStringLiteral("LINEBREAK"), QStringLiteral("False")), false);
    m_lineBreaks->setVisible(showLine);
    connect(m_text, &QTextEdit::cursorPositionChanged, this, &ResultEditor::txtInterpretation_SelChange);
}

void ResultEditor::txtInterpretation_SelChange()
{
    // Without the counter its labels do not exist, so a direct call must stop here.
    if (!(m_extras & Counter))
        return;
    // The start of the selection is used, so extending a selection downwards does not change the
    // page shown.
    const int line = PageCounter::lineIndexAt(*m_text->document(), m_text->textCursor().selectionStart());
    m_lineIndex = line;
    // The setting is read at each caret move, so a new value counts from the next move. With 43
    // lines a page, line index 43 gives 1.0000 and stays on page 1, while index 44 gives 1.0233
    // and falls on page 2.
    const int perPage = WholeNumberSetting::read(App, Section, QStringLiteral("TOTALLINEBREAKSPERPAGE"),
        QStringLiteral("Total Line Breaks per Page (Result Entry)"), 43);
    // Cleared before the calculation, so that a failure, such as 0 lines a page, leaves the page
    // blank and not showing an outdated number.
    m_pageNum->clear();
    try {
        m_pageNum->setText(PageCounter::pageOf(line, perPage));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Information, Ui::appTitle());
        return;
    }
    m_lineBreaks->setText(QString::number(line));
}

void ResultEditor::Label38_DblClick()
{
    Ui::MsgBox(QStringLiteral("Please contact IT Department for template, page, formattin settings."),
        Ui::Information, Ui::appTitle());
}

void ResultEditor::lblPageNum_DblClick()
{
    Ui::MsgBox(QStringLiteral("Please contact IT Department for result template settings."), Ui::Information,
        Ui::appTitle());
}

bool ResultEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_pageCaption) {
            Label38_DblClick();
            return true;
        }
        if (watched == m_pageNum) {
            lblPageNum_DblClick();
            return true;
        }
    }
    // The move is only observed: the method goes on to the base class and does not return true, so
    // the text box still gets the event for selecting text.
    if (m_ruler && watched == m_text->viewport() && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The position is taken from the viewport to this widget and then made relative to the
        // ruler's left edge. With the viewport 12 pixels in and the ruler at 0, a mouse at 30 in
        // the text is 42 on the ruler.
        const int x = m_text->viewport()->mapTo(this, move->position().toPoint()).x() - m_ruler->x();
        m_ruler->MouseMoved(float(Vb::PixelsToTwips(x)));
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Documents, pictures, tables and symbols ----

void ResultEditor::buildDocuments()
{
    // The editor owns both menus as their parent. They are made here but not placed in its layout.
    m_fileMenu = new QMenu(QStringLiteral("&File"), this);
    m_fileMenu->setObjectName(QStringLiteral("mnuFile"));
    QAction *saveAs = m_fileMenu->addAction(QStringLiteral("&Save As"));
    saveAs->setObjectName(QStringLiteral("mnuSaveas"));
    saveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    connect(saveAs, &QAction::triggered, this, &ResultEditor::mnuSaveas_Click);
    QAction *open = m_fileMenu->addAction(QStringLiteral("&Open"));
    open->setObjectName(QStringLiteral("open"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(open, &QAction::triggered, this, &ResultEditor::open_Click);

    m_insertMenu = new QMenu(QStringLiteral("&Insert"), this);
    m_insertMenu->setObjectName(QStringLiteral("mnuInsert"));
    QAction *picture = m_insertMenu->addAction(QStringLiteral("&Picture..."));
    picture->setObjectName(QStringLiteral("mnuInsertPicture"));
    connect(picture, &QAction::triggered, this, &ResultEditor::InsertPicture);
    QAction *table = m_insertMenu->addAction(QStringLiteral("&Table..."));
    table->setObjectName(QStringLiteral("mnuInsertTable"));
    connect(table, &QAction::triggered, this, &ResultEditor::InsertTableDialog);
    QAction *symbol = m_insertMenu->addAction(QStringLiteral("S&ymbol..."));
    symbol->setObjectName(QStringLiteral("mnuInsertSymbol"));
    connect(symbol, &QAction::triggered, this, &ResultEditor::InsertSymbol);
}

void ResultEditor::mnuSaveas_Click()
{
    CommonDialog::FileRequest request;
    request.save = true;
    request.filter = DocumentFilter;
    request.defaultExt = QStringLiteral("rtf");
    // The window's caption names the patient and the section; it must not lead elsewhere.
    QString suggested = window()->windowTitle();
    // A caption such as "CT/Chest" is suggested as "CT-Chest"; with the slash kept, "CT" would
    // read as a folder.
    suggested.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    request.fileName = suggested;
    const std::optional<QString> fileName = CommonDialog::ShowFile(this, request);
    if (!fileName)
        return;
    QByteArray bytes;
    if (isRtfName(*fileName)) {
        bytes = RtfWriter::write(*m_text->document()).toUtf8();
    } else {
        QString text = m_text->document()->toPlainText();
        // toPlainText separates lines with a single "\n"; the file gets "\r\n", which open_Click
        // turns back when it reads a text file.
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        bytes = text.toUtf8();
    }
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed save
    // leaves an existing file whole. The conditions run in order, and commit is not reached after
    // a failed open or a short write.
    QSaveFile file(*fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        ShowEditorError(QStringLiteral("Save As Error"), FileAccessError, file.errorString());
}

void ResultEditor::open_Click()
{
    CommonDialog::FileRequest request;
    request.filter = DocumentFilter;
    request.defaultExt = QStringLiteral("rtf");
    const std::optional<QString> fileName = CommonDialog::ShowFile(this, request);
    if (!fileName)
        return;
    QFile file(*fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowEditorError(QStringLiteral("Open Error"), FileAccessError, file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it managed to read even when it fails, so the error is checked before
    // the document is touched.
    if (file.error() != QFileDevice::NoError) {
        ShowEditorError(QStringLiteral("Open Error"), FileAccessError, file.errorString());
        return;
    }
    if (isRtfName(*fileName)) {
        RtfReader::read(bytes, *m_text->document());
    } else {
        QString text = decodeText(bytes);
        // The pairs must be replaced first: the other way round, "\r\n" would become two line
        // breaks. "a\r\nb\rc" becomes three lines.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // A text file is shown unformatted, whatever the caret's format was.
        m_text->document()->setPlainText(text);
    }
    m_text->moveCursor(QTextCursor::Start);
}

void ResultEditor::InsertPicture()
{
    CommonDialog::FileRequest request;
    request.title = QStringLiteral("Select Picture");
    request.filter = PictureFilter;
    request.defaultExt = QStringLiteral("bmp");
    const std::optional<QString> fileName = CommonDialog::ShowFile(this, request);
    if (!fileName)
        return;
    insertPictureFile(*fileName);
}

void ResultEditor::insertPictureFile(const QString &fileName)
{
    QImageReader reader(fileName);
    const QImage image = reader.read();
    // A null image covers an absent file as well as an unreadable one; only for the absent file is
    // Qt's own message shown.
    if (image.isNull()) {
        ShowEditorError(QStringLiteral("Select Picture Error"), InvalidPicture,
            reader.error() == QImageReader::FileNotFoundError ? reader.errorString()
                                                              : QStringLiteral("Invalid picture"));
        return;
    }
    // The picture is kept in the document itself, so no copy of it is left on disk.
    const QString name = QStringLiteral("picture-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The image must be registered under the same name that the format carries, or the document
    // cannot find it to draw. The unique name keeps a later picture from replacing an earlier one.
    m_text->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    m_text->textCursor().insertImage(format);
}

QString ResultEditor::TableRtf(int widthTwips, qint16 rows, qint16 cols)
{
    // Twice the column count must fit in 16 bits: 16383 columns give 32766 and pass, 16384 give
    // 32768 and throw. The sum is done in int so that the check itself cannot overflow.
    if (int(cols) * 2 > 32767 || int(cols) * 2 < -32768)
        throw RadError(QStringLiteral("Overflow"));
    QString t = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0"
                               "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Tahoma;}}"
                               "\\viewkind4\\uc1\\trowd\\trqc\\trgaph108\\trleft-8"
                               "\\trbrdrt\\brdrs\\brdrw100"
                               "\\trbrdrl\\brdrs\\brdrw100"
                               "\\trbrdrb\\brdrs\\brdrw100"
                               "\\trbrdrr\\brdrs\\brdrw100");
    // Without columns there is nothing to divide by, so zero or a negative count writes no cell
    // definitions.
    if (cols > 0) {
        // The table takes about half the given width, rounded down to whole twips per column. The
        // number after \cellx is the cell's right edge and not its width, hence the multiplication
        // by i: 9000 twips and 3 columns give a step of 1500 and edges at 1500, 3000 and 4500.
        const int step = widthTwips / (2 * int(cols));
        for (int i = 1; i <= cols; ++i) {
            t += QStringLiteral("\\clbrdrt\\brdrw15\\brdrs"
                                "\\clbrdrl\\brdrw150\\brdrs"
                                "\\clbrdrb\\brdrw150\\brdrs"
                                "\\clbrdrr\\brdrw150\\brdrs"
                                "\\cellx")
                + QString::number(step * i) + QStringLiteral("\\clbrdrt");
        }
    }
    t += QStringLiteral("\\pard\\intbl\\lang3082\\f0\\fs24");
    // The row definition above is written once and stays in force for the rows that follow. Two
    // rows of three columns write three \cell marks and a \row, twice; a count below 1 writes no
    // rows.
    for (int r = 1; r <= rows; ++r) {
        t += QStringLiteral("\\intbl\\clmrg");
        for (int c = 1; c <= cols; ++c)
            t += QStringLiteral("\\cell");
        t += QStringLiteral("\\row");
    }
    t += QLatin1Char('}');
    return t;
}

void ResultEditor::InsertTable(QTextEdit *box, qint16 rows, qint16 cols)
{
    const QString rtf = TableRtf(Vb::PixelsToTwips(box->width()), rows, cols);
    // The RTF is read into a scratch document and carried over as a fragment, so the rest of the
    // text in the box is not replaced by it.
    QTextDocument table;
    RtfReader::read(rtf, table);
    box->textCursor().insertFragment(QTextDocumentFragment(&table));
}

void ResultEditor::InsertTableDialog()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmInsertTable"));
    dialog.setWindowTitle(QStringLiteral("Insert Table"));
    auto *rows = new QSpinBox(&dialog);
    rows->setObjectName(QStringLiteral("spnRows"));
    // The ranges keep both numbers well inside qint16 for the casts below, and 20 columns are far
    // from the overflow check in TableRtf.
    rows->setRange(1, 100);
    rows->setValue(2);
    auto *cols = new QSpinBox(&dialog);
    cols->setObjectName(QStringLiteral("spnCols"));
    cols->setRange(1, 20);
    cols->setValue(2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Rows"), rows);
    form->addRow(QStringLiteral("Columns"), cols);
    form->addRow(buttons);
    if (Ui::ShowModal(&dialog) != QDialog::Accepted)
        return;
    InsertTable(m_text, qint16(rows->value()), qint16(cols->value()));
}

void ResultEditor::InsertSymbol()
{
    frmSymbols picker(this);
    Ui::ShowModal(&picker);
    // The symbol is read after the dialog has closed; an empty one means there is nothing to
    // insert.
    if (!picker.Symbol().isEmpty())
        m_text->insertPlainText(picker.Symbol());
}

// ---- Dictation ----

void ResultEditor::setDictationEnabled(bool enabled)
{
    if (m_dictate)
        m_dictate->setEnabled(enabled);
}

void ResultEditor::SetDictateButton(bool dictating)
{
    // The caption is also the state that cmdDictate_Click reads back, so a changed wording must be
    // changed in both places.
    if (m_dictate)
        m_dictate->setText(dictating ? QStringLiteral("Stop") : QStringLiteral("Dictate"));
}

void ResultEditor::cmdDictate_Click()
{
    if (!m_dictate)
        return;
    const QString caption = m_dictate->text();
    try {
        if (caption == QLatin1String("Dictate")) {
            // The context and its grammar are made once and kept for the editor's life.
            if (!m_recoContext) {
                m_recoContext = SpeechInput::createSharedContext();
                connect(m_recoContext.get(), &SpeechContext::Recognition, this,
                    &ResultEditor::RecoContext_Recognition);
                // The panel is offered only when the context is first made, and only if the editor
                // is on screen at that moment.
                if (isVisible())
                    m_recoContext->showInputPanel(this);
            }
            if (!m_recoGrammar) {
                SpeechGrammar *grammar = m_recoContext->CreateGrammar(1);
                grammar->DictationLoad();
                // Stored only after the load has succeeded, so a load that throws leaves it unset
                // and the next click tries again, using the context already made.
                m_recoGrammar = grammar;
            }
            // Switched on before the caption changes: if this throws, the button still says
            // "Dictate" and can be clicked again.
            m_recoGrammar->DictationSetState(true);
            SetDictateButton(true);
        } else if (caption == QLatin1String("Stop")) {
            if (m_recoGrammar)
                m_recoGrammar->DictationSetState(false);
            SetDictateButton(false);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly, Ui::appTitle());
    }
}

void ResultEditor::RecoContext_Recognition(const QString &phrase)
{
    // The phrase goes in after one blank at the start of the selection, which stays after it;
    // the rest of the result keeps its formatting, pictures and tables.
    QTextCursor cursor = m_text->textCursor();
    const int at = cursor.selectionStart();
    // Collapsing the cursor first matters, because insertText on a cursor with a selection would
    // replace the selected text.
    cursor.setPosition(at);
    cursor.insertText(QLatin1Char(' ') + phrase);
    // With the insertion at 10 and a phrase of 9 characters, the blank is at 10, the phrase runs
    // from 11 to 19 and the caret lands on 20, so the next phrase follows this one.
    cursor.setPosition(at + 1 + int(phrase.size()));
    m_text->setTextCursor(cursor);
}
