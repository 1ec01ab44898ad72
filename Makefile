# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS ?=
# Passed to ctest: CTEST_ARGS="-LE soak" leaves out the long soak run.
CTEST_ARGS ?=
ifeq ($(CI),true)
  WERROR := ON
else
  WERROR := OFF
endif

.PHONY: run test build configure deps bench asan tsan fuzz lint clean package pot web serve-web

# The game against the local promotion server (tools/promo_server.py) on a free port, serving the
# configuration document and pictures drawn by tools/PromoArt.cpp; the server stops with the game.
# Builds only those two programs, not the tests.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target skyway-stunts promo-art
	./$(BUILD_DIR)/promo-art $(BUILD_DIR)/promo-pictures
	./tools/run-with-promo-server.sh $(BUILD_DIR)/promo-pictures ./$(BUILD_DIR)/skyway-stunts $(ARGS)

# The program, the tools and the tests; the benchmarks are `make bench`'s (the test bench_build
# still compiles them, so a change that breaks one fails the suite).
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600 $(CTEST_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Configures when the build folder has no build yet or was configured with other settings: the
# settings of the last configuration are kept in $(BUILD_DIR)/make-settings, so `CI=true make test`
# after a plain `make test` turns warnings into errors, and a new BUILD_TYPE or CMAKE_FLAGS applies
# (the cache is made afresh, so a flag left out of CMAKE_FLAGS is gone too).
SETTINGS := -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSKYWAY_WERROR=$(WERROR) $(CMAKE_FLAGS)
configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || [ "$$(cat $(BUILD_DIR)/make-settings 2>/dev/null)" != '$(SETTINGS)' ]; then \
	  echo "cmake -S . -B $(BUILD_DIR) $(SETTINGS)"; \
	  rm -f $(BUILD_DIR)/CMakeCache.txt; \
	  cmake -S . -B $(BUILD_DIR) $(SETTINGS) && echo '$(SETTINGS)' > $(BUILD_DIR)/make-settings; \
	fi

deps:
	@./tools/install-deps.sh

# Release build of the benchmarks, then every benchmark in turn; BENCH=HeadlessRun builds and runs
# that one alone (ARGS go to it, such as --benchmark_filter=...).
BENCH ?=
bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYWAY_BUILD_TESTS=OFF -DSKYWAY_BUILD_BENCH=ON
ifeq ($(BENCH),)
	cmake --build build-release -j $(JOBS)
	for b in build-release/bench_*; do $$b || exit 1; done
else
	cmake --build build-release -j $(JOBS) --target bench_$(BENCH)
	./build-release/bench_$(BENCH) $(ARGS)
endif

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, the soak run included.
asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYWAY_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) --timeout 900

# The tests of what runs on more than one thread (the ad networks' callbacks, toasts, the log, picture
# decoding, downloads) under ThreadSanitizer in build-tsan/. Not part of make test: the build is slow.
TSAN_TESTS = test_engine_core test_engine_services test_engine_platform test_engine_net test_engine_ui test_game_ads
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYWAY_TSAN=ON -DSKYWAY_BUILD_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS)
	cd build-tsan && for t in $(TSAN_TESTS); do TSAN_OPTIONS=halt_on_error=1 ./$$t --gtest_brief=1 || exit 1; done

# The fuzzing harnesses (tests/fuzz, tools/fuzz.sh) in a clang build in build-fuzz/, each run for
# FUZZ_SECONDS on its seeds; what a run finds is in build-fuzz/findings/, new inputs in build-fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz: deps
	./tools/fuzz.sh build build-fuzz
	for n in $$(./tools/fuzz.sh list); do ./tools/fuzz.sh run build-fuzz $$n $(FUZZ_SECONDS) || exit 1; done

# A Release build in build-package/ with Debian's hardening flags, and its Debian package
# (cmake/Package.cmake): skyway-stunts_VERSION_ARCH.deb here, screenshots in build-package/package/.
PACKAGE_FLAGS = -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
package: deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DSKYWAY_BUILD_TESTS=OFF -DSKYWAY_BUILD_BENCH=OFF -DSKYWAY_WERROR=$(WERROR) $(PACKAGE_FLAGS) $(CMAKE_FLAGS)
	cmake --build build-package -j $(JOBS) --target skyway-stunts app-icon screenshots
	cd build-package && cpack -G DEB
	cp build-package/skyway-stunts_*.deb .

# clang-format and clang-tidy over the tree (tools/lint.sh); the suite runs it too, as the test "lint".
lint: build
	JOBS=$(JOBS) ./tools/lint.sh $(BUILD_DIR)

# The translation template from the sources' marked strings, merged into every po/LANG.po (new
# strings arrive untranslated, and the catalogue test fails until they are translated).
pot: deps
	./tools/update-pot.sh po/skyway-stunts.pot
	for po in po/*.po; do \
	  msgmerge --quiet --no-fuzzy-matching --no-wrap --add-location=file --sort-by-file $$po po/skyway-stunts.pot | \
	    msgattrib --no-obsolete --no-wrap --output-file=$$po || exit 1; \
	done

# The game as a web page for WebAssembly and WebGL 2 in build-web/ (tools/build-web.sh): its libraries
# built once from Debian's source packages with emscripten, then the game.
web: deps
	./tools/build-web.sh

# build-web/ on 127.0.0.1 with the promotion document and pictures from the same origin; prints the
# address (tools/promo_server.py --web).
serve-web: web
	python3 tools/promo_server.py --port $${PORT:-8080} --web build-web

clean:
	rm -rf $(BUILD_DIR) build-release build-asan build-tsan build-package build-fuzz build-web
