// The desktop search's queries over random bytes: no exception escapes, an
// answer's Id is printable ASCII without blanks and brings the same answer
// back, and its titles are valid UTF-8 without control bytes.
#include "FuzzCheck.h"
#include "numbers/NumberForms.h"
#include "query/Query.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace zorvik;
using namespace zorvik::query;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static TQueryAnswers answers;
    DecimalMark = (data[0] & 1) ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first byte's other bits: read the text as an Id instead.
    if (data[0] & 2) {
        if (const std::optional<TQueryAnswer> answer = answers.FromId(text)) {
            const std::optional<TQueryAnswer> again = answers.FromId(answer->Id);
            FUZZ_CHECK(again && again->Title == answer->Title);
        }
        return 0;
    }
    const std::optional<TQueryAnswer> answer = answers.Answer(text);
    if (!answer) return 0;
    FUZZ_CHECK(!answer->Id.empty() && std::all_of(answer->Id.begin(), answer->Id.end(),
                                                  [](char c) { return c > ' ' && c < 0x7F; }));
    for (const std::string* title : {&answer->Title, &answer->ExponentTitle})
        FUZZ_CHECK(ValidUtf8(*title, false) &&
                   std::none_of(title->begin(), title->end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    const std::optional<TQueryAnswer> back = answers.FromId(answer->Id);
    FUZZ_CHECK(back && back->Title == answer->Title &&
               back->ExponentTitle == answer->ExponentTitle);
    return 0;
}
