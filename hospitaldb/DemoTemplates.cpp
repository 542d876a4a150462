/*
 * Fills the interpretation templates with sample report texts, and gives one ultrasound template a
 * table of measurements. The loader first inserts a row for each entry of the static array, then
 * builds a single wide row whose column names and values are put together in parallel. That row
 * belongs to its template through the pair of code and section, so the two must be changed
 * together. The inserts do not look for rows already there.
 */
#include "DemoTemplates.h"

#include "SqlConnection.h"

#include <QStringList>

namespace HospitalDb {
namespace {

// One report template as stored; the loader copies the fields unchanged, so they must already be
// in the form the table expects.
struct DemoTemplate
{
    const char *revenueId;
    // Numbered afresh in each section, so a code identifies a template only together with
    // revenueId: "2" is a pneumonia text in XR and a kidney text in US.
    const char *code;
    const char *description;
    const char *normal; // "1" normal, "0" complicated
    const char *gender; // "M", "F" or "N"
    // Line breaks are written as \r\n, and an empty line sets off the impression. The text is read
    // as Latin-1, so characters outside that set would be stored wrongly.
    const char *text; // apostrophes already stored as back-quotes
};

// Every section here has at least one normal and one complicated template. The code US 2 is also
// used by the measurements at the end of the loader, so renumbering that entry would detach them.
const DemoTemplate Templates[] = {
    { "XR", "1", "CHEST PA - NORMAL", "1", "N",
        "The lungs are clear. The heart is not enlarged.\r\nThe hilar and mediastinal structures are within "
        "normal limits.\r\nThe diaphragm and the costophrenic sulci are intact.\r\nThe visualized bones are "
        "unremarkable.\r\n\r\nIMPRESSION: Normal chest." },
    { "XR", "2", "CHEST PA - PNEUMONIA", "0", "N",
        "There are hazy densities in the right lower lung field.\r\nThe heart is not enlarged.\r\nThe "
        "diaphragm and the costophrenic sulci are intact.\r\n\r\nIMPRESSION: Pneumonia, right lower lobe." },
    { "XR", "3", "SKULL APL - NORMAL", "1", "N",
        "The calvarium is intact. The sella turcica is not enlarged.\r\nThe paranasal sinuses are "
        "clear.\r\n\r\n"
        "IMPRESSION: Normal skull." },
    { "XR", "4", "PELVIS AP - NORMAL (FEMALE)", "1", "F",
        "The pelvic bones are intact. The sacroiliac and hip joints are preserved.\r\n\r\nIMPRESSION: Normal "
        "pelvis." },
    { "CT", "1", "CT BRAIN PLAIN - NORMAL", "1", "N",
        "No intra-axial or extra-axial hemorrhage is seen.\r\nThe gray-white matter differentiation is "
        "preserved.\r\nThe ventricles and sulci are not dilated. The midline structures are not "
        "shifted.\r\n\r\n"
        "IMPRESSION: Normal plain cranial CT scan." },
    { "CT", "2", "CT BRAIN - INFARCT", "0", "N",
        "There is a hypodense area in the left parietal lobe without mass effect.\r\n\r\nIMPRESSION: "
        "Infarct, "
        "left parietal lobe." },
    { "US", "1", "WHOLE ABDOMEN - NORMAL", "1", "N",
        "The liver is normal in size with homogeneous echo pattern.\r\nThe gallbladder is well distended "
        "without stones.\r\nThe pancreas, spleen and both kidneys are unremarkable.\r\nThe urinary bladder "
        "is well distended with smooth walls.\r\n\r\nIMPRESSION: Normal whole abdominal ultrasound." },
    { "US", "2", "KIDNEYS - NEPHROLITHIASIS", "0", "N",
        "Both kidneys are normal in size. An echogenic focus with posterior shadowing is seen in the lower "
        "pole of the right kidney.\r\n\r\nIMPRESSION: Nephrolithiasis, right." },
    { "US", "3", "PROSTATE - NORMAL", "1", "M",
        "The prostate gland is normal in size with homogeneous echo pattern.\r\n\r\nIMPRESSION: Normal "
        "prostate gland." },
    { "MR", "1", "MRI BRAIN - NORMAL", "1", "N",
        "No abnormal signal intensity is seen in the brain parenchyma.\r\nThe ventricular system is not "
        "dilated. No abnormal enhancement.\r\n\r\nIMPRESSION: Normal MRI of the brain." },
    { "MR", "2", "MRI LUMBAR - DISC PROTRUSION", "0", "N",
        "There is a posterior disc protrusion at L4-L5 indenting the thecal sac.\r\n\r\nIMPRESSION: Disc "
        "protrusion, L4-L5." },
    { "MM", "1", "MAMMOGRAPHY - NORMAL", "1", "F",
        "Both breasts show scattered fibroglandular densities.\r\nNo mass, architectural distortion or "
        "suspicious calcification is seen.\r\n\r\nIMPRESSION: BI-RADS 1, negative." },
    { "MM", "2", "MAMMOGRAPHY - BENIGN MASS", "0", "F",
        "A well-circumscribed oval mass is seen in the upper outer quadrant of the left breast.\r\n\r\n"
        "IMPRESSION: BI-RADS 3, probably benign." },
    { "OB", "1", "PREGNANCY UTERINE - NORMAL", "1", "F",
        "There is a single live intrauterine fetus in cephalic presentation.\r\nThe placenta is anterior, "
        "grade I. The amniotic fluid is adequate.\r\n\r\nIMPRESSION: Single live intrauterine pregnancy." },
    { "OB", "2", "PELVIC - MYOMA UTERI", "0", "F",
        "The uterus is enlarged with a hypoechoic mass in the fundus.\r\n\r\nIMPRESSION: Myoma uteri." },
    { "NU", "1", "THYROID SCAN - NORMAL", "1", "N",
        "The thyroid gland is normal in size and shows homogeneous tracer uptake.\r\n\r\nIMPRESSION: Normal "
        "thyroid scan." },
    { "NU", "2", "BONE SCAN - METASTASIS", "0", "N",
        "There are multiple foci of increased tracer uptake in the spine and the ribs.\r\n\r\nIMPRESSION: "
        "Findings suggest osseous metastases." },
};

} // namespace

void loadTemplateDemo(const SqlConnection &c)
{
    for (const DemoTemplate &t : Templates) {
        // The section code is bound twice, as RevenueID and again as SectionID. Doctor, equipment
        // and exam code are stored as empty text, not NULL.
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadInterpretations (RevenueID, Code, Description, "
                                 "Interpretation, RadCode, Gender, Normal, Equipment, SectionID, ExamCode) "
                                 "VALUES (?, ?, ?, ?, '', ?, ?, '', ?, '')"),
            { QString::fromLatin1(t.revenueId), QString::fromLatin1(t.code),
                QString::fromLatin1(t.description), QString::fromLatin1(t.text),
                QString::fromLatin1(t.gender), QString::fromLatin1(t.normal),
                QString::fromLatin1(t.revenueId) });
    }
    // The kidney template's measurements.
    QVariantList table { QStringLiteral("2"), QStringLiteral("US"), QStringLiteral("LEFT KIDNEY"),
        QStringLiteral("RIGHT KIDNEY"), QStringLiteral("Patient (mm)"), QStringLiteral("Normal Value"),
        QStringLiteral("Patient (mm)"), QStringLiteral("Normal Value"), QStringLiteral("Length"),
        QStringLiteral("Width"), QStringLiteral("Thickness"), QStringLiteral("Cort. Thickness"), QString(),
        QString(), QString() };
    // The values run row by row, four to a row: left patient, left normal, right patient, right
    // normal. Length is 105, 90-120, 108, 90-120 and Width follows from Value4. The two thickness
    // rows are labelled but get no values.
    const QStringList cells { QStringLiteral("105"), QStringLiteral("90-120"), QStringLiteral("108"),
        QStringLiteral("90-120"), QStringLiteral("48"), QStringLiteral("40-60"), QStringLiteral("50"),
        QStringLiteral("40-60") };
    // Seven row labels by four columns make 28 cells. Only eight are given; value(k) returns an
    // empty string past the end of the list, where indexing with [] would be out of range.
    for (int k = 0; k < 28; ++k)
        table.append(cells.value(k));
    QStringList columns;
    // These 13 names match the values after code and section: two group titles, four column
    // headings and seven row labels, the last three empty. FieldName1 is thus LEFT KIDNEY and
    // FieldName7 is Length.
    for (int i = 1; i <= 13; ++i)
        columns.append(QStringLiteral("FieldName%1").arg(i));
    // The value columns count from 0, unlike the field names, which count from 1.
    for (int k = 0; k < 28; ++k)
        columns.append(QStringLiteral("Value%1").arg(k));
    // 43 placeholders cover code and section (2), field names (13) and values (28). The count of
    // names, placeholders and bound values must stay equal and in the same order, so a column
    // added above needs a value in the table list and a higher number here.
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbInterpretationTable (Code, RevenueID, %1) VALUES (%2)")
                  .arg(columns.join(QStringLiteral(", ")),
                      QStringList(43, QStringLiteral("?")).join(QStringLiteral(", "))),
        table);
}

} // namespace HospitalDb
