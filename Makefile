# Thin front over CMake: the two set-up commands of the README live here.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test bench clean package fuzz

deps:
	@bash scripts/deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/with-display.sh $(BUILD)/ombrivo

test: build
	bash scripts/with-display.sh dbus-run-session -- ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The idle CPU and the side-by-side comparison start their own Xvfb for every
# run; BENCH_ROUNDS sets the comparison's rounds (15) in each of its cases,
# BENCH_CASES the cases (all two: all cores, then cores 0 and 1 only) and
# BENCH_ALL_CPUS pins the all-cores case to fewer cores of a busy machine.
bench: build
	WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 bash scripts/with-display.sh $(BUILD)/bench/ombrivo_bench
	WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 bash scripts/with-display.sh $(BUILD)/bench/ombrivo_memory_soak
	BUILD=$(BUILD) bash bench/idle-cpu.sh
	BENCH_BUILD=$(BUILD) ROUNDS=$(or $(BENCH_ROUNDS),15) CASES="$(or $(BENCH_CASES),all two)" \
	  ALL_CPUS=$(BENCH_ALL_CPUS) bash bench/compare.sh

# The .deb lands in $(BUILD)/, named ombrivo_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

# libFuzzer targets, built with clang in build-fuzz/, 60 s each (FUZZ_SECONDS).
fuzz: deps
	JOBS=$(JOBS) bash fuzz/run.sh

clean:
	rm -rf $(BUILD)
