# Quenlo: a viewer for TMX (Translation Memory eXchange) files.
#   make run [FILE=path]   install what is missing, build (Release), open the viewer
#   make test              install what is missing, build, run every test
#   make bench             build and run the benchmarks
#   make fuzz              fuzz the reader, cell markup and parsers (clang, libFuzzer; FUZZ_TIME=120 s each)
#   make install [PREFIX=/usr/local]
#   make deb               build the Debian package build/quenlo_<version>_<arch>.deb

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
FILE       ?=
SAMPLE     := $(CURDIR)/assets/sample.tmx

TSAN_BUILD ?= build-tsan
.PHONY: setup build run test test-asan test-tsan bench fuzz install deb clean

setup:
	@./scripts/setup-debian.sh

# `make test` (the CI's command) builds with warnings as errors.
WERROR ?= OFF
build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUENLO_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run.sh "$(BUILD)/app/quenlo" "$(if $(FILE),$(FILE),$(SAMPLE))"

test: WERROR = ON
test: build test-asan test-tsan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The standard-library parts once more under AddressSanitizer and UBSan.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUENLO_STD_ONLY=ON -DQUENLO_SANITIZE=ON -DQUENLO_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The code that runs on more than one thread (the store, the reader's thread and what
# reads the store while it fills) once more under ThreadSanitizer.
test-tsan: setup
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUENLO_STD_ONLY=ON -DQUENLO_TSAN=ON -DQUENLO_WERROR=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tmx_test util_test app_core_test app_row_filter_test grid_sort_units_test
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -R '^(tmx_test|util_test|app_core_test|app_row_filter_test|grid_sort_units_test)$$'

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	./scripts/bench.sh $(BUILD)

# The libFuzzer targets, one after the other, FUZZ_TIME seconds each (one process): the
# reader (seeded with our fixtures, gzip-compressed copies of them after the byte the
# target takes for itself and, when present beside the repository, the shared sample
# files), cell markup, the date and number parsers with the sort, and the keyed row sort
# against the plain one.
FUZZ_TIME ?= 120
SAMPLES   := $(wildcard ../shared/tmx-samples)
fuzz: setup
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUENLO_STD_ONLY=ON -DQUENLO_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_tmx_read fuzz_tmx_load fuzz_cell_markup fuzz_text_parsers fuzz_row_sort
	mkdir -p build-fuzz/corpus-tmx build-fuzz/corpus-markup build-fuzz/corpus-parsers build-fuzz/corpus-rowsort
	for f in tests/fixtures/app/*.tmx; do { printf '\001'; gzip -nc "$$f"; } >build-fuzz/corpus-tmx/gz-$$(basename "$$f"); done
	./build-fuzz/fuzz/fuzz_tmx_read -max_len=8192 -max_total_time=$(FUZZ_TIME) build-fuzz/corpus-tmx tests/fixtures $(SAMPLES)
	./build-fuzz/fuzz/fuzz_tmx_load -max_len=8192 -max_total_time=$(FUZZ_TIME) build-fuzz/corpus-tmx tests/fixtures $(SAMPLES)
	./build-fuzz/fuzz/fuzz_cell_markup -max_len=4096 -max_total_time=$(FUZZ_TIME) build-fuzz/corpus-markup
	./build-fuzz/fuzz/fuzz_text_parsers -max_len=512 -max_total_time=$(FUZZ_TIME) build-fuzz/corpus-parsers
	./build-fuzz/fuzz/fuzz_row_sort -max_len=2048 -max_total_time=$(FUZZ_TIME) build-fuzz/corpus-rowsort

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The package holds the program and its installed files only, so only those are built;
# lintian and AppStream must then find nothing to warn about.
deb: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target quenlo
	cd $(BUILD) && cpack -G DEB
	./scripts/lint-deb.sh "$$(ls -t $(BUILD)/quenlo_*.deb | head -n 1)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
