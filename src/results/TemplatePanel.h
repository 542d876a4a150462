#pragma once

#include <QFrame>

class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTextEdit;
class QToolButton;

// The floating list of interpretation templates that result entry fills from its "Normal
// Temp." and "Coded Temp." buttons: a search box, the list, a preview of the highlighted
// template. Choosing a template puts its text into the result editor: a double-click adds it
// after the result, Enter replaces the result with it. The window that embeds the panel tells
// it the result's radiologist, the patient's sex and the exam before a search.
class TemplatePanel : public QFrame
{
    Q_OBJECT
public:
    explicit TemplatePanel(QTextEdit *editor, QWidget *parent = nullptr);

    // The values of the result the templates must fit: its section's templates only, whatever
    // section the program has made current since the window opened.
    void setDepartment(const QString &revenueId) { m_revenueId = revenueId; }
    void setRadiologist(const QString &doctorId) { m_radiologist = doctorId; }
    void setMale(bool male) { m_male = male; }
    void setExamId(const QString &examId) { m_examId = examId; }
    // "M" for a male patient, "F" for everyone else.
    QString genderLetter() const;

    QLineEdit *txtInterpretSearch() const { return m_search; }
    QTableView *grdInterpretations() const { return m_list; }
    QPlainTextEdit *txtInterpretPreview() const { return m_preview; }

    void SearchNormalTemplates();
    void SearchCodedTemplates();
    void txtInterpretSearch_Change();
    void PreviewTemplate();
    void grdInterpretations_DblClick(); // appends the chosen template
    void grdInterpretations_Enter(); // replaces the result with the chosen template

signals:
    // A normal search that found one template loaded it into the editor: the result text to
    // remember as the baseline (the editor's RTF).
    void templateLoaded(const QString &baselineRtf);
    // A search has run (the host hides its options frame).
    void searched();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showCentred();
    void formatList();
    void listCoded();
    // The stored text of the template whose code stands in the current row; false when no data
    // row is current (the user has been told) or the template is not in the department.
    bool chosenTemplate(QString &text);
    QString currentCode() const;

    QTextEdit *m_editor;
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QToolButton *m_close = nullptr;
    QString m_revenueId;
    QString m_radiologist;
    QString m_examId;
    bool m_male = false;
    bool m_filling = false;
};
