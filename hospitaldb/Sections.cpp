/*
 * Holds the names that differ from one radiology section to the next: its codes, its tables, and
 * the columns that carry the charge slip and the request status. The data is one constant list,
 * built at the first call of sections() and handed out by reference from then on. A caller picks a
 * row and takes the names from it, so a difference between sections is a difference in data, not
 * in code.
 */
#include "Sections.h"

const QList<Section> &sections()
{
    // Each row fills Section by position, in the order the fields are declared. All eleven are
    // QString, so two values swapped still compile, and one left out at the end becomes an empty
    // name. Don't assume the columns are alike: five sections use CSlip and swfin, but MM has
    // RefNum and swmrk, and NU has ChargeSlip and RequestStatus.
    static const QList<Section> list {
        { QStringLiteral("XR"), QStringLiteral("XRAY"), QStringLiteral("X-RAY"), QStringLiteral("X"),
            QStringLiteral("tbXRRequest"), QStringLiteral("tbXRResult"), QStringLiteral("tbXrResultHistory"),
            QStringLiteral("tbXROpd"), QStringLiteral("CSlip"), QStringLiteral("tbXRInterpretation"),
            QStringLiteral("swfin") },
        { QStringLiteral("CT"), QStringLiteral("CTSCAN"), QStringLiteral("CT-SCAN"), QStringLiteral("S"),
            QStringLiteral("tbCTRequest"), QStringLiteral("tbCTResult"), QStringLiteral("tbCTResultHistory"),
            QStringLiteral("tbCTOpd"), QStringLiteral("CSlip"), QStringLiteral("tbCTInterpretation"),
            QStringLiteral("swfin") },
        { QStringLiteral("US"), QStringLiteral("ULTRA"), QStringLiteral("ULTRASOUND"), QStringLiteral("U"),
            QStringLiteral("tbULRequest"), QStringLiteral("tbULResult"),
            QStringLiteral("tbUltraResultHistory"), QStringLiteral("tbULOpd"), QStringLiteral("CSlip"),
            QStringLiteral("tbULInterpretation"), QStringLiteral("swfin") },
        { QStringLiteral("MR"), QStringLiteral("MRI"), QStringLiteral("MRI"), QStringLiteral("N"),
            QStringLiteral("tbMRIRequest"), QStringLiteral("tbMRIResult"),
            QStringLiteral("tbMRIResultHistory"), QStringLiteral("tbmriopd"), QStringLiteral("CSlip"),
            QStringLiteral("tbMRIInterpretation"), QStringLiteral("swfin") },
        { QStringLiteral("MM"), QStringLiteral("MAMMO"), QStringLiteral("MAMMOGRAPHY"), QStringLiteral("M"),
            QStringLiteral("tbMammoMaster"), QStringLiteral("tbMAMMOResult"),
            QStringLiteral("tbMAMMOResultHistory"), QStringLiteral("tbMammoSlip"), QStringLiteral("RefNum"),
            QStringLiteral("tbMMInterpretation"), QStringLiteral("swmrk") },
        { QStringLiteral("OB"), QStringLiteral("OBULTRA"), QStringLiteral("OB ULTRASOUND"),
            QStringLiteral("W"), QStringLiteral("tbOBULRequest"), QStringLiteral("tbOBULResult"),
            QStringLiteral("tbOBResultHistory"), QStringLiteral("tbOBULOPD"), QStringLiteral("CSlip"),
            QStringLiteral("tbOBInterpretation"), QStringLiteral("swfin") },
        { QStringLiteral("NU"), QStringLiteral("NUCLEAR"), QStringLiteral("NUCLEAR MEDICINE"),
            QStringLiteral("K"), QStringLiteral("tbNucMaster"), QStringLiteral("tbNucLogBook"),
            QStringLiteral("tbNucResultHistory"), QStringLiteral("tbNucSlip"), QStringLiteral("ChargeSlip"),
            QStringLiteral("tbNUInterpretation"), QStringLiteral("RequestStatus") },
    };
    // The list is static, so the reference outlives the call.
    return list;
}
