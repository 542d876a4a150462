/*
 * Checks the look of the main menu window: its layout after a resize, its colour scheme, and its
 * background picture with the copy kept on disk. For each test, init makes a fresh TestDb logged
 * in as ADMIN01. The test then puts its globals, stored colours or database rows in place, builds
 * frmMain and calls the method it is about. Colours and pictures are read back through the helpers
 * below. The expected layout is worked out in twips and turned into pixels for comparison.
 */
#include "TestDb.h"

#include "AppWindows.h"
#include "ColorScheme.h"
#include "Globals.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "frmColorScheme.h"
#include "frmMain.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QtTest>

namespace {

// A wrong name ends the whole run, so callers can use the result without checking for null.
QWidget *control(QWidget &w, const char *name)
{
    QWidget *found = w.findChild<QWidget *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Reads the palette, not what is painted. A widget can hold a colour here without showing it,
// which is why some tests look at autoFillBackground too.
QColor appearanceBackground(QWidget &w, const char *name)
{
    return control(w, name)->palette().color(QPalette::Window);
}

QColor appearanceTextColour(QWidget &w, const char *name)
{
    return control(w, name)->palette().color(QPalette::WindowText);
}

// The colour is stored as a decimal number with red in the lowest byte: 0x0000FF is written as
// "255" and means red, while 0xFF0000 means blue.
void store(const char *key, qint32 colour)
{
    Settings::SaveSetting(QStringLiteral("KorvanColor"), QStringLiteral("FormColor"), QLatin1String(key),
        QString::number(colour));
}

QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Looks at one pixel in the middle of the 16 by 16 test picture. JPEG does not keep colours
// exactly, so each colour is accepted within a range. A null image, such as that of a label
// without a picture, counts as "none".
QString colourName(const QImage &image)
{
    if (image.isNull())
        return QStringLiteral("none");
    const QColor c = image.pixelColor(8, 8);
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return QStringLiteral("red");
    if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
        return QStringLiteral("blue");
    return QStringLiteral("other");
}

// A file that exists but cannot be read as a picture also gives "none", because QImage is then
// null.
QString fileColour(const QString &path)
{
    return QFileInfo::exists(path) ? colourName(QImage(path)) : QStringLiteral("none");
}

int px(int twips)
{
    return Vb::TwipsToPixels(twips);
}

} // namespace

class TestMainAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void init();
    void cleanup();
    void layoutRules_data();
    void layoutRules();
    void schemeOffKeepsTheBuiltColours();
    void schemeWithoutStoredColours();
    void storedSchemeAndActivation();
    void backgroundPicture_data();
    void backgroundPicture();
    void startUpLoadsPictureAndScheme();

private:
    std::unique_ptr<TestDb> m_db;
};

void TestMainAppearance::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("ADMIN01")));
    // Recording starts after the log-in, so the messages checked later come from the test itself.
    m_db->recordMessages();
}

void TestMainAppearance::cleanup()
{
    m_db.reset();
}

void TestMainAppearance::layoutRules_data()
{
    QTest::addColumn<QSize>("size");
    // The room after the exit panel, in twips: as designed, or the least where the launchers
    // need the rest.
    QTest::addColumn<int>("exitMargin");
    QTest::newRow("wide") << QSize(1200, 800) << 1100;
    QTest::newRow("designed") << QSize(1111, 691) << 1100;
    QTest::newRow("narrower than the status labels") << QSize(600, 500) << 120;
}

void TestMainAppearance::layoutRules()
{
    QFETCH(QSize, size);
    QFETCH(int, exitMargin);
    frmMain w;
    // Taken before the resize, because the label has to keep this width when the window is too
    // narrow to leave it any room.
    const int othersBefore = control(w, "lblOthers")->width();
    w.resize(size);
    // The window is not shown, and Qt holds back the resize event of a hidden widget, so the
    // handler is called directly.
    w.Form_Resize();
    // Read back from the window instead of taken from the data row, so the expected values follow
    // the size it really got.
    const int width = Vb::PixelsToTwips(w.frameGeometry().width());
    const int height = Vb::PixelsToTwips(w.frameGeometry().height());

    const int bottomHeight = Vb::PixelsToTwips(control(w, "fraBottom")->height());
    QCOMPARE(control(w, "fraBottom")->y(), px(height - bottomHeight - 900));
    QCOMPARE(control(w, "fraBottom")->width(), px(width));
    // The other labels keep their widths; the date's is wide enough for the longest day's text.
    const int others = width - (2115 + 555 + 3645 + Vb::PixelsToTwips(control(w, "lblDate")->width()));
    // The fixed widths add up to 6315 twips. At 15 twips to a pixel, a window 600 pixels wide has
    // 9000, which leaves 2685 for the date and this label together. If the date needs more than
    // that, the remainder is negative and the old width stays.
    QCOMPARE(control(w, "lblOthers")->width(), others >= 0 ? px(others) : othersBefore);
    QCOMPARE(control(w, "Frame1")->width(), px(width));
    // The width of Frame1 as whole pixels give it back in twips. The positions at the right edge
    // are measured from this value.
    const int band = Vb::PixelsToTwips(px(width));
    QCOMPARE(control(w, "shapeRight")->x(), px(band - 975 - 200));
    QCOMPARE(control(w, "shpMid")->width(), px(band - 360 - 500));
    // Centred in the window: half the window less half of the picture's 6795 by 3075 twips.
    QCOMPARE(control(w, "Picture2")->y(), px(height / 2 - 3075 / 2));
    QCOMPARE(control(w, "Picture2")->x(), px(width / 2 - 6795 / 2));
    // The three buttons share one left edge. At 15 twips to a pixel, a width of 1200 pixels gives
    // 18000 - 1875 - 1100 = 15025 twips, and 600 pixels with the smaller margin gives 9000 - 1875
    // - 120 = 7005.
    for (const char *name : { "cmdLogOff", "cmdLock", "cmdExit" })
        QCOMPARE(control(w, name)->x(), px(band - 1875 - exitMargin));
    QCOMPARE(control(w, "cmdLock")->y(), control(w, "cmdLogOff")->y() + px(360));
    // The buttons' position is rounded to whole pixels first and the 200 twips are taken off after
    // that. Doing it in one step could end up a pixel away.
    QCOMPARE(control(w, "Line2")->x(), px(Vb::PixelsToTwips(px(band - 1875 - exitMargin)) - 200));
}

void TestMainAppearance::schemeOffKeepsTheBuiltColours()
{
    // Colours are stored although the scheme is off; without them, a scheme applied by mistake
    // might go unnoticed.
    store("BackColor", 0x0000FF);
    store("BandColor", 0x00FF00);
    G().gColorScheme = false;
    frmMain w;
    const QColor built = appearanceBackground(w, "lblUser");
    w.ApplyColorScheme();
    QCOMPARE(appearanceBackground(w, "lblUser"), built);
    QVERIFY(!control(w, "Frame1")->autoFillBackground());
    QVERIFY(!control(w, "lblUser")->autoFillBackground());
}

void TestMainAppearance::schemeWithoutStoredColours()
{
    // Relies on starting without stored colours, although the test before this one saves two of
    // them.
    G().gColorScheme = true;
    frmMain w;
    w.ApplyColorScheme();
    const QColor buttonFace = Vb::ToColor(ColorScheme::DefaultBack);
    QCOMPARE(w.centralWidget()->palette().color(QPalette::Window), buttonFace);
    for (const char *name : { "Frame1", "pctRequest", "pctMaintenance" }) {
        QCOMPARE(appearanceBackground(w, name), buttonFace);
        // A child widget does not paint its own window colour unless this is on, so the palette
        // alone would not prove that the colour can be seen.
        QVERIFY(control(w, name)->autoFillBackground());
    }
    // Without a stored band colour these fall back to mid grey, and the label texts below to
    // black.
    for (const char *name : { "shpMid", "Shape6", "shapeRight", "pctBuildFile", "pctOtherOptions", "lblUser",
             "lblCaption", "lblDate", "lblServer", "lblOthers" })
        QCOMPARE(appearanceBackground(w, name), QColor(128, 128, 128));
    for (const char *name : { "lblUser", "lblCaption", "lblDate", "lblServer", "lblOthers" })
        QCOMPARE(appearanceTextColour(w, name), QColor(Qt::black));
}

void TestMainAppearance::storedSchemeAndActivation()
{
    G().gColorScheme = true;
    store("BackColor", 0x0000FF);
    store("BandColor", 0x00FF00);
    store("OtherColor", 0xFF0000);
    frmMain w;
    w.ApplyColorScheme();
    QCOMPARE(appearanceBackground(w, "Frame1"), QColor(Qt::red));
    QCOMPARE(appearanceBackground(w, "lblDate"), QColor(Qt::green));
    QCOMPARE(appearanceTextColour(w, "lblDate"), QColor(Qt::blue));

    // A scheme applied elsewhere takes effect when the window is activated again.
    store("BandColor", 0x00FFFF);
    // sendEvent handles the event before it returns, so the new colour can be checked at once.
    // 0x00FFFF is red plus green, hence yellow.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    QCOMPARE(appearanceBackground(w, "lblDate"), QColor(Qt::yellow));
}

// The column cached is the file on disk before the call and stored is the picture in the database;
// shown is what the label must display and copy is what must be on disk afterwards. In stored,
// "none" means no row at all, while "null" means a row without a picture.
void TestMainAppearance::backgroundPicture_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("copy");
    QTest::newRow("copy written") << "PELGA"
                                  << "none"
                                  << "blue"
                                  << "blue"
                                  << "blue";
    // Disk and database hold different colours, so the colour shown tells where the picture came
    // from.
    QTest::newRow("copy used without the database") << "PELGA"
                                                    << "red"
                                                    << "blue"
                                                    << "red"
                                                    << "red";
    QTest::newRow("no site code") << ""
                                  << "none"
                                  << "blue"
                                  << "blue"
                                  << "blue";
    QTest::newRow("broken copy replaced") << "PELGA"
                                          << "broken"
                                          << "blue"
                                          << "blue"
                                          << "blue";
    QTest::newRow("no stored picture") << "PELGA"
                                       << "none"
                                       << "none"
                                       << "none"
                                       << "none";
    QTest::newRow("null picture") << "PELGA"
                                  << "none"
                                  << "null"
                                  << "none"
                                  << "none";
    // With a slash in it, the site code would point the file name at another folder. The picture
    // still has to be shown, but no copy may be written.
    QTest::newRow("site code that is not a name") << "../evil"
                                                  << "none"
                                                  << "blue"
                                                  << "blue"
                                                  << "none";
}

void TestMainAppearance::backgroundPicture()
{
    QFETCH(QString, site);
    QFETCH(QString, cached);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, copy);
    const SqlConnection &c = m_db->connection();
    if (stored == QLatin1String("blue"))
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadBG (userid, BGImage) VALUES ('ADMIN01', ?)"),
            { jpeg(Qt::blue) });
    else if (stored == QLatin1String("null"))
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadBG (userid, BGImage) VALUES ('ADMIN01', NULL)"));
    const QDir folder(Settings::programFolder());
    // The site code becomes part of the file name, so PELGA gives MainMenuPELGA.jpg and an empty
    // code gives MainMenu.jpg.
    const QString path = folder.filePath(QStringLiteral("MainMenu%1.jpg").arg(site));
    if (cached != QLatin1String("none")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cached == QLatin1String("red") ? jpeg(Qt::red) : QByteArray("not a picture"));
    }
    // A copy on disk is used without asking the database.
    if (cached == QLatin1String("red"))
        m_db->connection().Close();
    // The site code and any file on disk have to be in place before GetPhoto looks for the copy.
    G().gSiteCode = site;

    frmMain w;
    w.GetPhoto();
    QCOMPARE(colourName(w.findChild<QLabel *>(QStringLiteral("imgPhoto"))->pixmap().toImage()), shown);
    if (site.contains(QLatin1Char('/'))) {
        QVERIFY(folder.entryList({ QStringLiteral("MainMenu*") }).isEmpty());
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("../evil.jpg"))));
    } else {
        QCOMPARE(fileColour(path), copy);
    }
    // A broken copy, a null picture or a closed connection must not bring up a message for the
    // user.
    QVERIFY(m_db->messages().isEmpty());
}

void TestMainAppearance::startUpLoadsPictureAndScheme()
{
    const SqlConnection c = m_db->open();
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET BGImage = '1' WHERE RevenueID = 'XR'"));
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadBG (userid, BGImage) VALUES ('ADMIN01', ?)"),
        { jpeg(Qt::blue) });
    m_db->recordMessages();
    QStringList opened;
    // Has to be set before Form_Load, which brings up the log-in. The callback notes the name of
    // each dialog it is handed and turns it away.
    m_db->answerLogIn(QStringLiteral("ADMIN01"), [&opened](QDialog *dialog) {
        opened.append(dialog->objectName());
        return int(QDialog::Rejected);
    });

    frmMain w;
    w.Form_Load();
    QVERIFY2(!w.ended(), qPrintable(m_db->messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(colourName(w.findChild<QLabel *>(QStringLiteral("imgPhoto"))->pixmap().toImage()),
        QStringLiteral("blue"));
    // The name carries no site code, the same form as in the "no site code" row above.
    const QString copy = QDir(Settings::programFolder()).filePath(QStringLiteral("MainMenu.jpg"));
    QCOMPARE(fileColour(copy), QStringLiteral("blue"));
    // The fallback grey shows that start-up applied the colour scheme without the test calling
    // ApplyColorScheme.
    QCOMPARE(appearanceBackground(w, "lblUser"), QColor(128, 128, 128));

    QAction *colourScheme = w.findChild<QAction *>(QStringLiteral("mnuColorScheme"));
    QVERIFY(colourScheme->isEnabled());
    QCOMPARE(colourScheme->text(), QStringLiteral("Color Scheme"));
    colourScheme->trigger();
    // Exactly one name is expected, so this also fails if start-up had passed another dialog to
    // the callback.
    QCOMPARE(opened, QStringList { QStringLiteral("frmColorScheme") });
}

QTEST_MAIN(TestMainAppearance)
#include "tst_mainappearance.moc"
