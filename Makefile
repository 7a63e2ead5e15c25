# Set-up, build and run. Every target installs the missing packages it needs first
# (scripts/install-deps; PITFOLK_NO_DEPS=1 skips that step).
BUILD      ?= build
ASAN_BUILD ?= build-asan
# Benchmarks measure what ships: an optimised build of its own. Each is run REPETITIONS times
# (default 5) on the least busy processor; SAVE=NAME keeps the results, BASELINE=NAME prints
# them beside the new figures with the ratio (scripts/run-benchmarks says more).
BENCH_BUILD ?= build-release
BASELINE   ?=
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local

WEB_BUILD  ?= build-web
WEB_PORT   ?= 8080
WEB_HOST   ?= 127.0.0.1

.PHONY: all deps deps-play configure configure-play build play test bench test-asan fuzz format format-check tidy clean web serve-web test-web install package docs

all: build

deps:
	@bash scripts/install-deps dev

deps-play:
	@bash scripts/install-deps play

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPITFOLK_WERROR=$(WERROR) \
	  -DPITFOLK_TESTS=ON -DPITFOLK_BENCH=ON $(CMAKE_ARGS) > $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)

# Playing needs neither the tests nor the benchmarks: only the game is configured and built.
configure-play: deps-play
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPITFOLK_WERROR=$(WERROR) \
	  -DPITFOLK_TESTS=OFF -DPITFOLK_BENCH=OFF $(CMAKE_ARGS) > $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: configure-play
	@cmake --build $(BUILD) -j $(JOBS) --target pitfolk
	./$(BUILD)/src/app/pitfolk $(ARGS)

# The game into PREFIX (default /usr/local): bin/, share/pitfolk, the launcher, icon, metainfo.
install: configure-play
	@cmake --build $(BUILD) -j $(JOBS) --target pitfolk
	cmake --install $(BUILD) --prefix $(PREFIX)

# A .deb of the same files, in $(BUILD)/: sudo dpkg -i $(BUILD)/pitfolk_*.deb
package: configure-play
	@cmake --build $(BUILD) -j $(JOBS) --target pitfolk
	@cd $(BUILD) && cpack -G DEB > cpack.log || (cat cpack.log; exit 1)
	@ls $(BUILD)/pitfolk_*.deb

# Writes docs/report.md again from the code that writes the report.
docs: build
	@cd $(BUILD) && PITFOLK_WRITE_DOCS=1 ctest -R ReportDoc --output-on-failure

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPITFOLK_WERROR=$(WERROR) $(CMAKE_ARGS) > $(BENCH_BUILD).configure.log || (cat $(BENCH_BUILD).configure.log; exit 1)
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/run-benchmarks $(BENCH_BUILD) $(BASELINE)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPITFOLK_SANITIZE=ON -DPITFOLK_BENCH=OFF -DPITFOLK_WERROR=$(WERROR) > $(ASAN_BUILD).configure.log || (cat $(ASAN_BUILD).configure.log; exit 1)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 900

# libFuzzer on the parsers, FUZZ_SECONDS (default 60) each, in build-fuzz; not part of make test.
fuzz:
	@bash scripts/fuzz

# The browser build: the page in $(WEB_BUILD)/, its libraries built once into $(WEB_BUILD)/deps
# (a second run after a source change rebuilds only the game). A line per step with its time.
web:
	@bash scripts/build-web-deps $(WEB_BUILD)/deps
	@s=$$(date +%s); NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/game \
	  -DCMAKE_BUILD_TYPE=Release -DPITFOLK_WERROR=$(WERROR) \
	  -DPITFOLK_WEB_DEPS=$(abspath $(WEB_BUILD))/deps/prefix \
	  -DPITFOLK_WEB_OUT=$(abspath $(WEB_BUILD)) > $(WEB_BUILD).configure.log 2>&1 || { cat $(WEB_BUILD).configure.log; exit 1; }; \
	  echo "web: configured in $$(( $$(date +%s) - s )) s"
	@s=$$(date +%s); NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/game -j $(JOBS) \
	  > $(WEB_BUILD).build.log 2>&1 || { tail -60 $(WEB_BUILD).build.log; exit 1; }; \
	  grep -E "^web-(fonts|page):" $(WEB_BUILD).build.log || true; \
	  echo "web: game compiled and linked, page made in $$(( $$(date +%s) - s )) s"
	@echo "web: $(WEB_BUILD)/pitfolk.html ready; make serve-web to play it"

serve-web: web
	@echo "serve-web: http://$(WEB_HOST):$(WEB_PORT)/pitfolk.html (WEB_HOST=0.0.0.0 for a phone on this network)"
	@python3 scripts/serve-web $(WEB_BUILD) --port $(WEB_PORT) --host $(WEB_HOST)

# The desktop build makes the test's returning-player save and measures the window beside it.
test-web: web build
	@bash scripts/test-web $(WEB_BUILD)

format: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming each file and line, when a tracked source is not as clang-format would write it.
format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

tidy: build
	@git ls-files 'src/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet \
	  --extra-arg=-Wno-unknown-warning-option

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(BUILD).configure.log $(ASAN_BUILD).configure.log \
	  $(BENCH_BUILD).configure.log
	rm -rf $(WEB_BUILD)/game $(WEB_BUILD)/pitfolk.* $(WEB_BUILD)/sw.js* $(WEB_BUILD)/icon-*.png \
	  $(WEB_BUILD).configure.log $(WEB_BUILD).build.log
