# make run    installs what the programs need, builds one, starts it (APP=test|touchcal|lunarcal)
# make check  installs what is missing, builds everything, runs every test
BUILD ?= build
APP ?= test
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all deps deps-dev build run check check-atspi check-orca check-sanitize check-memcheck fuzz bench screenshots clean

all: build

deps:
	@tools/install-deps run test

deps-dev:
	@tools/install-deps run test dev

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON

# A build folder that make run set up without the tests gets them back here.
build: deps $(BUILD)/CMakeCache.txt
	@grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)

# Checks APP, installs tools/packages/run.txt only, builds only that program.
run:
	@tools/run-app "$(BUILD)" "$(APP)" "$(JOBS)"

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A screen reader's walk over both windows: every visible day cell's
# description read over AT-SPI on a virtual X server, against lunarcal.
check-atspi: build
	tools/atspi-walk $(BUILD)

# The status icon with a real panel (lxqt-panel, its status notifier area and
# its XEmbed tray; trayer) and notification daemon
# (dunst) on a virtual X server, the clock moved with faketime (under 2 minutes);
# screenshots in build/check-tray/.
.PHONY: check-tray
check-tray: build
	tray/tests/check-tray $(BUILD)

# A blind user's walk over both windows, judged by the screen reader Orca:
# keys sent with xdotool, what Orca says read from its debug file (zh_TW).
check-orca: build
	tools/orca-walk $(BUILD)

# Every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report fails the run (leaks of the GTK theme's own libraries aside).
check-sanitize: deps-dev
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON > /dev/null
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0 ctest --output-on-failure -j $(JOBS)

# Valgrind memcheck over lunarcal and the engine and page-model tests.
check-memcheck: deps-dev build
	@tools/run-memcheck $(BUILD)

# Fuzz targets (clang's libFuzzer, with the sanitizers), each run FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps-dev
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DBUILD_TESTING=OFF > /dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@tools/run-fuzz $(BUILD)-fuzz $(FUZZ_SECONDS)

# Every fuzz target for FUZZ_CI_SECONDS each (CI, after the other checks): a
# crash or a sanitizer report fails it.
.PHONY: fuzz-ci
FUZZ_CI_SECONDS ?= 20
fuzz-ci:
	@$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_CI_SECONDS)

# Benchmarks, in a Release build of their own.
bench: deps-dev
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON > /dev/null
	cmake --build $(BUILD)-bench -j $(JOBS) --target calendar_bench bare_calendar start_test start_touchcal startup_bench \
	  turn_bare turn_test turn_touchcal page_turn_bench lunarcal start_cpu_bench almanac_year_bench bare_tray tray_bench lunar-calendar-tray
	@tools/run-bench $(BUILD)-bench

# Renders both windows for 23 July 2017 into docs/ (no display needed).
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/screenshots/screenshots docs

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize $(BUILD)-fuzz

# ---- install, uninstall, the Debian package ----------------------------------
# make install [PREFIX=/usr/local] [DESTDIR=]   the programs, launchers, desktop files
# make uninstall [DESTDIR=]                      removes what the last install put in place
# make package                                   build/lunar-calendar_<version>_<arch>.deb
# make check-package                             builds it, lintian, dpkg -i, runs it, dpkg -r
PREFIX ?= /usr/local
.PHONY: install uninstall package check-package

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

package: build
	@packaging/build-package $(BUILD)

check-package: build
	@packaging/tests/check-package $(BUILD)
