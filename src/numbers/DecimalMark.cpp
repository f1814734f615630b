// The user's decimal mark, read from the numeric locale without changing
// the process's own locale.
#include "numbers/NumberForms.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace zorvik {
inline namespace ZORVIK_EXTENDED_ABI {

char DecimalMark = '.';

char DecimalMarkOfLocale(const std::string& localeName) {
    // A locale object of our own, so the process's locale (which Qt and the C
    // library's own number functions use) is never changed.
    locale_t loc = newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const char mark = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(loc);
    return mark;
}

void LoadNumberSettings() {
    // The empty name makes newlocale consult LC_ALL, LC_NUMERIC and LANG.
    DecimalMark = DecimalMarkOfLocale("");
}

} // namespace ZORVIK_EXTENDED_ABI
} // namespace zorvik
