# Quick start: `make run` builds and starts Zelvik; `make test` builds and runs
# every test. Both install the Debian packages they miss. `make install`
# installs Zelvik under PREFIX (into DESTDIR when given); `make deb` builds
# its Debian package in the build folder.

BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
ROUNDS ?= 25
PREFIX ?= /usr/local

# hunspell's header builds the spell check, which loads the library only when
# it is turned on; its Slovak dictionary is for the tests. libphonenumber
# builds the numbering plan module; Qt's SQLite driver keeps the history of
# sends. Every build builds the tests too: Qt's private headers let the
# accessibility test hear the events a screen reader's bridge would get.
BUILD_PACKAGES = cmake make g++ qt6-base-dev libgl-dev libx11-dev libxcb1-dev fonts-liberation2 \
	libhunspell-dev libphonenumber-dev libqt6sql6-sqlite qt6-base-private-dev
# The package tools and the validators of the desktop entry, the metainfo, the
# man page and the package (lintian); xdotool drives the installed program
# under Xvfb; openbox is the window manager the centring test runs under; the
# accessibility bus and pyatspi let the screen reader test walk the program as
# a screen reader does; the damage extension's headers build the start-up bench,
# which has a test of its own.
DEB_PACKAGES = $(BUILD_PACKAGES) file dpkg-dev
TEST_PACKAGES = $(DEB_PACKAGES) xvfb xauth x11-utils xdotool desktop-file-utils appstream man-db \
	openbox wmctrl lintian at-spi2-core dbus python3-pyatspi libxdamage-dev hunspell-sk
SHOT_PACKAGES = $(TEST_PACKAGES) imagemagick
FUZZ_PACKAGES = cmake make clang-14 libclang-rt-14-dev qt6-base-dev libhunspell-dev
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory

.PHONY: all run test program install deb screenshot bench sanitize fuzz clean

all: $(BUILD)/zelvik

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZELVIK_WERROR=ON $(CMAKE_FLAGS) >/dev/null

$(BUILD)/zelvik: FORCE
	@scripts/ensure-packages $(BUILD_PACKAGES)
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j$(JOBS)

run: $(BUILD)/zelvik
	$(BUILD)/zelvik

# The packages first: the build finds some of them (the damage extension).
test: FORCE
	@scripts/ensure-packages $(TEST_PACKAGES)
	@$(MAKE) $(BUILD)/zelvik
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Installing and packaging build only the program: the tests and benchmarks
# are no part of either.
program: FORCE
	@scripts/ensure-packages $(BUILD_PACKAGES)
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j$(JOBS) --target zelvik

install: program
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX) --strip

deb: program
	@scripts/ensure-packages $(DEB_PACKAGES)
	cd $(BUILD) && cpack -G DEB

screenshot: $(BUILD)/zelvik
	@scripts/ensure-packages $(SHOT_PACKAGES)
	@mkdir -p screenshots
	tests/smoke/smoke.sh $(BUILD)/zelvik screenshots/editor-view.png
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/zelvik_shots screenshots

# The peer editors of the start-up comparison are installed only here. Only
# the program and the benchmarks are built, not the tests.
bench:
	@scripts/ensure-packages $(TEST_PACKAGES) featherpad mousepad
	$(MAKE) BUILD=build-release BUILD_TYPE=Release program
	cmake --build build-release -j$(JOBS) --target benchmarks
	xvfb-run -a -s "-screen 0 1280x1024x24" bench/run_all.sh build-release $(ROUNDS)

sanitize:
	$(MAKE) test BUILD=build-sanitize BUILD_TYPE=Debug CMAKE_FLAGS=-DZELVIK_SANITIZE=ON

# The file readers under libFuzzer, each for FUZZ_SECONDS on its working
# corpus in build-fuzz (seeded from fuzz/corpus); fails on a crash. Then the
# text area under random edits of fresh seeds for FUZZ_SECONDS.
fuzz: $(BUILD)/zelvik
	@scripts/ensure-packages $(FUZZ_PACKAGES)
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DZELVIK_FUZZ=ON -DZELVIK_WERROR=ON >/dev/null
	@cmake --build build-fuzz -j$(JOBS)
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)
	QT_QPA_PLATFORM=offscreen ZELVIK_TEST_CLASS=TestRandomEdits \
		ZELVIK_RANDOM_EDIT_SECONDS=$(FUZZ_SECONDS) $(BUILD)/tests/tst_editor -silent

clean:
	rm -rf build build-sanitize build-release build-fuzz

FORCE:
