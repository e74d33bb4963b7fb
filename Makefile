# Quenlo: a viewer for TMX (Translation Memory eXchange) files.
#   make run [FILE=path]   install what is missing, build (Release), open the viewer
#   make test              install what is missing, build, run every test
#   make bench             build and run the benchmarks
#   make install [PREFIX=/usr/local]

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
FILE       ?=
SAMPLE     := $(CURDIR)/assets/sample.tmx

.PHONY: setup build run test test-asan bench install clean

setup:
	@./scripts/setup-debian.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run.sh "$(BUILD)/app/quenlo" "$(if $(FILE),$(FILE),$(SAMPLE))"

test: build test-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The standard-library parts once more under AddressSanitizer and UBSan.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUENLO_STD_ONLY=ON -DQUENLO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	./scripts/bench.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
