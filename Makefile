# make run    installs what is missing, builds, starts the calendar
# make check  installs what is missing, builds, runs every test
BUILD ?= build
APP ?= test
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all deps build run check bench screenshots clean

all: build

deps:
	@tools/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run-app "$(BUILD)" "$(APP)"

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Benchmarks, in a Release build of their own.
bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON > /dev/null
	cmake --build $(BUILD)-bench -j $(JOBS) --target calendar_bench bare_calendar start_test start_touchcal startup_bench
	@tools/run-bench $(BUILD)-bench

# Renders both windows for 23 July 2017 into docs/ (no display needed).
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/screenshots/screenshots docs

clean:
	rm -rf $(BUILD) $(BUILD)-bench
