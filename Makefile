# make play: install what is missing, build, and play in a window.
# make test: install what is missing, build a release and a sanitizer build,
#            and run every test of both through ctest.
# make test-platforms: install the cross toolchains, build the replay tool for
#            x86-64 (g++, clang++), i386, AArch64, Windows and WebAssembly, and
#            check that every platform plays every key script to the same trace.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
ASAN := build/asan
PLATFORMS := build/platforms

.PHONY: deps play test test-release test-asan test-platforms build release asan bench format clean bless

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

build: release

play: release
	./$(RELEASE)/qpatrol

test-release: release
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

# emcc's own tools are node programs that need Debian's node modules.
test-platforms: export NODE_PATH = /usr/share/nodejs
test-platforms:
	@bash scripts/install-deps.sh --platforms
	JOBS=$(JOBS) bash scripts/test-platforms.sh $(PLATFORMS)

bench: release
	@for b in $(RELEASE)/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

bless: release
	bash scripts/bless-replays.sh $(RELEASE)

clean:
	rm -rf build
