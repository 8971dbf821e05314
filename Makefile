# drivetown: `make run` starts the game, `make test` runs every test.
PRESET ?= default
BUILD := build/$(PRESET)
ARGS ?=

.PHONY: setup configure build run test test-asan bench fuzz package format clean

setup:
	@./scripts/setup.sh

configure: setup
	@[ -f $(BUILD)/build.ninja ] || cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD)

run: build
	./$(BUILD)/app/drivetown $(ARGS)

test: build
	ctest --preset $(PRESET) -j $$(nproc)

test-asan:
	$(MAKE) test PRESET=asan

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Each fuzz target runs FUZZ_SECONDS on a clang build; what it learns stays in build/fuzz/corpus.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := scene_fuzz console_fuzz prefs_fuzz settings_fuzz whole_number_fuzz replay_fuzz
fuzz: setup
	@[ -f build/fuzz/build.ninja ] || cmake --preset fuzz
	cmake --build build/fuzz --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do mkdir -p build/fuzz/corpus/$$t build/fuzz/crashes && \
	  build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build/fuzz/crashes/$$t- \
	  $$([ -f fuzz/$$t.dict ] && echo -dict=fuzz/$$t.dict) build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; done

# A .deb of a release build, in build/package/.
package: setup
	@[ -f build/package/build.ninja ] || cmake --preset package
	cmake --build build/package
	cd build/package && cpack -G DEB

# Formats every C++ file of the tree in place with the house style in .clang-format.
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
