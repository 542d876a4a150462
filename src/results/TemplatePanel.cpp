/*
 * Looks up interpretation templates for one result and puts the chosen text into the editor passed
 * in. The normal and the coded search fill the same list; clicks and keys on it lead to
 * PreviewTemplate or to one of two choice handlers, which both fetch their text through
 * chosenTemplate. The department, radiologist, sex and exam kept here scope the look-ups, so the
 * host sets them before it starts a search. listCoded and chosenTemplate let a RadError through,
 * and the methods that call them show it in a message box.
 */
#include "TemplatePanel.h"

#include "Departments.h"
#include "FloatingPanel.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RichText.h"
#include "RowsModel.h"
#include "RtfWriter.h"
#include "SqlConnection.h"
#include "SqlText.h"
#include "TemplateLists.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// The editor is only pointed to and is used without a null check, so it must exist for as long as
// the panel is in use. The child widgets are made without a parent; the layouts hand them to the
// panel.
TemplatePanel::TemplatePanel(QTextEdit *editor, QWidget *parent)
    : QFrame(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("pctInterpretations"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *title = new QLabel(QStringLiteral("Coded Interpretations"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("Image8"));
    m_close->setText(QStringLiteral("X"));
    m_close->setToolTip(QStringLiteral("Close"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("txtInterpretSearch"));
    m_list = RowsView::make(QStringLiteral("grdInterpretations"));
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("txtInterpretPreview"));
    m_preview->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(title);
    head->addStretch();
    head->addWidget(m_close);
    layout->addLayout(head);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Description")));
    search->addWidget(m_search);
    layout->addLayout(search);
    layout->addWidget(m_list, 2);
    layout->addWidget(m_preview, 1);
    // The panel grows with its list, which keeps its rows and its columns in sight at any font.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    Ui::showsRows(m_list);
    Ui::keepColumnsInSight(m_list);
    FloatingPanel::keepWithinWindow(this);
    resize(640, 420);
    // An explicit hide keeps the panel closed when its parent window is shown; showCentred opens
    // it.
    hide();

    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_search, &QLineEdit::textChanged, this, [this] { txtInterpretSearch_Change(); });
    connect(m_list, &QTableView::clicked, this, [this] { PreviewTemplate(); });
    connect(m_list, &QTableView::doubleClicked, this, [this] { grdInterpretations_DblClick(); });
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
}

QString TemplatePanel::genderLetter() const
{
    return m_male ? QStringLiteral("M") : QStringLiteral("F");
}

// Keys reach this filter before the search box or the list sees them. Returning true ends the key
// there; anything not handled goes on to the widget as usual.
bool TemplatePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_search) {
        if (key->key() == Qt::Key_Down) {
            m_list->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            return true;
        }
    } else if (watched == m_list) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grdInterpretations_Enter();
            return true;
        }
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::ShiftModifier) {
            m_search->setFocus();
            return true;
        }
        // QObject::event is called directly, which does not pass through this filter again. The
        // list has therefore changed its current row before PreviewTemplate reads it, and
        // returning true keeps the key from being delivered a second time.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // The list moves first; the preview follows the row the key moved to.
            static_cast<QObject *>(m_list)->event(event);
            PreviewTemplate();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TemplatePanel::mouseDoubleClickEvent(QMouseEvent *)
{
    hide();
}

// A blank RadCode fits every radiologist, and a blank or N gender fits both sexes; templates
// without a code are left out. Typing "chest" for a male patient searches %CHEST% among genders N
// and M.
void TemplatePanel::SearchNormalTemplates()
{
    try {
        const Rows rows = CurrentConnection().query(
            QStringLiteral(
                "SELECT I.Description, I.Code, COALESCE(I.Interpretation, '') AS Interpretation "
                "FROM RADIOLOGY.tbRadInterpretations I WHERE UPPER(COALESCE(I.Description, '')) LIKE ? "
                "AND COALESCE(I.RadCode, '') IN (?, '') AND COALESCE(NULLIF(I.Gender, ''), 'N') IN ('N', ?) "
                "AND COALESCE(I.Normal, '0') = '1' AND COALESCE(I.Code, '') <> '' AND I.RevenueID = ?"),
            { QLatin1Char('%') + SqlText::likeLiteral(m_search->text().trimmed().toUpper())
                    + QLatin1Char('%'),
                m_radiologist.trimmed(), genderLetter(), m_revenueId });
        // Several matches open the list for a choice. A single match skips the list and goes
        // straight into the editor, and no match changes nothing.
        if (rows.count() > 1) {
            m_filling = true;
            RowsView::model(m_list)->setRows(rows);
            m_filling = false;
            formatList();
            // Set after formatList, which sizes columns itself. Column 2 is the interpretation
            // text: 4500 twips at 15 a pixel make 300 pixels.
            m_list->setColumnWidth(2, 4500 / 15);
            showCentred();
        } else if (rows.count() == 1) {
            // The template is loaded before the signal, so the baseline is the RTF the editor
            // itself writes and not the stored text.
            RichText::load(*m_editor->document(), rows.text(0, 2));
            emit templateLoaded(RtfWriter::write(*m_editor->document()));
        }
        emit searched();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

// Shared by the coded search and by typing in the search box. It only replaces the rows; the
// caller deals with layout, visibility and errors.
void TemplatePanel::listCoded()
{
    const Rows rows
        = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretationByRAdio"),
            { m_revenueId, m_search->text().trimmed(), m_examId.trimmed(), m_radiologist.trimmed(),
                genderLetter() });
    m_filling = true;
    RowsView::model(m_list)->setRows(rows);
    m_filling = false;
}

// The panel opens even when no template matches, so the user can change the search text in it.
void TemplatePanel::SearchCodedTemplates()
{
    try {
        listCoded();
        formatList();
        showCentred();
        emit searched();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

// Each change of the text lists the coded templates again, also when a normal search filled the
// list before. The panel is neither formatted nor centred anew, so it stays where it is while the
// user types.
void TemplatePanel::txtInterpretSearch_Change()
{
    try {
        listCoded();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void TemplatePanel::formatList()
{
    TemplateLists::format(m_list);
}

void TemplatePanel::showCentred()
{
    // Centred at the size the list's columns give it.
    layout()->activate();
    // Positions are relative to the parent: a 640 x 420 panel in a 1000 x 700 host goes to 180,
    // 140. Without a parent it is not moved.
    if (QWidget *host = parentWidget())
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
    show();
    raise();
}

// The view's row is turned into the data's row before the code is read. Both searches must deliver
// the code as their second column; with no current row or fewer than two columns the code is
// empty.
QString TemplatePanel::currentCode() const
{
    const int row = RowsView::currentRow(m_list);
    const Rows &rows = RowsView::model(m_list)->rows();
    const int source = RowsView::model(m_list)->sourceRow(row);
    if (row < 0 || source < 0 || rows.columns().size() < 2)
        return {};
    return rows.text(source, 1);
}

// Looks the code up as it is written, while a choice goes through choiceCode first: 007 is
// previewed as 007 but chosen as 7. When nothing is found the earlier preview stays.
void TemplatePanel::PreviewTemplate()
{
    if (RowsView::currentRow(m_list) < 0)
        return;
    try {
        QString text;
        if (TemplateLists::storedText(currentCode(), m_revenueId, text))
            m_preview->setPlainText(text);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

bool TemplatePanel::chosenTemplate(QString &text)
{
    if (RowsView::currentRow(m_list) < 0) {
        Ui::MsgBox(QStringLiteral("No selected data"));
        return false;
    }
    return TemplateLists::storedText(TemplateLists::choiceCode(currentCode()), m_revenueId, text);
}

void TemplatePanel::grdInterpretations_DblClick()
{
    try {
        QString text;
        // With no current row chosenTemplate is called only for its message, and the panel stays
        // open.
        if (RowsView::currentRow(m_list) < 0) {
            chosenTemplate(text);
            return;
        }
        if (chosenTemplate(text)) {
            // The result is rebuilt from plain text, so its formatting is dropped. The line break
            // is added even when the editor is empty.
            const QString joined = m_editor->toPlainText() + QLatin1Char('\n') + text;
            m_editor->setPlainText(QString(joined).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
        // Closes whether or not the department has the template; after a RadError the panel stays
        // open.
        hide();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

// Works as the double-click does, except that the old result is not read and setPlainText
// overwrites it.
void TemplatePanel::grdInterpretations_Enter()
{
    try {
        QString text;
        if (RowsView::currentRow(m_list) < 0) {
            chosenTemplate(text);
            return;
        }
        // A code the department does not hold leaves the result as it was.
        if (chosenTemplate(text))
            m_editor->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        hide();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}
