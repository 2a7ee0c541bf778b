// --caldav-sync, --caldav-login, --caldav-logout, --caldav-remove: done by
// lunarcal-caldav (caldav/), a program of its own with Qt's network module,
// which lunarcal never loads itself. lunarcal has read and checked the
// options; the helper is started in its place (execv, no shell) with them
// written out again, and keeps its terminal for the password it may ask.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "IcsPlugin.h"
#include "LunarcalModes.h"

namespace {

constexpr char HelperFile[] = "lunarcal-caldav";

std::string ModeName(LunarcalMode mode)
{
    switch (mode) {
    case LunarcalMode::CaldavLogin: return "--caldav-login";
    case LunarcalMode::CaldavLogout: return "--caldav-logout";
    case LunarcalMode::CaldavRemove: return "--caldav-remove";
    default: return "--caldav-sync";
    }
}

}  // namespace

std::vector<std::string> CaldavHelperArguments(const LunarcalOptions& o)
{
    std::vector<std::string> args{HelperFile, ModeName(o.Mode)};
    if (o.CaldavUrl) args.push_back(*o.CaldavUrl);
    if (o.CaldavYears)
        args.push_back(std::to_string(o.CaldavYears->first) + ".." + std::to_string(o.CaldavYears->second));
    const auto pair = [&](const char* name, const std::optional<std::string>& value) {
        if (value) args.insert(args.end(), {name, *value});
    };
    pair("--user", o.CaldavUser);
    pair("--calendar", o.CaldavCalendar);
    pair("--password-command", o.PasswordCommand);
    if (o.OnlyCategories) {
        std::string joined;
        for (const std::string& c : *o.OnlyCategories) joined += (joined.empty() ? "" : ",") + c;
        args.insert(args.end(), {"--only", joined});
    }
    if (o.RemindDays) args.insert(args.end(), {"--remind", std::to_string(*o.RemindDays)});
    return args;
}

int CaldavMode(const LunarcalOptions& o, const LunarcalRun& run)
{
    const std::string mode = ModeName(o.Mode);
    if (!run.Env.StartsHelpers) {
        run.Err << "lunarcal: " << mode << " is done by " << HelperFile << ", which this run does not start\n";
        return 1;
    }
    const std::string folder = ProgramFolder();
    std::string tried;
    if (!folder.empty()) {
        const std::vector<std::string> args = CaldavHelperArguments(o);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Installed: PREFIX/libexec/lunar-calendar beside PREFIX/bin; built: beside the program.
        const std::string installed = folder.substr(0, folder.rfind('/')) + "/" + IcsPluginFolder;
        for (const std::string& place : {installed, folder + "/" + IcsPluginFolder}) {
            const std::string path = place + "/" + HelperFile;
            if (access(path.c_str(), X_OK) != 0) continue;
            execv(path.c_str(), argv.data());
            run.Err << "lunarcal: " << mode << " cannot start " << path << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        tried = " in " + installed;
    }
    run.Err << "lunarcal: " << mode << " needs " << HelperFile << ", which is not" << tried
            << " (the package installs it; in a build folder, make builds it)\n";
    return 1;
}
