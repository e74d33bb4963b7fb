# Quenlo: a viewer for TMX (Translation Memory eXchange) files.
#   make run [FILE=path]   install what is missing, build (Release), open the viewer
#   make test              install what is missing, build, run every test
#   make bench             build and run the benchmarks
#   make fuzz              fuzz the TMX reader for 5 minutes (clang, libFuzzer)
#   make install [PREFIX=/usr/local]
#   make deb               build the Debian package build/quenlo_<version>_<arch>.deb

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
FILE       ?=
SAMPLE     := $(CURDIR)/assets/sample.tmx

.PHONY: setup build run test test-asan bench fuzz install deb clean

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

# The reader's libFuzzer target, seeded with our fixtures and, when present beside the
# repository, the shared sample files (5 minutes).
fuzz: setup
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUENLO_STD_ONLY=ON -DQUENLO_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_tmx_load
	mkdir -p build-fuzz/corpus
	./build-fuzz/fuzz/fuzz_tmx_load -max_len=8192 -max_total_time=300 build-fuzz/corpus tests/fixtures $(wildcard ../shared/tmx-samples)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The package holds the program and its installed files only, so only those are built.
deb: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target quenlo
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
