// lunarcal calls the C maths library only to compute the sky beyond the
// calendar's tables (new moons and solar terms of 2051-2100). Its calls to
// sin, cos, floor, fmod and lround are linked (ld --wrap) to these, which load
// libm when first asked: a month or a year within the tables starts without
// it, one library less to map and relocate at every start. The results are
// libm's own, to the bit.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Maths {
    double (*Sin)(double) = nullptr;
    double (*Cos)(double) = nullptr;
    double (*Floor)(double) = nullptr;
    double (*Fmod)(double, double) = nullptr;
    long (*Lround)(double) = nullptr;
};

template <typename F>
void Find(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    if (function == nullptr) {
        std::fprintf(stderr, "lunarcal: the C maths library has no %s: %s\n", name, dlerror());
        std::exit(1);
    }
}

const Maths& Loaded()
{
    static const Maths maths = [] {
        void* library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr, "lunarcal: cannot load the C maths library: %s\n", dlerror());
            std::exit(1);
        }
        Maths m;
        Find(library, "sin", m.Sin);
        Find(library, "cos", m.Cos);
        Find(library, "floor", m.Floor);
        Find(library, "fmod", m.Fmod);
        Find(library, "lround", m.Lround);
        return m;
    }();
    return maths;
}

}  // namespace

extern "C" {
double __wrap_sin(double x) { return Loaded().Sin(x); }
double __wrap_cos(double x) { return Loaded().Cos(x); }
double __wrap_floor(double x) { return Loaded().Floor(x); }
double __wrap_fmod(double x, double y) { return Loaded().Fmod(x, y); }
long __wrap_lround(double x) { return Loaded().Lround(x); }
}
