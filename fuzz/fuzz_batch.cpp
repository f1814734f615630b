// zorvik-convert's batch mode over random bytes, fed in pieces of random
// sizes as a pipe would give them: one result line per input line, nothing
// in a result or a message that a terminal would act on, every message one
// line of valid UTF-8.
#include "FuzzCheck.h"
#include "cli/Batch.h"
#include "numbers/NumberForms.h"
#include "query/CommandLineView.h"
#include "query/UnitNames.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

using namespace zorvik;
using namespace zorvik::cli;

namespace {

class TCapture : public TBatch::ISink {
public:
    void Take(std::string_view results, std::string_view messages) override {
        Results += results;
        Messages += messages;
    }
    std::string Results, Messages;
};

// No control byte but the newline that ends each line.
bool Printable(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Views share the window's conversion state, so one lives at a time,
    // made anew (with the catalogue) only when the form changes.
    static std::optional<TCommandLineView> view;
    static bool exponentForm = false;
    if (!view || exponentForm != ((data[0] & 1) != 0)) {
        exponentForm = (data[0] & 1) != 0;
        view.emplace(exponentForm);
    }
    static const TUnitNames names;
    const std::uint8_t form = data[0], pieceSize = data[1];
    DecimalMark = (form & 2) ? ',' : '.';
    const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);

    TCapture capture;
    TBatch batch(*view, names, "zorvik-convert", capture);
    const std::size_t step = std::size_t{pieceSize} + 1;
    for (std::size_t at = 0; at < input.size(); at += step)
        batch.Feed(std::string_view(input).substr(at, step));
    batch.Finish();

    const std::size_t lines =
        static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) +
        (input.empty() || input.back() == '\n' ? 0 : 1);
    FUZZ_CHECK(static_cast<std::size_t>(
                   std::count(capture.Results.begin(), capture.Results.end(), '\n')) == lines);
    FUZZ_CHECK(capture.Results.empty() || capture.Results.back() == '\n');
    FUZZ_CHECK(Printable(capture.Results) && ValidUtf8(capture.Results, false));
    FUZZ_CHECK(Printable(capture.Messages) && ValidUtf8(capture.Messages, false));
    // One message per failed line, each naming its line.
    FUZZ_CHECK(static_cast<long>(std::count(capture.Messages.begin(), capture.Messages.end(),
                                            '\n')) == batch.Failed());
    FUZZ_CHECK(capture.Messages.empty() || capture.Messages.rfind("zorvik-convert: line ", 0) == 0);
    return 0;
}
