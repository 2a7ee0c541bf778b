#include <sstream>

#include "FuzzSupport.h"
#include "Lunarcal.h"

// lunarcal's arguments, in process: a page (status 0) or one "lunarcal:" line
// on the error stream and nothing on the output (status 2).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool pinned = [] {
        SetCurrentDateOverride(MakeDate(2017, 7, 23));
        return true;
    }();
    (void)pinned;
    FuzzInput in(data, size);
    const std::uint8_t flags = in.Number<std::uint8_t>();
    std::vector<std::string> args;
    std::string current;
    for (char c : in.Rest()) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
        if (args.size() > 8) break;
    }
    if (!current.empty()) args.push_back(current);

    std::string error;
    if (!args.empty()) (void)ParseDateArgument(args.front(), error);

    std::ostringstream out, err;
    const int status = RunLunarcal(args, out, err, flags & 1, flags & 2);
    if (status == 0) {
        if (!err.str().empty()) Fail("error text with status 0");
    } else if (status == 2) {
        const std::string e = err.str();
        if (!out.str().empty()) Fail("output with status 2");
        if (e.rfind("lunarcal: ", 0) != 0 || e.find('\n') != e.size() - 1) Fail("error line", e);
    } else {
        Fail("status", std::to_string(status));
    }
    return 0;
}
