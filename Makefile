# Quick start: `make run` builds and starts Zelvik; `make test` builds and runs
# every test. Both install the Debian packages they miss.

BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

BUILD_PACKAGES = cmake make g++ qt6-base-dev libgl-dev fonts-liberation2
TEST_PACKAGES = $(BUILD_PACKAGES) xvfb xauth x11-utils
SHOT_PACKAGES = $(TEST_PACKAGES) imagemagick

.PHONY: all run test screenshot bench sanitize clean

all: $(BUILD)/zelvik

$(BUILD)/zelvik: FORCE
	@scripts/ensure-packages $(BUILD_PACKAGES)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZELVIK_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: $(BUILD)/zelvik
	$(BUILD)/zelvik

test: $(BUILD)/zelvik
	@scripts/ensure-packages $(TEST_PACKAGES)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

screenshot: $(BUILD)/zelvik
	@scripts/ensure-packages $(SHOT_PACKAGES)
	@mkdir -p screenshots
	tests/smoke/smoke.sh $(BUILD)/zelvik screenshots/editor-view.png

bench: $(BUILD)/zelvik
	$(BUILD)/bench/bench_typing
	$(BUILD)/bench/bench_message_file

sanitize:
	$(MAKE) test BUILD=build-sanitize BUILD_TYPE=Debug CMAKE_FLAGS=-DZELVIK_SANITIZE=ON

clean:
	rm -rf build build-sanitize

FORCE:
