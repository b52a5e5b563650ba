# The project's commands. Everything is set up on first use: missing Debian
# packages are installed (scripts/install-deps.sh), CMake configures build/.
#   make run [ARGS="-s2 -u"]   build what playing needs (the game alone) and
#                              play ramplet
#   make libretro              build the libretro core build/ramplet_libretro.so
#                              and its build/ramplet_libretro.info
#   make test                  build and run every test, then again under
#                              AddressSanitizer and UndefinedBehaviorSanitizer,
#                              then a minute of each libFuzzer target
#   make bench                 optimised build and the benchmarks
#   make web                   the browser front-end in build-web/
#   make web-serve             ... served on 127.0.0.1 (WEB_PORT, default 8000)
#   make web-zip               ... packed as build-web/ramplet-web.zip for any static host
#   make package               the .deb packages, built as packagers build them
#                              (Release, no tests), in build-package/

BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
PACKAGE_BUILD ?= build-package
FUZZ_SECONDS ?= 60
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
WEB_WERROR ?= 0
ifeq ($(CI),true)
  CMAKE_FLAGS += -DTGL_WERROR=ON
  WEB_WERROR = 1
endif

.PHONY: run libretro web web-serve web-zip test bench build package format clean

build:
	@bash scripts/install-deps.sh run
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

# Only what playing needs, the game: the replay tool and the libretro core
# come with make (and make libretro), the tests, fuzzers and benchmarks with
# the targets that run them (the same configuration, so nothing is
# configured again for make test).
run:
	@bash scripts/install-deps.sh run
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target ramplet
	./$(BUILD)/ramplet $(ARGS)

libretro:
	@bash scripts/install-deps.sh libretro
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target ramplet_libretro
	@echo "core: $(BUILD)/ramplet_libretro.so (load it with: retroarch -L $(BUILD)/ramplet_libretro.so)"

web:
	@bash scripts/install-deps.sh web
	@WERROR=$(WEB_WERROR) bash frontends/web/build.sh $(WEB_BUILD)
	@echo "to play: make web-serve, then open http://127.0.0.1:$(WEB_PORT)/ (or serve $(WEB_BUILD)/ with any web server)"

web-zip:
	@bash scripts/install-deps.sh web
	@WERROR=$(WEB_WERROR) ZIP=$(WEB_BUILD)/ramplet-web.zip bash frontends/web/build.sh $(WEB_BUILD)
	@echo "the page for any static host: $(WEB_BUILD)/ramplet-web.zip (index.html at its root)"

web-serve: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

test:
	@bash scripts/install-deps.sh test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DTGL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DTGL_FUZZ=ON -DTGL_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_draw fuzz_game fuzz_demo_reader fuzz_save_file fuzz_state
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

package:
	@bash scripts/install-deps.sh package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTGL_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

bench:
	@bash scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTGL_BENCH=ON -DTGL_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	@if [ -x $(BENCH_BUILD)/bench/run_benchmarks.sh ]; then $(BENCH_BUILD)/bench/run_benchmarks.sh; \
	else echo "no benchmarks yet"; fi

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(PACKAGE_BUILD)
