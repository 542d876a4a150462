#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The coded-interpretation pick dialog: the department's templates that fit the exam, the
// radiologist and the patient's sex, with a preview of the highlighted one. With the
// indicator "frmRetrieve", Select adds the chosen template after the text of the open result
// entry window's editor; otherwise Select only closes the dialog. The caller hands over the
// exam, the sex, the radiologist and the indicator before the show.
class frmSearchInterpret : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString SearchCaption READ searchCaption WRITE setSearchCaption)
    Q_PROPERTY(QString Query READ query WRITE setQuery)
    Q_PROPERTY(QString Criteria READ criteria WRITE setCriteria)
    Q_PROPERTY(QString ResultCode READ resultCode)
    Q_PROPERTY(bool Valid READ valid)
    Q_PROPERTY(QString ExamID READ examId WRITE setExamId)
    Q_PROPERTY(QString Gender READ gender WRITE setGender)
    Q_PROPERTY(QString RadioID READ radioId WRITE setRadioId)
    Q_PROPERTY(QString Radio READ radio WRITE setRadio)
    Q_PROPERTY(QString Indicator READ indicator WRITE setIndicator)
public:
    explicit frmSearchInterpret(QWidget *parent = nullptr);

    void Form_Load();
    void Form_Activate(); // fills the list and puts the focus in the search box
    void LoadList();
    void ShowPreview();
    void cmdSelect_Click();
    void cmdCancel_Click();
    void cmdRadio_Click();
    void chkViewAll_Click();
    void txtSearchStr_Change(const QString &text);

    // Query and Criteria are taken and kept, never handed back; the dialog answers no code.
    QString searchCaption() const { return m_searchCaption; }
    void setSearchCaption(const QString &caption);
    QString query() const { return {}; }
    void setQuery(const QString &query) { m_query = query; }
    QString criteria() const { return {}; }
    void setCriteria(const QString &criteria) { m_criteria = criteria; }
    QString resultCode() const { return {}; }
    bool valid() const { return m_valid; }
    QString examId() const;
    void setExamId(const QString &examId);
    QString gender() const;
    void setGender(const QString &gender);
    QString radioId() const;
    void setRadioId(const QString &radioId);
    QString radio() const;
    void setRadio(const QString &radio);
    QString indicator() const;
    void setIndicator(const QString &indicator);

    QLineEdit *txtSearchStr() const { return m_search; }
    QTableView *grdDispWindow() const { return m_list; }
    QLabel *lblPrevInter() const { return m_preview; }
    QCheckBox *chkAutoSearch() const { return m_autoSearch; }
    QCheckBox *chkViewAll() const { return m_viewAll; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString currentDescription() const;
    QString currentCode() const;

    QLabel *m_hospital = nullptr;
    QLabel *m_subTitle = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_examId = nullptr;
    QLabel *m_gender = nullptr;
    QLabel *m_indicator = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_preview = nullptr;
    QCheckBox *m_viewAll = nullptr;
    QCheckBox *m_autoSearch = nullptr;
    QLineEdit *m_radioId = nullptr;
    QLineEdit *m_radio = nullptr;
    QPushButton *m_select = nullptr;
    QLabel *m_total = nullptr;
    QString m_searchCaption;
    QString m_query;
    QString m_criteria;
    bool m_valid = false;
    bool m_autoSearching = true;
    bool m_typed = false;
    bool m_filling = false;
};
