# make run    installs what is missing, builds, starts the calendar
# make check  installs what is missing, builds, runs every test
BUILD ?= build
APP ?= test
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all deps deps-dev build run check check-atspi check-sanitize check-memcheck fuzz bench screenshots clean

all: build

deps:
	@tools/install-deps run test

deps-dev:
	@tools/install-deps run test dev

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run-app "$(BUILD)" "$(APP)"

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A screen reader's walk over both windows: every visible day cell's
# description read over AT-SPI on a virtual X server, against lunarcal.
check-atspi: build
	tools/atspi-walk $(BUILD)

# Every test again in a build with AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report fails the run.
check-sanitize: deps-dev
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON > /dev/null
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# Valgrind memcheck over lunarcal and the engine and page-model tests.
check-memcheck: deps-dev build
	@tools/run-memcheck $(BUILD)

# Fuzz targets (clang's libFuzzer, with the sanitizers), each run FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps-dev
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON > /dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@tools/run-fuzz $(BUILD)-fuzz $(FUZZ_SECONDS)

# Benchmarks, in a Release build of their own.
bench: deps-dev
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON > /dev/null
	cmake --build $(BUILD)-bench -j $(JOBS) --target calendar_bench bare_calendar start_test start_touchcal startup_bench
	@tools/run-bench $(BUILD)-bench

# Renders both windows for 23 July 2017 into docs/ (no display needed).
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/screenshots/screenshots docs

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize $(BUILD)-fuzz
