#pragma once

#include "SetupSettings.h"
#include "WorkstationOptions.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <utility>

class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

// The department setup window ("Settings"): edits the current department's settings row,
// registers the workstation, switches the unified sections, stores the main window's
// background picture and sets the workstation's own options. Picking a modality makes that
// department current for the whole program.
class frmSetup : public QDialog
{
    Q_OBJECT
public:
    explicit frmSetup(QWidget *parent = nullptr);

    // Creates the window, loads it and shows it modally (start-up and the main window's menu).
    static int open(QWidget *parent);

    // Loading the window; False when loading failed (the error has been shown).
    bool Form_Load();
    void LoadSetup();
    void SaveSetup();
    void SavePhoto();

    void optDepartment_Click(int index);
    void Command1_Click();
    void imgSave_Click();
    void Command2_Click();
    // "Modality Settings": the sections window.
    void chkAddRevenue_Click();
    void cmdAddPicture_Click();
    void Image1_Click();
    void Image7_Click();
    void cmdSMSEmailUpdate_Click();
    void txtTotalLineBreaks_KeyPress(int keyAscii);
    void txtPrintCopies_KeyPress(int keyAscii);

    const SetupSettings &settings() const { return m_settings; }
    const WorkstationOptions &options() const { return m_options; }
    QString chosenPicturePath() const { return m_picturePath; }
    // The RevenueID a modality button stands for (1-based), empty when it stands for none.
    QString departmentTag(int index) const { return m_departmentTags.value(index - 1); }

    // CLOSE, Esc and the title bar's close: typed values that are not saved are given up only
    // when the user says so.
    void reject() override;

protected:
    // Asks for the picture file; an empty text when none was chosen.
    virtual QString choosePictureFile();

private:
    void buildUi();
    QWidget *buildWorkstationOptions();
    QWidget *buildGeneralTab();
    QWidget *buildResultsTab();
    QWidget *buildRequestsTab();
    QWidget *buildMarkupsTab();
    QWidget *buildRatesTab();
    QGroupBox *buildMarkupFrame(const QString &title, const char *rate, const char *op, const char *exception,
        const QString &exceptionCaption);
    void buildPreview();

    QCheckBox *check(const char *name, const QString &caption);
    QLineEdit *edit(const char *name);
    QRadioButton *option(const char *name, const QString &caption);
    // A time-of-day picker and its "Not set" box, side by side.
    QWidget *picker(const char *name);

    void fillDepartmentButtons();
    void showSettings();
    void showOptions();
    void settingsCheck_Click(const QString &box, bool on);
    void optionCheck_Click(const QString &box, bool on);
    // The settings row as last loaded or saved, and whether the window now differs from it or
    // from the workstation's stored texts.
    QStringList shownRow() const;
    bool hasUnsavedChanges() const;
    // The first box whose text the save cannot store and why; empty texts when there is none.
    std::pair<QString, QString> firstRefusal() const;
    // Tells why the box's text is refused and puts the user in it.
    void showRefusal(const QString &box, const QString &why);

    SetupSettings m_settings;
    WorkstationOptions m_options;
    QString m_picturePath;
    QStringList m_departmentTags;
    QStringList m_savedRow;
    bool m_showing = false;

    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QRadioButton *> m_optionButtons;
    struct Picker
    {
        QDateTimeEdit *picker;
        QCheckBox *notSet;
    };
    QHash<QString, Picker> m_pickers;
    QList<QRadioButton *> m_departmentButtons;
    QTabWidget *m_tabs = nullptr;
    QGroupBox *m_byDepartment = nullptr;
    QPushButton *m_addPicture = nullptr;
    QPushButton *m_save = nullptr;
    QToolButton *m_imgSave = nullptr;
    QFrame *m_preview = nullptr;
    QLabel *m_photo = nullptr;
    QLineEdit *m_sender = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_message = nullptr;
};
