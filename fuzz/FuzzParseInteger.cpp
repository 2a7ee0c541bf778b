#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::u16string text = in.Text16(64);
    try {
        const std::int32_t value = ParseInteger(text);
        if (ParseInteger(IntegerText(value)) != value) Fail("integer text does not read back");
    } catch (const EConvertError& e) {
        if (e.Message() != u"'" + text + u"' is not a valid integer value") Fail("message", ToUtf8(e.Message()));
    }
    return 0;
}
