// The numbering plan module: libphonenumber behind the two functions of
// numbering_plan_module.h. Nothing may leave it as an exception.

#include "sending/numbering_plan_module.h"

#include <phonenumbers/phonenumberutil.h>

#include <cstring>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;
using numberingplan::Kind;
using numberingplan::Reading;
using numberingplan::Verdict;

// Only the outcome of parsing is told here: Possible means the text was read as a number, and
// read() goes on to ask about its length.
Verdict parseVerdict(PhoneNumberUtil::ErrorType error)
{
    switch (error) {
    case PhoneNumberUtil::NO_PARSING_ERROR:
        return Verdict::Possible;
    case PhoneNumberUtil::INVALID_COUNTRY_CODE_ERROR:
        return Verdict::InvalidCountryCode;
    case PhoneNumberUtil::TOO_SHORT_AFTER_IDD:
    case PhoneNumberUtil::TOO_SHORT_NSN:
        return Verdict::TooShort;
    case PhoneNumberUtil::TOO_LONG_NSN:
        return Verdict::TooLong;
    case PhoneNumberUtil::NOT_A_NUMBER:
        break;
    }
    // NOT_A_NUMBER ends here, and so would an error code without a case above.
    return Verdict::NotANumber;
}

Verdict possibilityVerdict(PhoneNumberUtil::ValidationResult result)
{
    switch (result) {
    case PhoneNumberUtil::IS_POSSIBLE:
    // A number complete only within its own area passes; kindOf() still holds it against the
    // plan's ranges.
    case PhoneNumberUtil::IS_POSSIBLE_LOCAL_ONLY:
        return Verdict::Possible;
    case PhoneNumberUtil::INVALID_COUNTRY_CODE:
        return Verdict::InvalidCountryCode;
    case PhoneNumberUtil::TOO_SHORT:
        return Verdict::TooShort;
    case PhoneNumberUtil::INVALID_LENGTH:
        return Verdict::InvalidLength;
    case PhoneNumberUtil::TOO_LONG:
        break;
    }
    return Verdict::TooLong;
}

// Validity is asked first because the library gives an invalid number the type UNKNOWN, which the
// switch would turn into Other, and doubtOf() raises no doubt for Other.
Kind kindOf(const PhoneNumberUtil& util, const PhoneNumber& number)
{
    if (!util.IsValidNumber(number))
        return Kind::NotValid;
    switch (util.GetNumberType(number)) {
    case PhoneNumberUtil::FIXED_LINE:
        return Kind::FixedLine;
    case PhoneNumberUtil::TOLL_FREE:
        return Kind::TollFree;
    case PhoneNumberUtil::PREMIUM_RATE:
        return Kind::PremiumRate;
    case PhoneNumberUtil::SHARED_COST:
        return Kind::SharedCost;
    case PhoneNumberUtil::VOIP:
        return Kind::Voip;
    default:
        return Kind::Other;
    }
}

// Parses, checks the length, then formats; each early return leaves e164 empty and kind at Other,
// as zelvikReadNumber() reset them.
void read(const char* text, const char* region, Reading* reading)
{
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    reading->verdict = parseVerdict(util.Parse(text, region, &number));
    if (reading->verdict != Verdict::Possible)
        return;
    reading->verdict = possibilityVerdict(util.IsPossibleNumberWithReason(number));
    if (reading->verdict != Verdict::Possible)
        return;
    std::string e164;
    util.Format(number, PhoneNumberUtil::E164, &e164);
    // The terminating NUL needs a byte too: 31 characters still fit the 32-byte array, 32 do not.
    if (e164.size() >= sizeof reading->e164) {
        reading->verdict = Verdict::TooLong;
        return;
    }
    std::memcpy(reading->e164, e164.c_str(), e164.size() + 1);
    reading->kind = kindOf(util, number);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int zelvikNumbersVersion()
{
    return numberingplan::kInterfaceVersion;
}

__attribute__((visibility("default"))) void zelvikReadNumber(const char* number, const char* region,
                                                             Reading* reading)
{
    *reading = Reading();
    // An exception may strike after the verdict was set to Possible but before e164 was filled, so
    // the reading goes back to its defaults: NotANumber, with no text.
    try {
        read(number, region, reading);
    } catch (...) {
        *reading = Reading();
    }
}

} // extern "C"
