/*
 * Turns a study request into an address for the archive's web viewer, or drives a viewer object,
 * depending on the provider text. For "URL", opening and unloading take the same road: the log-in
 * word is read, the stored procedure returns rows, composeAddress joins them, and both
 * isWebAddress and hostIsFixed must agree before openWebAddress is called. The opener and the
 * viewer factory are process-wide function objects that start empty, and an empty one selects the
 * built-in behaviour.
 */
#include "ImageArchive.h"

#include "CurrentUser.h"
#include "RadError.h"
#include "SqlConnection.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace ImageArchive {

namespace {

// The function-local static is made at the first call, so it does not depend on the order of
// static initialisation; the reference lets setOpener replace it.
Opener &opener()
{
    static Opener o;
    return o;
}

ViewerFactory &viewerFactory()
{
    static ViewerFactory f;
    return f;
}

// The workstation's stand-in for the archive's viewer: a small window naming the study asked
// for, so that the road through the viewer can be walked without an archive.
class SimulatedViewer : public Viewer
{
public:
    void SetKorvanUser(CurrentUser *user) override { m_user = user; }
    void setViewerType(const QString &type) override { m_type = type; }
    void ShowViewer() override
    {
        // The window has no parent and deletes itself when closed, so it outlives this object,
        // which showImages destroys on returning.
        m_window = new QDialog;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setObjectName(QStringLiteral("frmImageViewer"));
        m_window->setWindowTitle(
            QStringLiteral("Image Viewer (%1 %2)").arg(m_type, m_user ? m_user->employeecode() : QString()));
        auto *layout = new QVBoxLayout(m_window);
        m_study = new QLabel(QStringLiteral("No study loaded."), m_window);
        m_study->setObjectName(QStringLiteral("lblStudy"));
        layout->addWidget(m_study);
        m_window->resize(360, 120);
        m_window->show();
    }
    void GetPACS(const QString &requestNum) override
    {
        if (m_study)
            m_study->setText(QStringLiteral("Images of request %1").arg(requestNum));
    }

private:
    CurrentUser *m_user = nullptr;
    QString m_type;
    QDialog *m_window = nullptr;
    QLabel *m_study = nullptr;
};

// The nine arguments both requests begin with; the word goes in twice, fifth and sixth. The
// callers append what differs.
QStringList common(const StudyRequest &r, const QString &action, const QString &word)
{
    return { r.requestNum, r.revenueId, r.hospNum, action, word, word, r.birthDate, r.patientName,
        r.radiologistName };
}

} // namespace

QStringList openingArguments(const StudyRequest &r, const QString &logInWord, const QString &studyUid)
{
    return common(r, QStringLiteral("OEM_LOAD"), logInWord) << QStringLiteral("1") << studyUid;
}

QStringList closingArguments(const StudyRequest &r, const QString &logInWord)
{
    return common(r, QStringLiteral("OEM_UNLOAD"), logInWord) << QStringLiteral("2");
}

QString composeAddress(const Rows &rows)
{
    QString address;
    // Nothing is put between the pieces: "p=" and "12", then "&q=" and "7", give "p=12&q=7".
    for (int i = 0; i < rows.count(); ++i)
        address += rows.text(i, u"urlstring") + rows.text(i, u"urlfldvalue");
    return address;
}

bool isWebAddress(const QString &address)
{
    // Strict parsing rejects a malformed address instead of repairing it. The callers open the
    // address with the same trimming and mode, so what is opened is what was tested.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool hostIsFixed(const Rows &rows)
{
    // Every row but a last one without a value carries a value after its fixed piece.
    if (rows.isEmpty() || (rows.count() == 1 && rows.text(0, u"urlfldvalue").isEmpty()))
        return true;
    // The mark that ends the host must already be in the first urlstring. A piece that stops right
    // after the host name fails, because the value joined to it could lengthen that name.
    static const QRegularExpression pastTheHost(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://[^/?#]+[/?#]"));
    return pastTheHost.match(rows.text(0, u"urlstring").trimmed()).hasMatch();
}

QString logInWord(const SqlConnection &c)
{
    const QVariant word
        = c.scalar(QStringLiteral("SELECT SettingValue FROM RADIOLOGY.tbRadioSecuritySettings "
                                  "WHERE SettingName = ?"),
            { QStringLiteral("PacsLogInWord") });
    // Null and empty are treated alike, and the exception leaves before the stored procedure is
    // called.
    if (word.isNull() || word.toString().isEmpty())
        throw RadError(QStringLiteral("The image archive's log-in word (PacsLogInWord) is not set."));
    return word.toString();
}

QString studyUid(
    const SqlConnection &c, const QString &hospNum, const QString &requestNum, const QString &revenueId)
{
    bool numeric = false;
    // " 12 " is bound as the number 12; "12A" or an empty text gives an empty identifier without a
    // query.
    const qlonglong request = requestNum.trimmed().toLongLong(&numeric);
    if (!numeric)
        return {};
    return c
        .scalar(QStringLiteral("SELECT studyUID FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum = ? AND "
                               "RequestNum = ? AND RevenueID = ?"),
            { hospNum, request, revenueId })
        .toString();
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

bool openWebAddress(const QUrl &address)
{
    if (opener())
        return opener()(address);
    return QDesktopServices::openUrl(address);
}

void setViewerFactory(ViewerFactory factory)
{
    viewerFactory() = std::move(factory);
}

std::unique_ptr<Viewer> makeViewer()
{
    if (viewerFactory())
        return viewerFactory()();
    return std::make_unique<SimulatedViewer>();
}

QString openedRemark(const QString &hospNum, const QString &requestNum)
{
    return QStringLiteral("Opened PACS Viewer of Patient: ") + hospNum + QStringLiteral(" and Request: ")
        + requestNum + QStringLiteral(". ");
}

Outcome showImages(const SqlConnection &c, const QString &provider, const StudyRequest &r,
    const QString &requestNumOlderLayout, CurrentUser *user, QString *refusedAddress)
{
    if (provider == QLatin1String("URL")) {
        const QStringList arguments
            = openingArguments(r, logInWord(c), studyUid(c, r.hospNum, r.requestNum, r.revenueId));
        const Rows rows = c.callProc(QStringLiteral("radiology..spRadio_GenerateURL"), arguments);
        if (rows.isEmpty())
            return Outcome::NothingToOpen;
        const QString address = composeAddress(rows);
        if (!isWebAddress(address) || !hostIsFixed(rows)) {
            if (refusedAddress)
                *refusedAddress = address;
            return Outcome::Refused;
        }
        openWebAddress(QUrl(address.trimmed(), QUrl::StrictMode));
        return Outcome::Opened;
    }
    if (provider == QLatin1String("KORVAN")) {
        // The order counts: the simulated viewer builds its title from the user and type inside
        // ShowViewer, and its label for GetPACS exists only after that.
        std::unique_ptr<Viewer> viewer = makeViewer();
        viewer->SetKorvanUser(user);
        viewer->setViewerType(QStringLiteral("Radiologist"));
        viewer->ShowViewer();
        viewer->GetPACS(requestNumOlderLayout);
        return Outcome::Opened;
    }
    return Outcome::NothingToOpen;
}

bool unloadsAtClosing(const QString &autoClosePacs)
{
    bool number = false;
    // "1", " 2.5 " and "-1" ask for unloading; "0", "Yes" and an empty text do not.
    const double value = autoClosePacs.trimmed().toDouble(&number);
    return number && value != 0;
}

Outcome unloadImages(const SqlConnection &c, const QString &provider, const StudyRequest &r)
{
    if (provider != QLatin1String("URL"))
        return Outcome::NothingToOpen;
    // The same procedure serves opening and unloading; the action text tells them apart, and no
    // study identifier is looked up here.
    const Rows rows
        = c.callProc(QStringLiteral("radiology..spRadio_GenerateURL"), closingArguments(r, logInWord(c)));
    if (rows.isEmpty())
        return Outcome::NothingToOpen;
    const QString address = composeAddress(rows);
    if (!isWebAddress(address) || !hostIsFixed(rows))
        return Outcome::Refused;
    openWebAddress(QUrl(address.trimmed(), QUrl::StrictMode));
    return Outcome::Opened;
}

} // namespace ImageArchive
