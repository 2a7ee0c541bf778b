#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "IcsPlugin.h"

std::string ProgramFolder()
{
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

namespace {

LinkedIcsExport linkedExport = nullptr;

// The plug-in's entry, loaded once; nothing with the reason in `error`.
LunarcalIcsTextFunction LoadPlugin(std::string& error)
{
    static LunarcalIcsTextFunction entry = nullptr;
    if (entry != nullptr) return entry;
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        error = "--ics cannot find its plug-in " + std::string(IcsPluginFile) + ": the program's own path is unknown";
        return nullptr;
    }
    const std::string installed = folder.substr(0, folder.rfind('/')) + "/" + IcsPluginFolder;
    for (const std::string& place : {installed, folder + "/" + IcsPluginFolder}) {
        const std::string path = place + "/" + IcsPluginFile;
        if (access(path.c_str(), F_OK) != 0) continue;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            error = "--ics cannot load its plug-in: " + std::string(reason != nullptr ? reason : path);
            return nullptr;
        }
        entry = reinterpret_cast<LunarcalIcsTextFunction>(dlsym(handle, IcsPluginEntry));
        if (entry == nullptr) {
            error = "--ics cannot use its plug-in " + path + ": it has no " + IcsPluginEntry;
            dlclose(handle);
            return nullptr;
        }
        return entry;
    }
    error = "--ics needs the plug-in " + std::string(IcsPluginFile) + ", which is not in " + installed +
            " (the package installs it; in a build folder, make builds it)";
    return nullptr;
}

}  // namespace

void UseLinkedIcsExport(LinkedIcsExport linked) { linkedExport = linked; }

bool IcsCalendarTextFromPlugin(int fromYear, int toYear, PageVariant variant,
                               const std::vector<NamedAnniversary>& anniversaries, std::int64_t stampUnixSeconds,
                               std::optional<int> remindDays, std::string& text, std::string& error,
                               const IcsExtras& extras)
{
    if (linkedExport != nullptr) {
        text = linkedExport(fromYear, toYear, variant, anniversaries, stampUnixSeconds, remindDays, extras);
        return true;
    }
    const LunarcalIcsTextFunction entry = LoadPlugin(error);
    if (entry == nullptr) return false;
    std::vector<LunarcalIcsAnniversary> named;
    named.reserve(anniversaries.size());
    for (const NamedAnniversary& a : anniversaries)
        named.push_back({a.Name.data(), a.Name.size(), a.Day.Month, a.Day.Leap ? 1 : 0, a.Day.Day});
    std::vector<LunarcalIcsOfficialDay> official;
    official.reserve(extras.OfficialDays.size());
    for (const OfficialDayEvent& e : extras.OfficialDays)
        official.push_back({e.Date, e.DayOff ? 1 : 0, e.Summary.data(), e.Summary.size()});
    std::vector<const char*> only;
    for (const std::string& c : extras.OnlyCategories) only.push_back(c.c_str());
    const LunarcalIcsRequest request{fromYear,        toYear,          static_cast<int>(variant),
                                     named.data(),    named.size(),    stampUnixSeconds,
                                     remindDays ? *remindDays : -1, official.data(), official.size(),
                                     only.data(),     only.size(),     extras.Almanac ? 1 : 0};
    char* buffer = nullptr;
    std::size_t size = 0;
    if (entry(&request, &buffer, &size) != 0) {
        error = "--ics: the iCalendar export failed";
        return false;
    }
    text.assign(buffer, size);
    std::free(buffer);
    return true;
}
