#pragma once

#include "Rows.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class CurrentUser;
class SqlConnection;

// The image archive of the hospital: the address of its web viewer, composed by the database,
// opened with the desktop's address handler; or its viewer component, asked to show a study.
namespace ImageArchive {

// What the address request sends of the window.
struct StudyRequest
{
    QString requestNum; // txtTransNum
    QString revenueId; // the request's department
    QString hospNum; // txtHospitalNo
    QString birthDate; // txtBirth as shown
    QString patientName; // txtPatientName as shown
    QString radiologistName; // txtRadio
};

// The arguments of "radiology..spRadio_GenerateURL" when the images are opened (eleven, the
// study's identifier last) and when the viewer is unloaded at closing (ten).
QStringList openingArguments(const StudyRequest &r, const QString &logInWord, const QString &studyUid);
QStringList closingArguments(const StudyRequest &r, const QString &logInWord);

// The address: urlstring then urlfldvalue of every row, in the order given; nulls add nothing.
QString composeAddress(const Rows &rows);

// Only a web address (http or https, with a host) is handed to the desktop: an address of any
// other kind could start a program or open a local file.
bool isWebAddress(const QString &address);

// Whether the address's scheme and host are fixed text of the site's form, so that no patient or
// request value composed into it can name another host: the text before the first value must
// reach past the host (to a "/", "?" or "#").
bool hostIsFixed(const Rows &rows);

// The log-in word the archive expects, kept in the database's security settings
// (PacsLogInWord), never in the program. Throws RadError when it is not set.
QString logInWord(const SqlConnection &c);

// The study's identifier in the archive, empty when the request has none.
QString studyUid(
    const SqlConnection &c, const QString &hospNum, const QString &requestNum, const QString &revenueId);

// Opens a web address with the desktop's handler. Tests replace the opener; an empty opener
// restores the desktop's.
using Opener = std::function<bool(const QUrl &)>;
void setOpener(Opener opener);
bool openWebAddress(const QUrl &address);

// The archive's viewer component, made anew for each use.
class Viewer
{
public:
    virtual ~Viewer() = default;
    virtual void SetKorvanUser(CurrentUser *user) = 0;
    virtual void setViewerType(const QString &type) = 0; // viewertype
    virtual void ShowViewer() = 0;
    virtual void GetPACS(const QString &requestNum) = 0;
};

// Makes the viewer: the simulated one, unless a test or a site installs another.
using ViewerFactory = std::function<std::unique_ptr<Viewer>()>;
void setViewerFactory(ViewerFactory factory);
std::unique_ptr<Viewer> makeViewer();

// The text of the activity-log line written after the images were asked for.
QString openedRemark(const QString &hospNum, const QString &requestNum);

// What happened when the images were asked for.
enum class Outcome {
    Opened, // the address or the viewer was opened
    NothingToOpen, // no address came back, or the department names no archive way
    Refused, // the address is not a web address: nothing was opened
};

// Shows the study's images the way the department's provider names ("URL" or "KORVAN", exact
// letters). Throws RadError on a database or component failure.
Outcome showImages(const SqlConnection &c, const QString &provider, const StudyRequest &r,
    const QString &requestNumOlderLayout, CurrentUser *user, QString *refusedAddress = nullptr);

// Whether the workstation asks for the web viewer to be unloaded when a changed result is
// closed: its AUTOCLOSEPACS value taken as a number other than 0 (a value that is no number
// asks nothing).
bool unloadsAtClosing(const QString &autoClosePacs);

// Unloads the study from the web viewer ("URL" provider only): the database's unload address,
// handed to the desktop when it is a web address. Throws RadError on a database failure.
Outcome unloadImages(const SqlConnection &c, const QString &provider, const StudyRequest &r);

} // namespace ImageArchive
