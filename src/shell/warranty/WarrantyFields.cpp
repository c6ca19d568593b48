/*
 * Holds the one static table both the warranty form and its document are built from: each panel
 * has an object name, optional heading and subheading, its fields in display order and its fixed
 * texts. Small helpers build entries of each field kind from Latin-1 literals, while texts are
 * read as UTF-8. The form places fields two to a row in table order, so the order here decides the
 * layout.
 */
#include "WarrantyFields.h"

#include "WarrantyKeys.h"

namespace {

using K = TWarrantyFieldKind;

// The key class goes into the tag; a required field adds WarrantyRequiredTag to it, which the form
// reads back both for the validator and for the required check.
TWarrantyField edit(const char* name, const char* label, int length, int keyClass) {
    return {QString::fromLatin1(name), QString::fromLatin1(label), K::Edit, length, keyClass, {}};
}

// Memos always take printable characters; their length is enforced by the form after each change,
// not by a validator.
TWarrantyField memo(const char* name, const char* label, int length) {
    return {
        QString::fromLatin1(name), QString::fromLatin1(label), K::Memo, length, wkcPrintable, {}};
}

// A check box has no length and a zero tag, so it is never required; its caption becomes the box's
// own text.
TWarrantyField check(const char* name, const char* caption) {
    return {QString::fromLatin1(name), QString::fromLatin1(caption), K::Check, 0, 0, {}};
}

// Choices keep their order, which gives the button numbers; the form selects the first.
TWarrantyField radio(const char* name, const char* label, QStringList choices) {
    return {QString::fromLatin1(name), QString::fromLatin1(label), K::Radio, 0, 0,
            std::move(choices)};
}

// Only texts are read as UTF-8, so they may hold characters beyond Latin-1.
TWarrantyText text(const char* name, const char* body) {
    return {QString::fromLatin1(name), QString::fromUtf8(body)};
}

} // namespace

const std::vector<TWarrantyPanel>& WarrantyPanels() {
    // Built on first call and kept for the program's life, so references and FindWarrantyField's
    // pointers stay valid. pnlS1 is the only panel without a heading, so Sheet makes it the
    // identification block; its model and serial numbers are the only required fields. pnlS7 to
    // pnlS9 hold texts only and are left out of the sheet. Layout trace for pnlS3: S3F1 and S3F2
    // share row 0, S3F3 and S3F4 row 1, so the unlabelled S3F8 opens row 2.
    static const std::vector<TWarrantyPanel> panels = {
        {QStringLiteral("pnlS1"),
         {},
         {},
         {{QStringLiteral("S1F1"), QStringLiteral("Startup Date:"), K::Date, 0, 0, {}},
          edit("S1F2", "Model #:", 15, WarrantyRequiredTag + wkcPrintable),
          edit("S1F3", "Serial #:", 15, WarrantyRequiredTag + wkcPrintable)},
         {}},
        {QStringLiteral("pnlS2"),
         QStringLiteral("Owner (End user)"),
         {},
         {edit("S2F1", "Company Name:", 50, wkcPrintable), memo("S2F2", "Address:", 70),
          edit("S2F3", "State:", 15, wkcLetters), edit("S2F4", "Zip Code:", 15, wkcNumber),
          edit("S2F5", "Contact:", 15, wkcPrintable), edit("S2F6", "Phone:", 15, wkcPhone),
          edit("S2F7", "Fax:", 15, wkcPhone),
          edit("S2F8", "Purchased from (Distributor):", 50, wkcPrintable)},
         {}},
        {QStringLiteral("pnlS3"),
         QStringLiteral("Motor Information"),
         QStringLiteral("MOTOR NAMEPLATE DATA"),
         {radio("S3F1", "Type of Motor:",
                {QStringLiteral("Standard Induction"), QStringLiteral("Synchronous"),
                 QStringLiteral("Wound Rotor")}),
          edit("S3F2", "Serial #:", 15, wkcPrintable),
          edit("S3F3", "If synchronous motor:", 15, wkcPrintable),
          edit("S3F4", "If wound rotor motor:", 15, wkcPrintable),
          radio("S3F8", "", {QStringLiteral("Brush"), QStringLiteral("Brushless")}),
          edit("S3F5", "HP:", 5, wkcNumber),
          edit("S3F6", "SF:", 5, wkcNumber),
          edit("S3F7", "Mfgr:", 10, wkcPrintable),
          edit("S3F9", "Secondary Volts:", 5, wkcNumber),
          edit("S3F10", "VOLTAGE:", 5, wkcNumber),
          edit("S3F11", "LRA:", 10, wkcPrintable),
          edit("S3F12", "Field Amps:", 5, wkcNumber),
          edit("S3F13", "Secondary Amps:", 5, wkcNumber),
          edit("S3F14", "FLA:", 5, wkcNumber),
          edit("S3F15", "NEMA Design:", 10, wkcPrintable),
          edit("S3F16", "Field Discharge Resistor (ohms):", 5, wkcNumber),
          edit("S3F17", "Secondary Resistance (ohms):", 5, wkcNumber),
          edit("S3F18", "RPM:", 5, wkcNumber),
          edit("S3F19", "Frame:", 10, wkcPrintable),
          edit("S3F21", "FREQ:", 5, wkcNumber),
          edit("S3F22", "KVA Code:", 10, wkcPrintable),
          memo("S3F20", "Other Info:", 70)},
         {}},
        {QStringLiteral("pnlS4"),
         QStringLiteral("Application Information"),
         {},
         {edit("S4F1", "Type of driven load:", 50, wkcPrintable),
          edit("S4F2", "Mfgr. of driven equipment:", 15, wkcPrintable),
          edit("S4F3", "Model #:", 15, wkcPrintable), edit("S4F4", "Serial #:", 15, wkcPrintable)},
         {}},
        {QStringLiteral("pnlS5"),
         QStringLiteral("Power System"),
         {},
         {check("S5F1", "Utility Power"), edit("S5F2", "Transformer Rating (kVA):", 5, wkcNumber),
          check("S5F3", "Generator Power"), edit("S5F4", "Generator Rating (kW):", 5, wkcNumber),
          edit("S5F5", "Power cable run from source to starter (FT. approx):", 5, wkcNumber),
          edit("S5F6", "Power cable run from starter to motor (FT. approx):", 5, wkcNumber),
          check("S5F7", "Power Factor / Surge Capacitors moved to line side of solid state "
                        "starter or removed.")},
         {text("lblS5_1",
               "DANGER: Power factor correction and surge capacitors on the load side of a "
               "solid state starter can damage the starter and the motor.")}},
        {QStringLiteral("pnlS6"),
         QStringLiteral("Startup Procedures"),
         {},
         {check("S6F1", "Visual Unit Inspection"), check("S6F2", "Acceptable Location"),
          check("S6F3", "Proper Connections (Power & Control)"),
          check("S6F4", "Startup procedures followed"), check("S6F5", "Proper Adjustments Made"),
          check("S6F6", "Successful Start / Ramp / Run"),
          edit("S6F7", "Name of person completing this report:", 30, wkcPrintable)},
         {}},
        {QStringLiteral("pnlS7"),
         QStringLiteral("General Conditions"),
         {},
         {},
         {text("lblS7_1",
               "The extended warranty covers defects of material and workmanship of the "
               "KX-ZEN60 for the period stated in the registration confirmation, counted from "
               "the start-up date above."),
          text("lblS7_2",
               "It applies only to a KX-ZEN60%trade% installed, started and operated as its "
               "manual describes, and only when this form was submitted completely within 30 "
               "days of the start-up.")}},
        {QStringLiteral("pnlS8"),
         QStringLiteral("Active On-Site Time and Parts"),
         {},
         {},
         {text("lblS8_1", "Parts found defective are repaired or replaced at the maker's choice."),
          text("lblS8_2",
               "On-site time of a KX-ZEN60%TRADE% service engineer is covered when the fault "
               "lies in the relay itself; travel and waiting time are charged at the rates in "
               "force.")}},
        {QStringLiteral("pnlS9"),
         QStringLiteral("Start-up Service"),
         {},
         {},
         {text("lblS9_1",
               "A start-up carried out by a KX-ZEN60%Trade% certified engineer qualifies for "
               "the extended warranty without further inspection."),
          text("lblS9_2",
               "Other start-ups qualify when the checks above were made and the KX-ZEN60%trade% "
               "settings listed in the document were read from the device.")}},
    };
    return panels;
}

// Linear search through every panel; the first field with the name wins, and nullptr means no
// field has it.
const TWarrantyField* FindWarrantyField(const QString& name) {
    for (const TWarrantyPanel& panel : WarrantyPanels())
        for (const TWarrantyField& field : panel.fields)
            if (field.name == name)
                return &field;
    return nullptr;
}

// Matches without regard to case, so "%trade%", "%TRADE%" and "%Trade%" all become U+2122, the
// trademark sign; text without a marker comes back unchanged.
QString ReplaceTradeMark(const QString& text) {
    QString out = text;
    return out.replace(QStringLiteral("%trade%"), QStringLiteral("\u2122"), Qt::CaseInsensitive);
}
