/*
 * Checks how a study's images are opened and closed, first through the plain functions that judge
 * and compose addresses, then against a test database, and last through the real result entry
 * window. Two ways are covered: with the provider URL an address is composed and handed to an
 * opener, and with KORVAN a viewer component is made by a factory and asked to show the study.
 * Opener and factory are process-wide hooks which the tests replace with recording ones, so no
 * desktop or viewer is started. The hooks and the provider globals outlive a test and have to be
 * put back.
 */
#include "WindowFixture.h"

#include "DemoImageArchive.h"
#include "DemoResultEntry.h"
#include "ImageArchive.h"
#include "RadError.h"
#include "ResultTestData.h"
#include "ResultsWindows.h"
#include "frmResultEntry.h"

#include <QPushButton>
#include <QTextEdit>

using namespace WindowFixture;

namespace {

// Records what the window asked of the viewer component, in order.
class RecordingViewer : public ImageArchive::Viewer
{
public:
    // The list is borrowed, not owned, and must outlive every viewer that writes to it. Viewers
    // made one after another can share a list, which keeps their calls in one order.
    explicit RecordingViewer(QStringList *calls)
        : m_calls(calls)
    {
    }
    // Only whether a user was given is recorded, so a test can tell a null user from a real one
    // without comparing objects.
    void SetKorvanUser(CurrentUser *user) override
    {
        *m_calls << (user ? QStringLiteral("user") : QStringLiteral("no user"));
    }
    void setViewerType(const QString &type) override { *m_calls << QStringLiteral("viewertype ") + type; }
    void ShowViewer() override { *m_calls << QStringLiteral("ShowViewer"); }
    void GetPACS(const QString &request) override { *m_calls << QStringLiteral("GetPACS ") + request; }

private:
    QStringList *m_calls;
};

// Everything but the request number is fixed. The hospital number therefore belongs to no
// particular request, and a test that works on a request from the database replaces it with that
// patient's own.
ImageArchive::StudyRequest study(const QString &request)
{
    ImageArchive::StudyRequest r;
    r.requestNum = request;
    r.revenueId = QStringLiteral("XR");
    r.hospNum = QStringLiteral("0000201");
    r.birthDate = QStringLiteral("05/14/1980");
    r.patientName = QStringLiteral("O'BRIEN, ANA");
    r.radiologistName = QStringLiteral("Jose Reyes");
    return r;
}

// Deleting first leaves exactly one row for the setting, whether or not a form was stored before.
// The tests change the form between two calls without loading settings again and expect the next
// call to use it.
void setAddressForm(TestDb &db, const QString &form)
{
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSecuritySettings WHERE SettingName = ?"),
        { QStringLiteral("PacsViewerAddress") });
    db.connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSecuritySettings (SettingName, SettingValue) "
                       "VALUES ('PacsViewerAddress', ?)"),
        { form });
}

} // namespace

class TestImageArchive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerResultsWindows(); }
    // Qt Test runs this after each test function and each data row, also when a check failed and
    // the function returned early. The hooks hold lambdas that capture locals of the test by
    // reference, so leaving one installed would let a later call write to objects that are gone.
    void cleanup()
    {
        ImageArchive::setOpener({});
        ImageArchive::setViewerFactory({});
        Ui::setModalResponder({});
    }

    // Only a web address reaches the desktop: anything else could run a program or open a file.
    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << QStringLiteral("http://pacs.example.org/viewer?acc=12") << true;
        QTest::newRow("https") << QStringLiteral("https://pacs.example.org/viewer?acc=12") << true;
        // URL schemes do not depend on letter case, so a comparison with lower-case "http" and
        // "https" alone would wrongly turn this one away.
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://pacs.example.org/v") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://pacs.example.org/x") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("relative") << QStringLiteral("viewer?acc=12") << false;
        QTest::newRow("local program") << QStringLiteral("/usr/bin/xterm") << false;
        // The scheme is a permitted one, but the third slash already starts the path and the host
        // is empty. A check of the scheme alone would let this row through.
        QTest::newRow("no host") << QStringLiteral("https:///viewer") << false;
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QCOMPARE(ImageArchive::isWebAddress(address), opened);
    }

    // The address is every row's urlstring then urlfldvalue, in order, nulls adding nothing;
    // the requests send the values as they stand, the study's identifier only when opening.
    void addressAndArguments()
    {
        Rows rows({ QStringLiteral("urlstring"), QStringLiteral("urlfldvalue") });
        rows.append({ QStringLiteral("https://pacs/v?a="), QStringLiteral("12") });
        rows.append({ QVariant(), QStringLiteral("-x") });
        rows.append({ QStringLiteral("&b="), QVariant() });
        QCOMPARE(ImageArchive::composeAddress(rows), QStringLiteral("https://pacs/v?a=12-x&b="));

        // The order of the arguments is the contract here, so the whole list is compared. The
        // log-in word stands in it twice, and the apostrophe in the name arrives single, not
        // doubled as it would be inside an SQL literal.
        const QStringList opening = ImageArchive::openingArguments(
            study(QStringLiteral("12")), QStringLiteral("w0rd"), QStringLiteral("1.2.840.1"));
        QCOMPARE(opening,
            QStringList({ QStringLiteral("12"), QStringLiteral("XR"), QStringLiteral("0000201"),
                QStringLiteral("OEM_LOAD"), QStringLiteral("w0rd"), QStringLiteral("w0rd"),
                QStringLiteral("05/14/1980"), QStringLiteral("O'BRIEN, ANA"), QStringLiteral("Jose Reyes"),
                QStringLiteral("1"), QStringLiteral("1.2.840.1") }));
        const QStringList closing
            = ImageArchive::closingArguments(study(QStringLiteral("12")), QStringLiteral("w0rd"));
        // Ten is the opening list's eleven without the study's identifier. Position 3 is the
        // action, where opening has OEM_LOAD, and the last argument is "2" where opening has "1"
        // before the identifier.
        QCOMPARE(closing.size(), 10);
        QCOMPARE(closing.at(3), QStringLiteral("OEM_UNLOAD"));
        QCOMPARE(closing.last(), QStringLiteral("2"));
    }

    // The URL way: the database composes the address from its form, each value percent-encoded,
    // and the desktop opens it; an address of another kind is refused and nothing is opened.
    void urlWayOpensOnlyWebAddresses()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        HospitalDb::loadImageArchiveSettings(db.connection());
        const QString request = ResultTestData::waitingRequest(db);
        // The ampersand is there on purpose: put into a query string as it stands, it would end
        // the study value at "1.2.3" and begin another parameter named "x".
        db.connection().execute(
            QStringLiteral(
                "UPDATE RADIOLOGY.tbRadiologyRequests SET studyUID = '1.2.3&x' WHERE RequestNum = ?"),
            { request.toLongLong() });
        const QString hospNum = ResultTestData::hospNumOf(db, request);
        QList<QUrl> opened;
        // Returning true tells the caller that the address was opened. The list grows only when
        // the opener is really called, so its size shows below whether an address got past the
        // checks.
        ImageArchive::setOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        ImageArchive::StudyRequest r = study(request);
        r.hospNum = hospNum;
        QCOMPARE(ImageArchive::showImages(db.connection(), QStringLiteral("URL"), r, request, nullptr),
            ImageArchive::Outcome::Opened);
        QCOMPARE(opened.size(), 1);
        // FullyEncoded keeps the percent-encoding visible, so the ampersand must appear as %26.
        // Note that arg() replaces just the lowest-numbered marker: %1 becomes the request number,
        // while %26, which also reads as a marker, stays. A second arg() on this string would
        // overwrite it.
        QCOMPARE(opened.first().toString(QUrl::FullyEncoded),
            QStringLiteral("https://pacs.example.org/viewer?accession=%1&study=1.2.3%26x").arg(request));

        // An archive form that names a local file is never handed to the desktop.
        setAddressForm(db, QStringLiteral("file:///tmp/{RequestNum}"));
        QString refused;
        QCOMPARE(
            ImageArchive::showImages(db.connection(), QStringLiteral("URL"), r, request, nullptr, &refused),
            ImageArchive::Outcome::Refused);
        // The refused address comes back with its values filled in, so the caller can tell which
        // address it was and not just which form.
        QCOMPARE(refused, QStringLiteral("file:///tmp/%1").arg(request));
        QCOMPARE(opened.size(), 1);

        // A form whose values come before the end of the host would let a value name the host.
        for (const QString &form : { QStringLiteral("https://{HospNum}/viewer"),
                 QStringLiteral("https://pacs.example.org{HospNum}/viewer"),
                 QStringLiteral("https://pacs.example.org:{RequestNum}/viewer"),
                 QStringLiteral("https://{User}@pacs.example.org/viewer") }) {
            // The placeholders stand for the whole host, the end of the host, the port and the
            // user part. The hospital and request numbers are ordinary ones from the database, so
            // the refusal is expected for where the value stands, not for what it contains.
            setAddressForm(db, form);
            QCOMPARE(ImageArchive::showImages(db.connection(), QStringLiteral("URL"), r, request, nullptr),
                ImageArchive::Outcome::Refused);
        }
        // The counterpart of the loop: the value now looks like a host name, but its placeholder
        // comes after the host has ended. It can only become part of the path, so the address is
        // opened and its host is still the form's.
        r.hospNum = QStringLiteral("evil.example.com");
        setAddressForm(db, QStringLiteral("https://pacs.example.org/{HospNum}?acc={RequestNum}"));
        QCOMPARE(ImageArchive::showImages(db.connection(), QStringLiteral("URL"), r, request, nullptr),
            ImageArchive::Outcome::Opened);
        // One address from the first call and one from this; the file address and the four forms
        // of the loop added nothing.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last().host(), QStringLiteral("pacs.example.org"));
        r.hospNum = hospNum;

        // Without an address form there is nothing to open; a provider in other letters opens nothing.
        db.connection().execute(
            QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSecuritySettings WHERE SettingName = "
                           "'PacsViewerAddress'"));
        QCOMPARE(ImageArchive::showImages(db.connection(), QStringLiteral("URL"), r, request, nullptr),
            ImageArchive::Outcome::NothingToOpen);
        QCOMPARE(ImageArchive::showImages(db.connection(), QStringLiteral("url"), r, request, nullptr),
            ImageArchive::Outcome::NothingToOpen);
        QCOMPARE(opened.size(), 2);

        // The log-in word is the database's: without it the URL way stops with a message.
        db.connection().execute(
            QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSecuritySettings WHERE SettingName = "
                           "'PacsLogInWord'"));
        // The address form is still deleted at this point. With the word present the same call
        // gave NothingToOpen, so the error also shows that a missing word is reported ahead of a
        // missing form.
        QVERIFY_THROWS_EXCEPTION(
            RadError, ImageArchive::showImages(db.connection(), QStringLiteral("URL"), r, request, nullptr));
    }

    // The PACS button: the viewer component is made anew at each press and asked in order; the
    // press is logged; a refused address is told and not logged.
    void pacsButton()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        HospitalDb::loadImageArchiveSettings(db.connection());
        const QString request = ResultTestData::waitingRequest(db);
        // Both rules are set before the window is created, because the button's state and the
        // provider are settled while it opens. Changing them later would not affect this window.
        ResultTestData::setRule(&Globals::gPacsEnabled, "Pacs", true);
        // The window keeps its section's provider as it opened it.
        ResultTestData::setRule(&Globals::gPACSProvider, "PACSProvider", QStringLiteral("KORVAN"));
        frmResultEntry w;
        w.Requestnum = request;
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        auto *pacs = child<QPushButton>(w, QStringLiteral("cmdViewImages"));
        QVERIFY(pacs->isEnabled());
        // Read from the window and not from the database, because the logged remark is expected to
        // name the patient as the window shows him.
        const QString hospNum = child<QLineEdit>(w, QStringLiteral("txtHospitalNo"))->text();

        QStringList calls;
        int made = 0;
        // Counting in the factory is what tells a new viewer per press from one that is kept and
        // used again; the recorded calls alone would look the same.
        ImageArchive::setViewerFactory([&] {
            ++made;
            return std::make_unique<RecordingViewer>(&calls);
        });
        pacs->click();
        pacs->click();
        QCOMPARE(made, 2);
        // Only the first press is compared, as the second adds its own calls after these. The user
        // and the viewer type must be set before the viewer is shown, and the request comes last.
        QCOMPARE(calls.mid(0, 4),
            QStringList({ QStringLiteral("user"), QStringLiteral("viewertype Radiologist"),
                QStringLiteral("ShowViewer"), QStringLiteral("GetPACS ") + request }));
        const QString remark = QStringLiteral("Opened PACS Viewer of Patient: ") + hospNum
            + QStringLiteral(" and Request: ") + request + QStringLiteral(". ");
        // The remarks of the log-in are one text to which the presses are added, so occurrences of
        // the remark are counted rather than rows. Being a lambda, it reads the database anew at
        // each call.
        const auto logged = [&] {
            return db.connection()
                .scalar(
                    QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_Userlogin WHERE EmployeeID = "
                                   "'RAD01'"))
                .toString()
                .count(remark);
        };
        QCOMPARE(logged(), 2);

        ResultTestData::setRule(&Globals::gPACSProvider, "PACSProvider", QStringLiteral("URL"));
        // A second window is needed: the first one keeps KORVAN from its own opening and would not
        // go the URL way.
        frmResultEntry byAddress;
        byAddress.Requestnum = request;
        byAddress.RevenueID = QStringLiteral("XR");
        QVERIFY(byAddress.Form_Load());
        // Set after Form_Load, so the form has to be read when the button is pressed. The
        // placeholder's value does not matter, as the scheme already rules the address out.
        setAddressForm(db, QStringLiteral("javascript:open('{RequestNum}')"));
        bool opened = false;
        // The assignment both marks the call and yields true, so the opener would report success
        // if it were ever reached.
        ImageArchive::setOpener([&](const QUrl &) { return opened = true; });
        child<QPushButton>(byAddress, QStringLiteral("cmdViewImages"))->click();
        QVERIFY(!opened);
        QCOMPARE(db.messageTexts(),
            QStringList(QStringLiteral("The image archive gave an address that is not a web address (http or "
                                       "https). It was not opened.")));
        // Still the two presses of the first window; the refused press has added no remark.
        QCOMPARE(logged(), 2);
        // cleanup() resets the hooks but not these globals, and a window opened by the next test
        // would read them.
        G().gPACSProvider.clear();
        G().gPacsEnabled = false;
    }

    // Closing a changed result, its loss agreed to, unloads its study from the web viewer, when
    // the workstation asks for it and the images could be opened; a saved or empty result unloads
    // nothing.
    void closingUnloadsTheViewer_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("pacsEnabled");
        QTest::addColumn<QString>("autoClose");
        QTest::addColumn<bool>("unloaded");
        QTest::addColumn<QString>("text"); // " ": emptied; "save": a draft saved, closing the window
        // This row meets every condition for unloading. The rows after it change one thing each,
        // so a row that fails points at the condition that is no longer kept.
        QTest::newRow("changed") << "URL" << true << "1" << true << "Changed findings.";
        QTest::newRow("saved first") << "URL" << true << "1" << false << "save";
        QTest::newRow("emptied") << "URL" << true << "1" << false << " ";
        QTest::newRow("workstation keeps it") << "URL" << true << "0" << false << "Changed findings.";
        // The workstation's setting is kept as text. One that is not a number counts as off and
        // raises no error.
        QTest::newRow("not a number") << "URL" << true << "yes" << false << "Changed findings.";
        QTest::newRow("button disabled") << "URL" << false << "1" << false << "Changed findings.";
        QTest::newRow("viewer component") << "KORVAN" << true << "1" << false << "Changed findings.";
    }
    void closingUnloadsTheViewer()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        HospitalDb::loadImageArchiveSettings(db.connection());
        QFETCH(QString, provider);
        QFETCH(QString, autoClose);
        QFETCH(bool, pacsEnabled);
        QFETCH(QString, text);
        QFETCH(bool, unloaded);
        // The form carries {Action}, so the opened address itself shows whether the study was
        // loaded or unloaded.
        setAddressForm(
            db, QStringLiteral("https://pacs.example.org/viewer?action={Action}&acc={RequestNum}"));
        const QString request = ResultTestData::waitingRequest(db);
        // Yes agrees to lose the text when the window asks on closing. Without that answer the
        // close would not go through and nothing could be unloaded. The questions are recorded as
        // well and compared at the end.
        db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
        ResultTestData::setRule(&Globals::gPacsEnabled, "Pacs", pacsEnabled);
        ResultTestData::setRule(&Globals::gPACSProvider, "PACSProvider", provider);
        G().gAutoClosePacs = autoClose;
        QList<QUrl> opened;
        ImageArchive::setOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        // Needed for the KORVAN row, where a real component could otherwise be asked for. The list
        // is static so that it outlives any viewer; its content is not examined.
        ImageArchive::setViewerFactory([] {
            static QStringList ignored;
            return std::make_unique<RecordingViewer>(&ignored);
        });
        {
            // The inner block destroys the window before the results are checked, so an address
            // opened while it is torn down would be counted too.
            frmResultEntry w;
            w.Requestnum = request;
            w.RevenueID = QStringLiteral("XR");
            QVERIFY(w.Form_Load());
            if (text == QLatin1String("save")) {
                w.txtInterpretation()->setPlainText(QStringLiteral("Saved findings."));
                // The technologist's code and name are filled in along with the text before
                // saving. The state checked afterwards proves that the draft was really stored and
                // that the row does not pass merely because saving was turned down.
                child<QLineEdit>(w, QStringLiteral("txtRadTechID"))->setText(QStringLiteral("T0001"));
                child<QLineEdit>(w, QStringLiteral("txtRadTech"))->setText(QStringLiteral("TECH ONE"));
                child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
                QCOMPARE(w.state(), ResultEntry::ResultState::Draft);
            } else {
                // The single space is only a marker in the table. The box is really emptied,
                // because a text of one space would be another case.
                if (text == QLatin1String(" "))
                    w.txtInterpretation()->clear();
                else
                    w.txtInterpretation()->setPlainText(text);
                child<QPushButton>(w, QStringLiteral("cmdClose"))->click();
            }
        }
        G().gPACSProvider.clear();
        G().gPacsEnabled = false;
        G().gAutoClosePacs.clear();
        // The opener must have been called once or not at all; a second call for the same closing
        // would fail here as well.
        QCOMPARE(opened.size(), unloaded ? 1 : 0);
        if (unloaded)
            QCOMPARE(opened.first().toString(),
                QStringLiteral("https://pacs.example.org/viewer?action=OEM_UNLOAD&acc=%1").arg(request));
        // The question about unsaved data depends on the text alone. It is therefore expected in
        // each row with changed findings, also where nothing is unloaded, while an emptied result
        // closes without a word.
        QStringList messages;
        if (text == QLatin1String("save"))
            messages << QStringLiteral("The result has been saved as a draft.");
        else if (text != QLatin1String(" "))
            messages << QStringLiteral("Data is not saved. Abandon current entry?");
        QCOMPARE(db.messageTexts(), messages);
    }
};

QTEST_MAIN(TestImageArchive)
#include "tst_imagearchive.moc"
