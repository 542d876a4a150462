/*
 * Drives the colour selection window and checks what it shows, what it stores and when it asks for
 * an administrator. Before each test init makes a new TestDb and logs in; tests that load the
 * window set the scheme switch in G() first, then Form_Load fills the samples. Dialogs are
 * answered by the function given to Ui::setModalResponder, which must be in place before a click
 * opens one. Results are read from widget palettes, stored settings and recorded messages.
 */
#include "TestDb.h"

#include "ColorScheme.h"
#include "Globals.h"
#include "Settings.h"
#include "Vb.h"
#include "frmColorScheme.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Reads the colour from the palette, so the window need not be shown or painted. The name must
// belong to a child of w, because the pointer is used at once.
QColor background(QWidget &w, const char *name)
{
    return w.findChild<QWidget *>(QLatin1String(name))->palette().color(QPalette::Window);
}

QColor textColour(QWidget &w, const char *name)
{
    return w.findChild<QWidget *>(QLatin1String(name))->palette().color(QPalette::WindowText);
}

QString stored(const char *key)
{
    return Settings::GetSetting(QStringLiteral("KorvanColor"), QStringLiteral("FormColor"),
        QLatin1String(key), QStringLiteral("<none>"));
}

void store(const char *key, const QString &value)
{
    Settings::SaveSetting(
        QStringLiteral("KorvanColor"), QStringLiteral("FormColor"), QLatin1String(key), value);
}

} // namespace

class TestColorSchemeWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void layout();
    void samplesStartFromTheStoredSchemeOnlyWhenItIsOn();
    void choosingColours();
    void applySavesAndCloses();
    void applyAsksForAnAdministrator_data();
    void applyAsksForAnAdministrator();
    void closeSavesNothing();

private:
    std::unique_ptr<TestDb> m_db;
    // The colour each colour dialog opened with, in order of opening; filled by the responder in
    // choosingColours and emptied by init.
    QList<QColor> m_dialogStarts;
};

void TestColorSchemeWindow::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    m_db->recordMessages();
    m_dialogStarts.clear();
}

void TestColorSchemeWindow::layout()
{
    frmColorScheme w;
    QCOMPARE(w.windowTitle(), QStringLiteral("RADIOLOGY: Color Selection"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral(" Color Scheme"));
    QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("cmdApply"))->text(), QStringLiteral("&Apply "));
    QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->text(), QStringLiteral("&Close"));
    QVERIFY(w.findChild<QColorDialog *>(QStringLiteral("CommonDialog1")));
    QStringList captions;
    for (QLabel *l : w.findChildren<QLabel *>())
        captions.append(l->text());
    for (const char *caption : { "BackColor : ", "BandColor :", "ForeColor : " })
        QVERIFY2(captions.contains(QLatin1String(caption)), caption);
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblBackColor"))->size(), QSize(165, 39));
}

void TestColorSchemeWindow::samplesStartFromTheStoredSchemeOnlyWhenItIsOn()
{
    // Colours are stored as decimal numbers with red in the lowest byte: 255 is 0x0000FF, pure
    // red, and 65280 is 0x00FF00, pure green.
    store("BackColor", QStringLiteral("255"));
    store("BandColor", QStringLiteral("65280"));
    // Text that is no number has to come out as black, which is also the built colour, so lblOther
    // is black in both halves.
    store("OtherColor", QStringLiteral("not a colour"));

    G().gColorScheme = false;
    frmColorScheme off;
    off.Form_Load();
    QCOMPARE(background(off, "lblBackColor"), Vb::ToColor(ColorScheme::DefaultBack));
    QCOMPARE(background(off, "lblBandColor"), QColor(128, 128, 128));
    QCOMPARE(background(off, "lblOther"), QColor(Qt::black));

    G().gColorScheme = true;
    frmColorScheme on;
    on.Form_Load();
    QCOMPARE(background(on, "lblBackColor"), QColor(Qt::red));
    QCOMPARE(background(on, "lblBandColor"), QColor(Qt::green));
    QCOMPARE(background(on, "lblOther"), QColor(Qt::black));
    // The window paints nothing else from the scheme.
    QCOMPARE(background(on, "Label1"), QColor(128, 128, 128));
    QCOMPARE(textColour(on, "Label1"), QColor(Qt::white));
}

void TestColorSchemeWindow::choosingColours()
{
    G().gColorScheme = false;
    frmColorScheme w;
    w.Form_Load();
    QColor next;
    // Installed once for all four clicks: next is captured by reference, so setting it before a
    // click decides that click's answer. An invalid QColor stands for Cancel. The starting colour
    // is noted before setCurrentColor replaces it.
    Ui::setModalResponder([this, &next](QDialog *dialog) {
        auto *colours = qobject_cast<QColorDialog *>(dialog);
        if (!colours)
            return int(QDialog::Rejected);
        m_dialogStarts.append(colours->currentColor());
        if (!next.isValid())
            return int(QDialog::Rejected);
        colours->setCurrentColor(next);
        return int(QDialog::Accepted);
    });

    next = QColor(Qt::blue);
    // A real mouse event checks that the label is wired to its handler; the later choices call the
    // handlers directly.
    QTest::mouseClick(w.findChild<QLabel *>(QStringLiteral("lblBackColor")), Qt::LeftButton);
    QCOMPARE(background(w, "lblBackColor"), QColor(Qt::blue));
    QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::blue));

    next = QColor(Qt::darkGreen);
    w.lblBandColor_Click();
    QCOMPARE(background(w, "lblBandColor"), QColor(Qt::darkGreen));
    QCOMPARE(background(w, "Label1"), QColor(Qt::darkGreen));

    next = QColor(Qt::yellow);
    w.lblOther_Click();
    QCOMPARE(background(w, "lblOther"), QColor(Qt::yellow));
    QCOMPARE(textColour(w, "Label1"), QColor(Qt::yellow));

    // Cancel changes nothing.
    next = QColor();
    w.lblBackColor_Click();
    QCOMPARE(background(w, "lblBackColor"), QColor(Qt::blue));
    QCOMPARE(w.scheme().back, Vb::FromColor(Qt::blue));
    QCOMPARE(w.scheme().band, Vb::FromColor(Qt::darkGreen));
    QCOMPARE(w.scheme().other, Vb::FromColor(Qt::yellow));

    // The dialog starts at black, then at the colour chosen last.
    QCOMPARE(m_dialogStarts,
        QList<QColor>({ QColor(Qt::black), QColor(Qt::blue), QColor(Qt::darkGreen), QColor(Qt::yellow) }));
    QCOMPARE(stored("BackColor"), QStringLiteral("<none>"));
}

void TestColorSchemeWindow::applySavesAndCloses()
{
    // With the scheme off the built colours are saved.
    G().gColorScheme = false;
    // The red stored here must be overwritten: with the scheme off the window holds the built
    // colour, and Apply saves that.
    store("BackColor", QStringLiteral("255"));
    int result = -1;
    Ui::setModalResponder([&result](QDialog *dialog) {
        auto *w = qobject_cast<frmColorScheme *>(dialog);
        if (!w)
            return int(QDialog::Rejected);
        w->cmdApply_Click();
        result = w->result();
        return result;
    });
    frmColorScheme::open(nullptr);
    QCOMPARE(result, int(QDialog::Accepted));
    // -2147483633 is 0x8000000F as a signed 32-bit number, the Windows system colour for button
    // faces; 8421504 is 128 * 65536 + 128 * 256 + 128, the mid grey.
    QCOMPARE(stored("BackColor"), QStringLiteral("-2147483633"));
    QCOMPARE(stored("BandColor"), QStringLiteral("8421504"));
    QCOMPARE(stored("OtherColor"), QStringLiteral("0"));
    QVERIFY(m_db->messages().isEmpty());
}

void TestColorSchemeWindow::applyAsksForAnAdministrator_data()
{
    QTest::addColumn<bool>("authorised");
    QTest::newRow("refused") << false;
    QTest::newRow("authorised") << true;
}

void TestColorSchemeWindow::applyAsksForAnAdministrator()
{
    QFETCH(bool, authorised);
    G().gColorScheme = true;
    G().gLoginIDRequired = true;
    int adminDialogs = 0;
    // One responder serves both dialogs: the colour dialog is told by its type, and whatever else
    // opens counts as the administrator's and gets the code and password.
    Ui::setModalResponder([&](QDialog *dialog) {
        if (qobject_cast<QColorDialog *>(dialog)) {
            static_cast<QColorDialog *>(dialog)->setCurrentColor(Qt::red);
            return int(QDialog::Accepted);
        }
        ++adminDialogs;
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("ADMIN01"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))
            ->setText(authorised ? TestDb::password() : QStringLiteral("wrong"));
        return int(QDialog::Accepted);
    });
    frmColorScheme w;
    w.Form_Load();
    // Shown so that isVisible can tell the outcomes apart; a window never shown would look closed
    // in the refused case too.
    w.show();
    w.lblBackColor_Click();
    w.cmdApply_Click();
    QCOMPARE(adminDialogs, 1);
    if (!authorised) {
        QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Access denied!") });
        QCOMPARE(stored("BackColor"), QStringLiteral("<none>"));
        QVERIFY(w.isVisible());
        return;
    }
    QVERIFY(m_db->messages().isEmpty());
    QCOMPARE(stored("BackColor"), QStringLiteral("255"));
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestColorSchemeWindow::closeSavesNothing()
{
    G().gColorScheme = true;
    Ui::setModalResponder([](QDialog *dialog) {
        static_cast<QColorDialog *>(dialog)->setCurrentColor(Qt::red);
        return int(QDialog::Accepted);
    });
    frmColorScheme w;
    w.Form_Load();
    // A colour is changed first, so that Close has an unsaved choice to drop.
    w.lblBackColor_Click();
    w.cmdClose_Click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(stored("BackColor"), QStringLiteral("<none>"));
}

QTEST_MAIN(TestColorSchemeWindow)
#include "tst_colorscheme.moc"
