# User entry point.  `make` builds an optimized build with debug info into build/,
# `make test` builds the sanitizer build (build/asan) and runs every test there,
# `make test-clang` does the same with clang++ in build/clang.
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
BUILD   ?= build
ASAN    ?= build/asan
CLANG   ?= build/clang
CMAKE   ?= cmake

.PHONY: all test test-clang deps configure clean bench bench-cycles fuzz fuzz-diff fuzz-deps

all: deps $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/CMakeCache.txt:
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKELP_SANITIZE=ON

test: deps $(ASAN)/CMakeCache.txt
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

$(CLANG)/CMakeCache.txt:
	CXX=clang++ $(CMAKE) -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DKELP_SANITIZE=ON

test-clang: deps $(CLANG)/CMakeCache.txt
	@command -v clang++ >/dev/null 2>&1 || { echo "missing package: clang (install it with apt-get)"; exit 1; }
	$(CMAKE) --build $(CLANG) -j $(JOBS)
	cd $(CLANG) && ctest --output-on-failure -j $(JOBS)

bench: all
	@for b in bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b" || true; done

# Cycles and code bytes of bench/cycles.d at -O0..-O4 (beside cc65 when it is installed);
# BENCH_ARGS passes options, e.g. BENCH_ARGS='--levels 0,4 --extra -mhuge'.
BENCH_ARGS ?=

bench-cycles: all
	python3 bench/cycles --kd $(BUILD)/bin/kd $(BENCH_ARGS)

# Tools the build and the tests need; installed from Debian when missing.
deps:
	@missing=""; \
	command -v $(CMAKE) >/dev/null 2>&1 || missing="$$missing cmake"; \
	command -v g++ >/dev/null 2>&1 || missing="$$missing g++"; \
	command -v python3 >/dev/null 2>&1 || missing="$$missing python3"; \
	[ -f /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake ] || [ -f /usr/lib/cmake/GTest/GTestConfig.cmake ] \
	  || ls /usr/lib/*/cmake/GTest/GTestConfig.cmake >/dev/null 2>&1 || missing="$$missing libgtest-dev"; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else echo "missing packages:$$missing (install them with apt-get)"; exit 1; fi; \
	fi

# libFuzzer targets (not part of `make test`): built with clang++ into build/fuzz, each
# run for FUZZ_SECONDS in parallel; corpora and findings in build/fuzz-run/<target>/.
# FUZZ_TARGETS picks some of them (tests/fuzz/README.md).
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= pp_fuzz parse_fuzz compile_fuzz kas_fuzz ksim_fuzz

fuzz: all
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_TARGETS="$(FUZZ_TARGETS)" FUZZ_BUILD=$(BUILD)/fuzz FUZZ_OUT=$(BUILD)/fuzz-run \
	  BINDIR=$(BUILD)/bin JOBS=8 sh tests/fuzz/run.sh

# Differential test against avr-gcc on csmith's random programs (not part of `make test`).
# FUZZ_SEEDS=FIRST:LAST, FUZZ_LEVELS=0,4, FUZZ_JOBS; failures go to build/csmith/.
FUZZ_SEEDS  ?= 1:2000
FUZZ_LEVELS ?= 0,4
FUZZ_JOBS   ?= 8
FUZZ_ARGS   ?=

fuzz-diff: all fuzz-deps
	python3 tests/csmith/run.py --bindir $(BUILD)/bin --seeds $(FUZZ_SEEDS) \
	  --levels $(FUZZ_LEVELS) --jobs $(FUZZ_JOBS) --faildir $(BUILD)/csmith $(FUZZ_ARGS)

# csmith with its runtime headers, the AVR compiler and C library, the AVR simulator,
# and cvise for tests/csmith/reduce.py; installed from Debian when missing.
fuzz-deps:
	@missing=""; \
	command -v csmith >/dev/null 2>&1 || missing="$$missing csmith"; \
	[ -f /usr/include/csmith/csmith.h ] || missing="$$missing libcsmith-dev"; \
	command -v avr-gcc >/dev/null 2>&1 || missing="$$missing gcc-avr"; \
	[ -f /usr/lib/avr/include/avr/io.h ] || missing="$$missing avr-libc"; \
	command -v avr-size >/dev/null 2>&1 || missing="$$missing binutils-avr"; \
	command -v simavr >/dev/null 2>&1 || missing="$$missing simavr"; \
	command -v cvise >/dev/null 2>&1 || missing="$$missing cvise"; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else echo "missing packages:$$missing (install them with apt-get)"; exit 1; fi; \
	fi

clean:
	rm -rf $(BUILD)
