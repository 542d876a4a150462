#pragma once

#include "ImageArchive.h"
#include "ResultEntryControls.h"
#include "ResultSupplies.h"

#include <QObject>
#include <QString>

class QBoxLayout;
class QDialog;
class QFrame;
class QPushButton;
class QTextEdit;
class ResultPreviousPanel;
class SectionState;
class ResultSuppliesPanel;
class ResultVersionsPanel;
namespace ResultHints {
class Watcher;
}

// What the result entry window offers beside the result itself: the verified versions, the
// draft history, the patient's earlier results, the images in the archive, the films of the
// examination and its supplies. The window places the buttons in its button bar, hands over the
// request once it is loaded and asks for the supplies' posting with a verification. Its buttons,
// and the windows they open, act by the window's own section (`section`, kept by the window).
class ResultEntryExtras : public QObject
{
    Q_OBJECT
public:
    ResultEntryExtras(QDialog *window, const ResultEntryControls &controls, const SectionState &section);

    // Puts the buttons into the window's button bar, before position `before`, and the draft
    // history's and the films' into its lower row.
    void placeButtons(QBoxLayout *bar, int before, QBoxLayout *lower);

    struct Request
    {
        QString requestNum;
        QString revenueId; // the window's department
        QString sectionForm;
        QString examCode;
    };
    // After the window has loaded the request: the versions list, the supplies built into the exam
    // and the buttons' states. Throws RadError (the window's load reports it).
    void load(const Request &request);

    // The supplies of a verified result, posted in the caller's transaction; markPosted once it is
    // written.
    QList<ResultSupplies::Posting> postSupplies(const QString &refNum);
    void markPosted(const QList<ResultSupplies::Posting> &posted);

    ResultVersionsPanel *versions() const { return m_versions; }
    ResultPreviousPanel *previous() const { return m_previous; }
    ResultSuppliesPanel *supplies() const { return m_supplies; }
    QPushButton *cmdPrevious() const { return m_cmdPrevious; }

    // Films Used: 2 (the only path the buttons take); any other value than 1 takes it too.
    int FilmAdjustOrWaste = 0;

    void cmdDraftHistory_Click();
    void cmdPreviousresult_Click();
    // The program's one Previous Results viewer, a window of its own that no result window keeps
    // under it: shown for the patient, or brought to the front when it shows that patient already.
    static void showPreviousResults(const QString &hospNum, const QString &patientName);
    void cmdViewImages_Click();
    // At the closing of a changed result: unloads the study from the archive's web viewer when
    // the workstation asks for it and the images could be opened. Throws RadError.
    void unloadImages();
    void cmdFilms_Click();
    void AdjustFilms();
    void cmdFilmsReleased_Click();
    void cmdOptions_Click();
    void imgCloseOptions_Click();
    void cmdSupplies_Click();
    // Prev. Interpretation: shows or hides the frame of the previous interpretation.
    void cmdPrevious_Click();
    // Hides the older layout's option buttons (after a film window or a template search).
    void hideOlderOptions();

private:
    ImageArchive::StudyRequest study() const;
    QPushButton *button(const char *name, const char *caption, void (ResultEntryExtras::*handler)());

    QDialog *m_window;
    ResultEntryControls m_controls;
    const SectionState &m_section;
    Request m_request;
    ResultVersionsPanel *m_versions = nullptr;
    ResultPreviousPanel *m_previous = nullptr;
    ResultSuppliesPanel *m_supplies = nullptr;
    ResultHints::Watcher *m_hints = nullptr;
    QFrame *m_options = nullptr;
    // The older layout's option buttons (fraOptions): the frame is never shown, so its one
    // working button, Prev. Interpretation, is out of the user's reach, as is its frame.
    QFrame *m_fraOptions = nullptr;
    QWidget *m_fraPrevious = nullptr;
    QPushButton *m_cmdPrevious = nullptr;
    QPushButton *m_viewImages = nullptr;
    QPushButton *m_draftHistory = nullptr;
    QPushButton *m_films = nullptr;
    QPushButton *m_filmsReleased = nullptr;
    QPushButton *m_cmdOptions = nullptr;
    QList<QPushButton *> m_bar;
};
