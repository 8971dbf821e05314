# drivetown: `make run` starts the game, `make test` runs every test.
PRESET ?= default
BUILD := build/$(PRESET)
ARGS ?=

.PHONY: setup configure build run test test-asan bench clean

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

clean:
	rm -rf build
