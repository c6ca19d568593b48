#include "FaultText.h"

#include <array>

namespace {

// Index 0 is code 1.
const std::array<const char*, LastFaultCode> FaultTexts = {
    "Stator #1 or RTD #1 Alarm (ALAr St 1 or ALAr rt 1)",
    "Stator #2 or RTD #2 Alarm (ALAr St 2 or ALAr rt 2)",
    "Stator #3 or RTD #3 Alarm (ALAr St 3 or ALAr rt 3)",
    "Stator #4 or RTD #4 Alarm (ALAr St 4 or ALAr rt 4)",
    "Stator #5 or RTD #5 Alarm (ALAr St 5 or ALAr rt 5)",
    "Stator #6 or RTD #6 Alarm (ALAr St 6 or ALAr rt 6)",
    "Front Bearing or RTD #7 Alarm (ALAr Fb or ALAr rt 7)",
    "Rear Bearing or RTD #8 Alarm (ALAr rb or ALAr rt 8)",
    "Bearing Box or RTD #9 Alarm (ALAr brbo or ALAr rt 9)",
    "Ambient or RTD #10 Alarm (ALAr Abnt or ALAr rt10)",
    "User Defined #1 or RTD #11 Alarm (ALAr USr1 or ALAr rt11)",
    "User Defined #2 or RTD #12 Alarm (ALAr USr2 or ALAr rt12)",
    "Stator #1 or RTD #1 Failure Alarm (FAiL St 1 or FAiL rt 1)",
    "Stator #2 or RTD #2 Failure Alarm (FAiL St 2 or FAiL rt 2)",
    "Stator #3 or RTD #3 Failure Alarm (FAiL St 3 or FAiL rt 3)",
    "Stator #4 or RTD #4 Failure Alarm (FAiL St 4 or FAiL rt 4)",
    "Stator #5 or RTD #5 Failure Alarm (FAiL St 5 or FAiL rt 5)",
    "Stator #6 or RTD #6 Failure Alarm (FAiL St 6 or FAiL rt 6)",
    "Front Bearing or RTD #7 Failure Alarm (FAiL Fb or FAiL rt 7)",
    "Rear Bearing or RTD #8 Failure Alarm (FAiL rb or FAiL rt 8)",
    "Bearing Box or RTD #9 Failure Alarm (FAiL brbo or FAiL rt 9)",
    "Ambient or RTD #10 Failure Alarm (FAiL Abnt or FAiL rt10)",
    "User Defined #1 or RTD #11 Failure Alarm (FAiL USr1 or FAiL rt11)",
    "User Defined #2 or RTD #12 Failure Alarm (FAiL USr2 or FAiL rt12)",
    "Unit Over Temperature Alarm (ALAr Unit)",
    "Analog Input #1 Alarm (ALAr AnA1)",
    "Analog Input #2 Alarm (ALAr AnA2)",
    "Differential Channel A Alarm (ALAr diFA)",
    "Differential Channel B Alarm (ALAr diFb)",
    "Differential Channel C Alarm (ALAr diFC)",
    "Stator #1 or RTD #1 Trip (triP St 1 or triP rt 1)",
    "Stator #2 or RTD #2 Trip (triP St 2 or triP rt 2)",
    "Stator #3 or RTD #3 Trip (triP St 3 or triP rt 3)",
    "Stator #4 or RTD #4 Trip (triP St 4 or triP rt 4)",
    "Stator #5 or RTD #5 Trip (triP St 5 or triP rt 5)",
    "Stator #6 or RTD #6 Trip (triP St 6 or triP rt 6)",
    "Front Bearing or RTD #7 Trip (triP Fb or triP rt 7)",
    "Rear Bearing or RTD #8 Trip (triP rb or triP rt 8)",
    "Bearing Box or RTD #9 Trip (triP brbo or triP rt 9)",
    "Ambient or RTD #10 Trip (triP Abnt or triP rt10)",
    "User Defined #1 or RTD #11 Trip (triP USr1 or triP rt11)",
    "User Defined #2 or RTD #12 Trip (triP USr2 or triP rt12)",
    "Digital Input #1 Trip (triP InP1)",
    "Digital Input #2 Trip (triP InP2)",
    "Digital Input #3 Trip (triP InP3)",
    "Analog Input #1 Trip (triP AnA1)",
    "Analog Input #2 Trip (triP AnA2)",
    "Differential Channel A Trip (triP diFA)",
    "Differential Channel B Trip (triP diFb)",
    "Differential Channel C Trip (triP diFC)",
};

} // namespace

QString GetFaultText(int code) {
    // The range check comes before indexing because std::array's operator[] does not check its
    // index: a code outside 1..50 would read past either end of the array.
    if (code < FirstFaultCode || code > LastFaultCode)
        return QStringLiteral("<none>");
    // The texts are plain ASCII literals, so the Latin-1 conversion keeps them unchanged.
    return QString::fromLatin1(FaultTexts[static_cast<std::size_t>(code - FirstFaultCode)]);
}
