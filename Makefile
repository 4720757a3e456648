# make play: install what is missing, build, and play in a window.
# make test: install what is missing, build a release and a sanitizer build,
#            and run every test of both through ctest, then the page's tests
#            in headless Chromium.
# make web:  build the game's web page into build-web/; make serve-web serves it.
# make test-platforms: install the cross toolchains, build the replay tool for
#            x86-64 (g++, clang++), i386, AArch64, Windows and WebAssembly, and
#            check that every platform plays every key script to the same trace.
# make fuzz: install clang, build the fuzzers and run both for FUZZ_TIME seconds
#            (default 600), from the committed corpus (scripts/fuzz.sh).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
ASAN := build/asan
PLATFORMS := build/platforms
WEB := build/web
WEB_SITE := build-web
WEB_PORT ?= 8630
TIMING := build/timing
FUZZ := build/fuzz
FUZZ_TIME ?= 600
PLAY := build/play

.PHONY: deps play test test-release test-asan test-web test-platforms fuzz build release asan web serve-web bench bench-web bench-window docs-images package format clean bless

deps:
	@bash scripts/install-deps.sh

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQPATROL_SANITIZE=ON -DQPATROL_BENCH=OFF

release: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)

$(FUZZ)/CMakeCache.txt:
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQPATROL_FUZZ=ON -DQPATROL_WINDOW=OFF -DQPATROL_PNG=OFF -DQPATROL_TESTS=OFF -DQPATROL_BENCH=OFF

fuzz:
	@bash scripts/install-deps.sh --fuzz
	@$(MAKE) --no-print-directory $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_play fuzz_script
	bash scripts/fuzz.sh $(FUZZ) $(FUZZ_TIME)

# Debian's emcc finds its JavaScript modules (acorn) only on the system's
# node path; without it every optimised link fails.
$(WEB)/CMakeCache.txt web: export NODE_PATH := /usr/share/nodejs

$(WEB)/CMakeCache.txt:
	emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release -DQPATROL_WINDOW=OFF -DQPATROL_PNG=OFF \
	  -DQPATROL_TESTS=OFF -DQPATROL_BENCH=OFF -DQPATROL_WEB_SITE=$(CURDIR)/$(WEB_SITE)

web: deps $(WEB)/CMakeCache.txt
	cmake --build $(WEB) -j $(JOBS) --target qpatrol-web

serve-web: web
	@echo "Quadrant Patrol in a browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops the server)"
	@python3 -m http.server --bind 127.0.0.1 --directory $(WEB_SITE) $(WEB_PORT) >/dev/null

build: release

# Only the game, without tests, benchmarks or screenshots; the build's output
# goes to $(PLAY)/build.log and is shown only when the build fails.
play:
	@bash scripts/install-deps.sh --play
	@[ -f $(PLAY)/CMakeCache.txt ] || { echo "make play: building the game (once; its log is $(PLAY)/build.log)"; \
	  mkdir -p $(PLAY) && cmake -S . -B $(PLAY) -DCMAKE_BUILD_TYPE=Release -DQPATROL_PNG=OFF \
	    -DQPATROL_TESTS=OFF -DQPATROL_BENCH=OFF >$(PLAY)/build.log 2>&1 \
	  || { cat $(PLAY)/build.log; rm -f $(PLAY)/CMakeCache.txt; exit 1; }; }
	@cmake --build $(PLAY) -j $(JOBS) --target qpatrol >>$(PLAY)/build.log 2>&1 || { cat $(PLAY)/build.log; exit 1; }
	@bash scripts/play.sh $(PLAY)/qpatrol

test-release: release
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The page in headless Chromium against the native replay tool.
test-web: web release
	@if command -v chromium >/dev/null 2>&1 || [ -n "$${CHROMIUM:-}" ]; then \
	  QPATROL_WEB_SITE=$(WEB_SITE) QPATROL_REPLAY=$(RELEASE)/qpatrol-replay \
	    node --test tests/web/web_test.mjs; \
	else echo "test-web: skipped, Chromium is not installed"; fi

# The page's pace, CPU and load time, then its busy time per frame against
# builds of the same game without the timer's idle wait and without Asyncify.
bench-web: export NODE_PATH := /usr/share/nodejs
bench-web: web
	cmake --build $(WEB) -j $(JOBS) --target qpatrol-web-unpaced qpatrol-web-no-wait
	node bench/web_page.mjs
	node bench/web_asyncify.mjs --builds $(WEB)

test: test-release test-asan test-web

# emcc's own tools are node programs that need Debian's node modules.
test-platforms: export NODE_PATH = /usr/share/nodejs
test-platforms:
	@bash scripts/install-deps.sh --platforms
	JOBS=$(JOBS) bash scripts/test-platforms.sh $(PLATFORMS)

bench: release
	@for b in $(RELEASE)/bench_*; do echo "== $$b"; $$b || exit 1; done

# The game in a window under Xvfb: CPU, memory, present pace and key latency
# (docs/performance.md). Its own build, the only one with present timing.
$(TIMING)/CMakeCache.txt:
	cmake -S . -B $(TIMING) -DCMAKE_BUILD_TYPE=Release -DQPATROL_WINDOW_TIMING=ON \
	  -DQPATROL_TESTS=OFF -DQPATROL_BENCH=OFF

bench-window: deps $(TIMING)/CMakeCache.txt
	cmake --build $(TIMING) -j $(JOBS) --target qpatrol-timing
	/usr/bin/python3 bench/window_bench.py --game $(TIMING)/qpatrol-timing

# The pictures of docs/playing.md, played from committed key scripts and labelled.
docs-images: release
	cmake --build $(RELEASE) --target docs-images

# A .deb of the game, the replay tool, the menu entry and the docs (CPack),
# from a build of its own without tests or benchmarks.
PACKAGE := build/package
$(PACKAGE)/CMakeCache.txt:
	@bash scripts/install-deps.sh --package
	cmake -S . -B $(PACKAGE) -DCMAKE_BUILD_TYPE=Release -DQPATROL_TESTS=OFF -DQPATROL_BENCH=OFF

package: $(PACKAGE)/CMakeCache.txt
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack -G DEB
	@ls $(PACKAGE)/*.deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

bless: release
	bash scripts/bless-replays.sh $(RELEASE)

clean:
	rm -rf build $(WEB_SITE)
